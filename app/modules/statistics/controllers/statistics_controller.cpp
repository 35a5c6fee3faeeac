#include "modules/statistics/controllers/statistics_controller.h"

#include "pagekit/observable.h"
#include "utils/http_util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(StatisticsLog, "app.statistics")

namespace app {

namespace {
const QString kPeriodHistoryPath = QStringLiteral("/shop/order/history");

int intOf(const QVariantMap &reply, const char *key)
{
    return reply.value(QLatin1String(key)).toInt(); // absent or null counts as 0
}
} // namespace

QVariantList StatisticsController::onTimeRatesQml() const
{
    QVariantList list;
    for (const OnTimeRate &rate : m_onTimeRates)
        list.append(QVariant::fromValue(rate));
    return list;
}

void StatisticsController::loadOrdersWithPeriod(int periodIndex)
{
    HttpUtil::create()->post(kPeriodHistoryPath, QVariantMap{{QStringLiteral("period"), periodIndex + 1}}, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (reply && reply->value(QStringLiteral("status")).toInt() == 0)
                                     applyPeriodReply(*reply);
                             },
                             {.useLoading = true});
}

void StatisticsController::applyPeriodReply(const QVariantMap &reply)
{
    pagekit::assign(this, m_finishedCount, intOf(reply, "finishedCount"), &StatisticsController::finishedCountChanged);
    pagekit::assign(this, m_deliveredCount, intOf(reply, "deliveredCount"), &StatisticsController::deliveredCountChanged);
    pagekit::assign(this, m_overtimeCount, intOf(reply, "overtimeCount"), &StatisticsController::overtimeCountChanged);
    pagekit::assign(this, m_unfinishCount, intOf(reply, "unfinishCount"), &StatisticsController::unfinishCountChanged);
    pagekit::assign(this, m_canceledCount, intOf(reply, "canceledCount"), &StatisticsController::canceledCountChanged);
    QList<OnTimeRate> rates;
    const QJsonArray entries = QJsonValue::fromVariant(reply.value(QStringLiteral("onTimeRates"))).toArray();
    for (const QJsonValue &entry : entries) {
        if (entry.isObject())
            rates.append(OnTimeRate::fromJson(entry.toObject()));
    }
    pagekit::replace(this, m_onTimeRates, std::move(rates), &StatisticsController::onTimeRatesChanged);
    qCDebug(StatisticsLog) << "period counters loaded";
}

} // namespace app
