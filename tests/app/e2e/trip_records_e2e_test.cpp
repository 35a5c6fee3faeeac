// The vehicle manager's trip records against the station simulator's year of trips: this
// month's trips, a second page, the filter (a vehicle, finished trips), and the statistics with
// the arrivals per stop.
#include "trip_records_e2e.h"

#include "modules/statistical_chart/views/statistical_chart_view.h"
#include "modules/travel_record/views/travel_record_view.h"
#include "modules/travel_record_filter/views/travel_record_filter_view.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonObject>

using e2e::queriesSentTo;
using pagekit::Navigator;

namespace {

using TripRecordsE2E = e2e::TripPagesE2E;

} // namespace

TEST_F(TripRecordsE2E, RecordsPagesFilterAndStatistics)
{
    // The home's "mine" tab, then its row "行程记录".
    const auto records = openTripRecords();
    ASSERT_TRUE(records.stillThere());
    EXPECT_TRUE(records->totalsText().startsWith("行程 "));
    const QJsonObject first = e2e::lastQuerySentTo(sim, "/veh_manager/get_history_records");
    EXPECT_EQ(first.value("vehicleId").toString(), ""); // the bare key
    EXPECT_FALSE(first.contains("status"));
    QTest::qWait(500);
    shot(QStringLiteral("40-trip-records"));

    // Pull up at the end: the second page.
    const HeldItem list(pageItem("recordList"));
    ASSERT_NO_FATAL_FAILURE(scrollToEnd(list.get()));
    ASSERT_TRUE(list.stillThere());
    dragBy(list->mapToScene(QPointF(list->width() / 2, list->height() - 40)).toPoint(), -300);
    ASSERT_TRUE(waitUntil(
        records, [&] { return records->records().size() > 20; }, kWaitMs));
    EXPECT_EQ(e2e::lastQuerySentTo(sim, "/veh_manager/get_history_records").value("pageNo").toString(), "1");

    // 筛选: 无人车01 and 已完成.
    tap(pageItem("filterButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TravelRecordFilterView")));
    const auto filter = topController<app::TravelRecordFilterView>();
    ASSERT_TRUE(filter.stillThere());
    ASSERT_TRUE(waitUntil(
        filter, [&] { return !filter->vehicles().isEmpty(); }, kWaitMs));
    QTest::qWait(500);
    ASSERT_TRUE(filter.stillThere());
    int chip = -1;
    for (int i = 0; i < filter->vehicles().size(); ++i) {
        if (filter->vehicles().at(i).id == 301)
            chip = i;
    }
    ASSERT_GE(chip, 0);
    tap(pageItem(QStringLiteral("vehicleChip%1").arg(chip).toLatin1().constData()));
    tap(pageItem("statusChip2"));
    shot(QStringLiteral("41-trip-filter"));
    tap(pageItem("confirmButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TravelRecordView")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QJsonObject q = e2e::lastQuerySentTo(sim, "/veh_manager/get_history_records");
            return q.value("vehicleId").toString() == "301" && q.value("status").toString() == "1";
        },
        kWaitMs));
    // The unfiltered list may also start with 无人车01: wait until every record shown is of it.
    ASSERT_TRUE(waitUntil(
        records,
        [&] {
            const auto &shown = records->records();
            return !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [](const app::Record &r) {
                return r.vehicleName == QStringLiteral("无人车01");
            });
        },
        kWaitMs));
    for (const app::Record &record : records->records())
        EXPECT_EQ(record.status, 1);
    EXPECT_EQ(records->filterSummary(), "无人车01 | 已完成");
    QTest::qWait(300);
    shot(QStringLiteral("42-trip-records-filtered"));

    // 统计 → 到站次数.
    tap(pageItem("statisticsButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/StatisticalChartView")));
    const auto chart = topController<app::StatisticalChartView>();
    ASSERT_TRUE(chart.stillThere());
    ASSERT_TRUE(waitUntil(
        chart, [&] { return !chart->chartData().isEmpty(); }, kWaitMs));
    QTest::qWait(300);
    tap(pageItem("tab1"));
    ASSERT_TRUE(waitUntil(
        chart,
        [&] {
            return e2e::lastQuerySentTo(sim, "/veh_manager/count_data").value("type").toString() == "arriveNum"
                   && !chart->chartData().isEmpty();
        },
        kWaitMs));
    QTest::qWait(1200);
    shot(QStringLiteral("43-trip-statistics-arrivals"));
}
