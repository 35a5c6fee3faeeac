/*
 * Feeds a chart with the counts of one type over a range of days. Opening the page, choosing a
 * view and picking a range all end in getData, which empties the bars and sends a request that
 * carries its own copy of type and range. applyReply compares that copy with the present selection
 * before taking the bars, so replies may arrive in any order. The selection members therefore have
 * to be updated before getData runs.
 */
#include "modules/statistical_chart/controllers/statistical_chart_controller.h"

#include "pagekit/container.h"
#include "modules/common/trip_days.h"
#include "pagekit/navigator.h"
#include "services/user_service.h"
#include "utils/date_util.h"
#include "utils/http_util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

namespace app {

namespace {

constexpr qreal kRowHeight = 44;

// One unusable "num" rejects the whole list: 12.5 and " 12.5 " both give 12.5, while an empty
// text, null or a missing "num" gives nullopt. An empty list is a valid result without bars.
std::optional<QList<ChartData>> itemsOf(const QJsonArray &list)
{
    QList<ChartData> items;
    for (const QJsonValue &entry : list) {
        const QJsonObject item = entry.toObject();
        const QJsonValue num = item.value(QStringLiteral("num"));
        bool ok = false;
        double value = 0;
        if (num.isString()) {
            value = num.toString().trimmed().toDouble(&ok);
        } else if (num.isDouble()) {
            value = num.toDouble();
            ok = true;
        }
        if (!ok)
            return std::nullopt;
        ChartData data;
        data.name = item.value(QStringLiteral("name")).toString();
        data.value = value;
        items.append(data);
    }
    return items;
}

} // namespace

StatisticalChartController::StatisticalChartController(QObject *parent)
    : Controller(parent)
    , m_startDate(DateUtil::firstDayOfMonth(QDateTime::currentDateTime()))
    , m_endDate(DateUtil::lastDayOfMonth(QDateTime::currentDateTime()))
{
    if (const auto users = pagekit::Container::instance().find<UserService>())
        m_title = users->currentUser().shopName.value_or(QString());
    // Covers a missing service, an unset name and an empty one alike.
    if (m_title.isEmpty())
        m_title = QStringLiteral("暂无名称");
}

void StatisticalChartController::onInit()
{
    getData();
}

QVariantList StatisticalChartController::chartDataQml() const
{
    QVariantList list;
    for (const ChartData &data : m_chartData)
        list.append(QVariantMap{{QStringLiteral("name"), data.name}, {QStringLiteral("value"), data.value}});
    return list;
}

std::optional<QList<ChartData>> StatisticalChartController::chartDataOf(const QJsonObject &reply)
{
    QList<ChartData> data;
    // The later list wins even when it is empty: three stations with an empty "vehicleList" give
    // no bars. An unusable "stationList" still fails the reply, whatever "vehicleList" holds.
    for (const QString &key : {QStringLiteral("stationList"), QStringLiteral("vehicleList")}) {
        if (!reply.contains(key) || reply.value(key).isNull())
            continue;
        const auto items = itemsOf(reply.value(key).toArray());
        if (!items)
            return std::nullopt;
        data = *items;
    }
    return data;
}

qreal StatisticalChartController::horizontalChartHeight(int items, qreal screenWidth)
{
    // On a screen 400 wide, 5 bars need 220 and get 400, while 20 bars get 880.
    return std::max(screenWidth, kRowHeight * items);
}

void StatisticalChartController::getData()
{
    // Cleared before the request, so a failed or unusable reply leaves an empty chart and not the
    // bars of the previous selection.
    m_chartData.clear();
    Q_EMIT chartDataChanged();
    const QString type = kTypes.value(m_selectedView);
    // Copied because the members may change before the reply arrives.
    const QString start = m_startDate;
    const QString end = m_endDate;
    const QVariantMap query{
        {QStringLiteral("startDate"), start}, {QStringLiteral("endDate"), end}, {QStringLiteral("type"), type}};
    HttpUtil::create()->get(
        kCountPath, query, this,
        [this, type, start, end](const HttpUtil::Reply &reply) { applyReply(type, start, end, reply); }, true);
}

void StatisticalChartController::applyReply(const QString &type, const QString &start, const QString &end,
                                            const HttpUtil::Reply &reply)
{
    // A reply of another view or range than the one now selected is stale.
    if (type != kTypes.value(m_selectedView) || start != m_startDate || end != m_endDate)
        return;
    if (!HttpUtil::succeeded(reply))
        return;
    if (auto data = chartDataOf(*reply)) {
        m_chartData = std::move(*data);
        Q_EMIT chartDataChanged();
    }
}

void StatisticalChartController::selectView(int index)
{
    // An index without a type is ignored. The index already selected is accepted and loads again.
    if (index < 0 || index >= kTypes.size())
        return;
    m_selectedView = index;
    Q_EMIT selectedViewChanged();
    getData();
}

void StatisticalChartController::datePick()
{
    trip_days::pickRange(this, m_startDate, m_endDate,
                         [this](const QDate &start, const QDate &end) { applyRange(start, end); });
}

void StatisticalChartController::applyRange(const QDate &start, const QDate &end)
{
    // Kept as text, the form in which the range is sent and in which applyReply compares it.
    m_startDate = start.toString(trip_days::kFormat);
    m_endDate = end.toString(trip_days::kFormat);
    Q_EMIT rangeChanged();
    getData();
}

void StatisticalChartController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
