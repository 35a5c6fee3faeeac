/*
 * Fetches store counters and board rankings for a chosen period and keeps them as state that QML
 * reads. Periods and boards are positions in the title lists, and requests send the position plus
 * one, so the order of those lists is part of the protocol. Two generation counters, one for
 * history and one for rankings, let a reply through when no newer request of its kind has started.
 * The overlay is counted separately: a request reports its end even when its reply is dropped,
 * otherwise the overlay would stay open.
 */
#include "modules/ranking_data/controllers/ranking_data_controller.h"

#include "data/models/json_fields.h"
#include "modules/common/on_time_rate_text.h"
#include "modules/ranking_data/controllers/ranking_display.h"
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/date_util.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

#include <memory>

Q_LOGGING_CATEGORY(RankingDataLog, "app.ranking_data")

namespace app {

namespace {

// Callers may leave out the callback, and calling an empty std::function would throw.
void finish(const RankingDataController::Done &done)
{
    if (done)
        done();
}

// Appended to a "yyyy-MM-dd" day so that both end days count in full: 2024-05-01 to 2024-05-02
// runs from 00:00:00 on the first to 23:59:59 on the second.
const QString kDayStart = QStringLiteral(" 00:00:00");
const QString kDayEnd = QStringLiteral(" 23:59:59");

} // namespace

RankingDataController::RankingDataController(QObject *parent)
    : Controller(parent)
    , m_notLimited(app::notLimited())
{
    // The limited lists are leading parts of the full ones, so an index means the same in both.
    // With two period titles, onPeriodChanged rejects index 3 and the custom range cannot be
    // selected there.
    if (m_notLimited) {
        m_periodTitles = {QStringLiteral("今日"), QStringLiteral("本月"), QStringLiteral("上月"),
                          QStringLiteral("其他时间")};
        m_boardTitles = {QStringLiteral("配送榜"), QStringLiteral("装货榜"), QStringLiteral("接力榜"),
                         QStringLiteral("车送榜")};
    } else {
        m_periodTitles = {QStringLiteral("今日"), QStringLiteral("本月")};
        m_boardTitles = {QStringLiteral("配送榜")};
    }
    // Both ends start as the same moment, so the custom range covers today until another one is
    // picked.
    m_startDate = QDateTime::currentDateTime();
    m_endDate = m_startDate;
    if (const auto users = pagekit::Container::instance().find<UserService>())
        m_shopName = users->currentUser().shopName.value_or(QString());
}

void RankingDataController::onInit()
{
    // The count must equal the number of requests given this callback, here the history and the
    // ranking.
    const auto closeOverlay = overlayUntil(2);
    loadOrdersWithPeriod(0, false, closeOverlay);
    fetchRankingWithPeriod(0, 0, closeOverlay);
}

std::function<void()> RankingDataController::overlayUntil(int requests)
{
    CommonUtil::showLoading();
    // Shared, because each copy of the returned function must count down the same number. With two
    // requests the first call leaves 1 and the second reaches 0 and closes the overlay.
    auto left = std::make_shared<int>(requests);
    return [left] {
        if (--*left == 0)
            CommonUtil::dismissLoading();
    };
}

QVariantList RankingDataController::rankingRows() const
{
    QVariantList rows;
    // The board selected now decides how the rows are formatted, so m_boardIndex has to match the
    // rankings held.
    const bool vehicleBoard = m_boardIndex == kVehicleBoard;
    for (const RankingModel &model : m_rankings)
        rows.append(RankingDisplay::row(model, vehicleBoard).toQml());
    return rows;
}

QString RankingDataController::onTimeRateText() const
{
    return OnTimeRateText::of(m_finishedCount, m_overtimeCount).text;
}

bool RankingDataController::onTimeRateLow() const
{
    return OnTimeRateText::of(m_finishedCount, m_overtimeCount).low;
}

QString RankingDataController::dateRangeText() const
{
    return DateUtil::getStringMMdd(m_startDate) + QStringLiteral(" - ") + DateUtil::getStringMMdd(m_endDate);
}

QString RankingDataController::panelTitle() const
{
    return m_periodTitles.value(m_periodIndex) + QStringLiteral("门店数据(单）");
}

// The external and self-taken counts are left out and keep their last figures until a reply
// replaces them.
void RankingDataController::resetFourCounters()
{
    m_finishedCount = 0;
    m_deliveredCount = 0;
    m_overtimeCount = 0;
    m_canceledCount = 0;
    Q_EMIT countsChanged();
}

void RankingDataController::setRankings(QList<RankingModel> rankings)
{
    pagekit::replace(this, m_rankings, std::move(rankings), &RankingDataController::rankingsChanged);
}

void RankingDataController::setOnTimeRates(QList<OnTimeRate> rates)
{
    // Built before the rates are moved away and before the signal, so a view reacting to it reads
    // matching cells.
    m_onTimeRateCells = OnTimeRateText::originCells(rates);
    pagekit::replace(this, m_onTimeRates, std::move(rates), &RankingDataController::onTimeRatesChanged);
}

// Applies a reply whole or not at all: every required counter is checked before the first field is
// written. deliveredCount is optional and falls back to 0.
bool RankingDataController::applyHistoryReply(const QJsonObject &json)
{
    const OptInt finished = json::readInt(json, "finishedCount");
    const OptInt overtime = json::readInt(json, "overtimeCount");
    const OptInt canceled = json::readInt(json, "canceledCount");
    const OptInt external = json::readInt(json, "externalElemeCount");
    const OptInt selfTaken = json::readInt(json, "selfTakenCount");
    if (!finished || !overtime || !canceled || !external || !selfTaken) {
        // Half a set of counters would show figures that never held together.
        qCWarning(RankingDataLog) << "store data reply without every counter; nothing applied:" << json.keys();
        return false;
    }
    m_finishedCount = int(*finished);
    m_overtimeCount = int(*overtime);
    m_canceledCount = int(*canceled);
    m_deliveredCount = int(json::readInt(json, "deliveredCount").value_or(0));
    m_externalElemeCount = int(*external);
    m_selfTakenCount = int(*selfTaken);
    Q_EMIT countsChanged();
    setOnTimeRates(json::toModelList<OnTimeRate>(json.value(QStringLiteral("onTimeRates")).toArray()));
    return true;
}

void RankingDataController::loadOrdersWithPeriod(int periodIndex, bool useLoading, Done done)
{
    resetFourCounters();
    // Shared with loadOrdersWith, so a late preset reply cannot overwrite a picked range, nor the
    // other way round.
    const quint64 generation = ++m_historyGeneration;
    HttpUtil::create()->post(kHistoryPath, QVariantMap{{QStringLiteral("period"), periodIndex + 1}}, this,
                             [this, generation, done](const HttpUtil::Reply &reply) {
                                 // A dropped or failed reply leaves the counters as they are,
                                 // which after the reset above means four zeros.
                                 if (generation == m_historyGeneration && HttpUtil::succeeded(reply))
                                     applyHistoryReply(*reply);
                                 finish(done);
                             },
                             {.useLoading = useLoading});
}

// The period sent comes from m_periodIndex, so the selection must be updated before this is
// called. For the custom range that is 3 + 1 = 4.
void RankingDataController::loadOrdersWith(const QString &startDay, const QString &endDay, Done done)
{
    const quint64 generation = ++m_historyGeneration;
    const QVariantMap body{{QStringLiteral("startTime"), startDay + kDayStart},
                           {QStringLiteral("endTime"), endDay + kDayEnd},
                           {QStringLiteral("period"), m_periodIndex + 1}};
    HttpUtil::create()->post(kHistoryPath, body, this,
                             [this, generation, done](const HttpUtil::Reply &reply) {
                                 if (generation == m_historyGeneration && HttpUtil::succeeded(reply))
                                     applyHistoryReply(*reply);
                                 finish(done);
                             },
                             {.useLoading = true});
}

// Both indexes are zero-based here and one-based on the wire: this month (1) with the vehicle
// board (3) sends period 2 and type 4.
void RankingDataController::fetchRankingWithPeriod(int periodIndex, int boardIndex, Done done)
{
    const quint64 generation = ++m_rankingGeneration;
    const QVariantMap body{{QStringLiteral("period"), periodIndex + 1}, {QStringLiteral("type"), boardIndex + 1}};
    HttpUtil::create()->post(kRankingPath, body, this, [this, generation, done](const HttpUtil::Reply &reply) {
        if (generation == m_rankingGeneration && HttpUtil::succeeded(reply)) {
            // A successful reply without "rankings" gives an empty array and so an empty list.
            setRankings(json::toModelList<RankingModel>(reply->value(QStringLiteral("rankings")).toArray()));
        }
        finish(done);
    });
}

// An index outside the titles is ignored before the overlay opens. The selection changes before
// the requests start, because loadOrdersWith reads it.
void RankingDataController::onPeriodChanged(int index)
{
    if (index < 0 || index >= m_periodTitles.size())
        return;
    const bool custom = index >= kCustomPeriod;
    // A custom range loads the history alone, a preset period the history and a ranking; the count
    // follows that.
    const auto closeOverlay = overlayUntil(custom ? 1 : 2);
    pagekit::assign(this, m_periodIndex, index, &RankingDataController::periodIndexChanged);
    // Emptied at once, so the previous period's rates and rankings do not stand under the new
    // title while the replies are on their way.
    setOnTimeRates({});
    setRankings({});
    if (custom) {
        ++m_rankingGeneration; // a preset board's ranking still on its way stays off the notice
        loadOrdersWith(RankingDisplay::dayText(m_startDate), RankingDisplay::dayText(m_endDate), closeOverlay);
        return;
    }
    loadOrdersWithPeriod(index, true, closeOverlay);
    fetchRankingWithPeriod(index, m_boardIndex, closeOverlay);
}

void RankingDataController::onTapRankTitle(int index)
{
    if (index < 0 || index >= m_boardTitles.size())
        return;
    // Set before the load, since rankingRows formats the rows by the selected board.
    pagekit::assign(this, m_boardIndex, index, &RankingDataController::boardIndexChanged);
    onPageChanged(index);
}

// Loads the board it is given without changing m_boardIndex; onTapRankTitle does the selecting.
void RankingDataController::onPageChanged(int index)
{
    setRankings({});
    const auto closeOverlay = overlayUntil(1);
    if (isCustomRange()) {
        // No ranking is requested for a custom range, so the bump discards one still in flight,
        // and the overlay's single count is used up by hand.
        ++m_rankingGeneration;
        closeOverlay();
        return;
    }
    fetchRankingWithPeriod(m_periodIndex, index, closeOverlay);
}

// Gives -1 for a title that is not in the current list.
int RankingDataController::getIndexWithTitle(const QString &title) const
{
    return int(m_periodTitles.indexOf(title));
}

void RankingDataController::selectDataPeriod()
{
    DialogUtil::showDateSelect(pagekit::guarded(this,
                                                [this](QDate start, QDate end) {
                                                    // Without a valid start the old range and its
                                                    // figures stay. A missing end is passed on as
                                                    // nullopt for applyPickedRange to fill in.
                                                    if (!start.isValid())
                                                        return;
                                                    applyPickedRange(start.startOfDay(),
                                                                     end.isValid()
                                                                         ? std::optional<QDateTime>(end.startOfDay())
                                                                         : std::nullopt);
                                                }),
                               {.start = m_startDate.date(), .end = m_endDate.date()});
}

// A start alone means one day: picking 2024-05-01 loads from 00:00:00 to 23:59:59 of that day. The
// selected period is not changed here.
void RankingDataController::applyPickedRange(const QDateTime &start, const std::optional<QDateTime> &end)
{
    m_startDate = start;
    m_endDate = end.value_or(start);
    Q_EMIT dateRangeChanged();
    loadOrdersWith(RankingDisplay::dayText(m_startDate), RankingDisplay::dayText(m_endDate));
}

// The keys are those the order list page reads in onInit. Index 0 with status 1 becomes period 1
// and status 1, titled "今日超时订单" there; the dates enter that title for period 4.
QVariantMap RankingDataController::detailListArguments(int periodIndex, int status) const
{
    return {{QStringLiteral("period"), periodIndex + 1},
            {QStringLiteral("status"), status},
            {QStringLiteral("startTime"), RankingDisplay::dayText(m_startDate) + kDayStart},
            {QStringLiteral("endTime"), RankingDisplay::dayText(m_endDate) + kDayEnd}};
}

void RankingDataController::gotoDetailList(int periodIndex, int status)
{
    PageRegistry::to(PageRoutes::kOrderListPage, detailListArguments(periodIndex, status));
}

void RankingDataController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
