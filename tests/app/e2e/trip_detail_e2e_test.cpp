// A trip's detail against the station simulator: from 行程记录 a finished trip with three stops
// opens on its first leg (the route, the 始/站 bubbles, the timeline); the second stop's row
// asks for and draws the leg from the second stop on.
#include "trip_records_e2e.h"

#include "modules/travel_detail/views/travel_detail_view.h"

using e2e::queriesSentTo;
using pagekit::Navigator;

namespace {

using TripDetailE2E = e2e::TripPagesE2E;

} // namespace

TEST_F(TripDetailE2E, AFinishedTripOpensOnItsFirstLegAndAStopRowRedrawsTheRoute)
{
    const auto records = openTripRecords();
    ASSERT_TRUE(records.stillThere());
    // The simulator's finished fixture trip (three stops, receivers); early on the first of a
    // month it belongs to the month before, and then the newest finished trip of the generated
    // year with three stops or more serves (not the fixture trip without a starting point).
    constexpr int kFinishedTrip = 990001;
    constexpr int kTripWithoutStart = 990005;
    int index = -1;
    for (int attempt = 0; index < 0 && attempt < 5; ++attempt) {
        for (int i = 0; i < records->records().size(); ++i) {
            if (records->records().at(i).id == kFinishedTrip)
                index = i;
        }
        for (int i = 0; i < records->records().size() && index < 0; ++i) {
            const app::Record &r = records->records().at(i);
            if (r.status == 1 && r.travelStations.size() >= 3 && r.id != kTripWithoutStart)
                index = i;
        }
        if (index < 0) {
            const auto before = records->records().size();
            records->loadMore();
            ASSERT_TRUE(waitUntil(
                records, [&] { return records->records().size() > before; }, kWaitMs));
        }
    }
    ASSERT_GE(index, 0);
    const app::Record record = records->records().at(index);
    QQuickItem *list = pageItem("recordList");
    ASSERT_TRUE(found(list, QStringLiteral("recordList")));
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 0));
    const QByteArray cardName = QStringLiteral("recordCard%1").arg(index).toLatin1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::isShown(pageItem(cardName.constData())); }, kWaitMs));
    QTest::qWait(200);
    // The list may have rebuilt its cards meanwhile: the card is looked up after the wait.
    tap(pageItem(cardName.constData()));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TravelDetailView")));
    const auto detail = topController<app::TravelDetailView>();
    ASSERT_TRUE(detail.stillThere());

    // The first leg: its line, the two bubbles, the timeline with the start and the stops.
    ASSERT_TRUE(waitUntil(
        detail, [&] { return !detail->polylines().isEmpty() && detail->markers().size() == 2; }, kWaitMs));
    const QString id = QString::number(*record.id);
    const auto info = queriesSentTo(sim, "/veh_manager/get_history_record_info");
    ASSERT_FALSE(info.isEmpty());
    EXPECT_EQ(info.last().value("id").toString(), id);
    const auto first = queriesSentTo(sim, "/veh_manager/get_history_record_routing");
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.last().value("seq").toString(), "0");
    // The requests were read from the simulator, a wait of its own.
    ASSERT_TRUE(detail.stillThere());
    ASSERT_EQ(detail->timeline().size(), 2 + record.travelStations.size() + 1); // setup, start, stops, 完成行程
    EXPECT_EQ(detail->timeline().last().name, "完成行程");
    EXPECT_TRUE(detail->title().endsWith("-行程详情"));
    ASSERT_FALSE(detail->plan().travelStations.isEmpty());
    const auto firstStop = detail->plan().travelStations.at(0);
    EXPECT_EQ(detail->markers().at(1).position, plugins::map_view::LatLng(*firstStop.lat, *firstStop.lon));
    QTest::qWait(500);
    shot(QStringLiteral("44-trip-detail"));

    // Up with the sheet, then the second stop's row: the leg from stop 2 to stop 3 ("seq" 2).
    QQuickItem *sheet = pageItem("sheet");
    ASSERT_TRUE(found(sheet, QStringLiteral("sheet")));
    dragBy(sheet->mapToScene(QPointF(sheet->width() / 2, 10)).toPoint(), -500);
    ASSERT_TRUE(waitUntil(
        detail, [&] { return detail->sheetExtent() > 0.99; }, kWaitMs));
    const auto linesBefore = detail->polylines();
    QQuickItem *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = pageItem("timelineRow3")) && row->isVisible(); }, kWaitMs));
    tap(row);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto sent = queriesSentTo(sim, "/veh_manager/get_history_record_routing");
            return sent.size() == 2 && sent.last().value("seq").toString() == "2";
        },
        kWaitMs));
    ASSERT_TRUE(detail.stillThere());
    const auto second = detail->plan().travelStations.at(1);
    ASSERT_TRUE(waitUntil(
        detail,
        [&] {
            return detail->markers().size() == 2
                   && detail->markers().at(0).position == plugins::map_view::LatLng(*second.lat, *second.lon);
        },
        kWaitMs));
    EXPECT_EQ(detail->selectedSegment(), 3);
    EXPECT_NE(detail->polylines(), linesBefore);
    QTest::qWait(500);
    shot(QStringLiteral("45-trip-detail-second-stop"));
}
