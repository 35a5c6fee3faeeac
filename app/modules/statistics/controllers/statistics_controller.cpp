/*
 * Supplies the statistics page with order counters and live counts. The period counters come from
 * a request whose reply updates the members here and raises their change signals, while the live
 * counts are handed to the SocketIoService, which this controller exposes as an object. onInit
 * loads both and subscribes to push notifications, which reload the period counters until onClose
 * ends the subscription. The other methods open further pages or turn counts held in a QVariant
 * into display values.
 */
#include "modules/statistics/controllers/statistics_controller.h"

#include "modules/common/on_time_rate_text.h"
#include "modules/statistics/controllers/statistics_display.h"
#include "pagekit/container.h"
#include "pagekit/observable.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(StatisticsLog, "app.statistics")

namespace app {

namespace {

// Unset, null and unparsable values all become nullopt, which keeps an unknown count distinct from
// 0: "12" gives 12, "abc" gives nullopt.
OptInt optIntOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? OptInt(number) : std::nullopt;
}

} // namespace

// m_liveSections is built from m_notLimited, and members are initialised in the order of their
// declaration, so the class has to declare m_notLimited first. The flag is read here once; a later
// change of app::notLimited() does not rebuild the sections.
StatisticsController::StatisticsController(QObject *parent)
    : Controller(parent)
    , m_notLimited(app::notLimited())
    , m_liveSections(StatisticsDisplay::sectionsForQml(m_notLimited))
{
    auto &container = pagekit::Container::instance();
    if (const auto users = container.find<UserService>())
        m_shopName = users->currentUser().shopName.value_or(QString());
    // A missing or empty name becomes a single space, so the constructor leaves m_shopName
    // non-empty.
    if (m_shopName.isEmpty())
        m_shopName = QStringLiteral(" ");
    if (const auto sockets = container.find<SocketIoService>())
        m_socketIoService = sockets.get();
}

void StatisticsController::onInit()
{
    loadOrdersWithPeriod(0);
    loadRealTime();
    // The subscription id is kept because onClose needs it to unsubscribe.
    m_pushNotifications = EventBus::subscribe<PushNotificationEvent>(
        [this](const PushNotificationEvent &) { loadOrdersWithPeriod(0); }, this);
}

void StatisticsController::onClose()
{
    // Ends the reloads on push once the page is closed; the id is zeroed so that it is not used
    // again.
    EventBus::unsubscribe(m_pushNotifications);
    m_pushNotifications = 0;
}

// Null when no service was registered at construction, since the container is not asked again for
// this pointer.
SocketIoService *StatisticsController::socketIoService() const
{
    return m_socketIoService.data();
}

QObject *StatisticsController::socketIoServiceObject() const
{
    return m_socketIoService.data();
}

QVariantList StatisticsController::onTimeRatesQml() const
{
    QVariantList list;
    for (const OnTimeRate &rate : m_onTimeRates)
        list.append(QVariant::fromValue(rate));
    return list;
}

QString StatisticsController::onTimeRateText() const
{
    return OnTimeRateText::of(m_finishedCount, m_overtimeCount).text;
}

bool StatisticsController::onTimeRateLow() const
{
    return OnTimeRateText::of(m_finishedCount, m_overtimeCount).low;
}

void StatisticsController::loadOrdersWithPeriod(int periodIndex)
{
    // Indexes here count from 0 and the request's periods from 1, so index 0 asks for period 1. A
    // failed reply leaves the figures as they were.
    HttpUtil::create()->post(kPeriodHistoryPath, QVariantMap{{QStringLiteral("period"), periodIndex + 1}}, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (HttpUtil::succeeded(reply))
                                     applyPeriodReply(*reply);
                             },
                             {.useLoading = true});
}

void StatisticsController::applyPeriodReply(const QJsonObject &json)
{
    const OptInt finished = json::readInt(json, "finishedCount");
    const OptInt overtime = json::readInt(json, "overtimeCount");
    const OptInt unfinished = json::readInt(json, "unfinishCount");
    const OptInt canceled = json::readInt(json, "canceledCount");
    if (!finished || !overtime || !unfinished || !canceled) {
        // Half a set of counters would show figures that never held together.
        qCWarning(StatisticsLog) << "period reply without every counter; figures kept:" << json.keys();
        return;
    }
    // The on-time rate is derived from both counters, so their old values are kept to compare
    // after the assignments. If finished goes from 10 to 12 and overtime from 1 to 2,
    // onTimeRateChanged is emitted once, with both new values in place.
    const int finishedBefore = m_finishedCount;
    const int overtimeBefore = m_overtimeCount;
    pagekit::assign(this, m_finishedCount, int(*finished), &StatisticsController::finishedCountChanged);
    // Unlike the four counters checked above, a missing "deliveredCount" does not reject the reply
    // and counts as 0.
    pagekit::assign(this, m_deliveredCount, int(json::readInt(json, "deliveredCount").value_or(0)),
                    &StatisticsController::deliveredCountChanged);
    pagekit::assign(this, m_overtimeCount, int(*overtime), &StatisticsController::overtimeCountChanged);
    pagekit::assign(this, m_unfinishCount, int(*unfinished), &StatisticsController::unfinishCountChanged);
    pagekit::assign(this, m_canceledCount, int(*canceled), &StatisticsController::canceledCountChanged);
    if (finishedBefore != m_finishedCount || overtimeBefore != m_overtimeCount)
        Q_EMIT onTimeRateChanged();
    QList<OnTimeRate> rates;
    // A missing "onTimeRates", or one that is no array, reads as an empty array and so clears the
    // rates shown before. Entries that are no objects are skipped.
    const QJsonArray entries = json.value(QStringLiteral("onTimeRates")).toArray();
    for (const QJsonValue &entry : entries) {
        if (entry.isObject())
            rates.append(OnTimeRate::fromJson(entry.toObject()));
    }
    setOnTimeRates(std::move(rates));
    qCDebug(StatisticsLog) << "period counters loaded";
}

void StatisticsController::setOnTimeRates(QList<OnTimeRate> rates)
{
    // The cells are computed first because the next line moves the list away, and so that handlers
    // of onTimeRatesChanged find cells that match the new rates.
    m_onTimeRateCells = OnTimeRateText::originCells(rates);
    pagekit::replace(this, m_onTimeRates, std::move(rates), &StatisticsController::onTimeRatesChanged);
}

void StatisticsController::loadRealTime()
{
    HttpUtil::create()->post(kRealTimeCountPath, QVariantMap{}, this,
                             [](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 // The service is looked up when the reply arrives and the handler
                                 // captures nothing, so it does not rely on the pointer taken in
                                 // the constructor. Without a service the counts are dropped.
                                 const auto sockets = pagekit::Container::instance().find<SocketIoService>();
                                 if (!sockets)
                                     return;
                                 sockets->setRealTimeCount(RealTimeCountModel::fromJson(*reply));
                             },
                             {.useLoading = true});
}

void StatisticsController::onRefresh()
{
    loadOrdersWithPeriod(m_periodIndex);
    loadRealTime();
}

void StatisticsController::goRealTimeOrdersView(OrderStatus status)
{
    PageRegistry::to(PageRoutes::kRealTimeOrders, {{QStringLiteral("status"), QVariant::fromValue(status)},
                                                   {QStringLiteral("title"), orderGroupNameOf(status)}});
}

void StatisticsController::gotoDetailList(int periodIndex, int status)
{
    // The period is passed on counting from 1, as in loadOrdersWithPeriod: index 1 opens the list
    // for period 2.
    PageRegistry::to(PageRoutes::kOrderListPage,
                     {{QStringLiteral("period"), periodIndex + 1}, {QStringLiteral("status"), status}});
}

void StatisticsController::goSettingPage()
{
    PageRegistry::to(PageRoutes::kSettingPage);
}

void StatisticsController::goOfflineQrcode()
{
    PageRegistry::to(PageRoutes::kOfflineQrcode);
}

void StatisticsController::goRankingData()
{
    PageRegistry::to(PageRoutes::kRankingData);
}

QVariant StatisticsController::liveCount(const QVariant &counts, OrderStatus status)
{
    // Without this check, value() would return a default-constructed model for a variant of
    // another type, and its counts would pass for real ones. QML gets null instead, which optIntOf
    // reads back as an unknown count.
    if (!counts.canConvert<RealTimeCountModel>())
        return QVariant::fromValue(nullptr);
    return json::toQml(liveCountOf(counts.value<RealTimeCountModel>(), status));
}

// Takes a QVariant so that the null from liveCount can be passed straight in and reaches the
// display code as nullopt.
QString StatisticsController::countText(const QVariant &count)
{
    return StatisticsDisplay::countText(optIntOf(count));
}

int StatisticsController::countFontSize(const QVariant &count)
{
    return StatisticsDisplay::countFontSize(optIntOf(count));
}

} // namespace app
