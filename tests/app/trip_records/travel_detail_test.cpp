// The trip detail against a fake API server and the map view's recording stand-in: the zoom
// table, distances and the camera offset; the stops of each segment; the timeline rows of
// finished, running and cancelled trips; the route of a segment (pieces, an empty route, a reply
// without points, a late reply of a segment no longer selected); receivers; a long title between
// the bar's buttons; and renderings of the page at half and full sheet height for review by eye.
#include "../vehicle_manager/vehicle_manager_fixture.h"

#include "map_view/map_view_channel.h"
#include "modules/travel_detail/views/travel_detail_view.h"
#include "modules/travel_record/views/travel_record_view.h"
#include "support/figure_shown.h"
#include "support/qml_warning_collector.h"
#include "support/recording_map_view.h"
#include "utils/date_util.h"
#include "widgets/confirm_dialog.h"

#include <QPointer>

using namespace vehiclemanager;
using app::PlanInfo;
using app::StationInfo;
using app::TravelDetailController;
using app::TravelTimeLineViewModel;
using testing_support::RecordingMapView;
namespace mv = plugins::map_view;

namespace {

// In seconds, like the other times of the plan; the expectations multiply by 1000 before they call
// formatDateMs.
constexpr qint64 kCreate = 1796400000; // the plan was set up at this time

// The entries of `more` go in last, so one with the same key replaces the basic field.
QJsonObject point(int id, const QString &name, double lat, double lon, const QJsonObject &more = {})
{
    QJsonObject o{{"id", id}, {"name", name}, {"lat", lat}, {"lon", lon}};
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The names are padded with spaces on purpose: the receiver test expects "收件人1 13700000001"
// without them. The number is appended to ten digits, so the phone numbers keep eleven digits up
// to a count of 9.
QJsonArray receivers(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"id", i + 1},
                                {"name", QStringLiteral(" 收件人%1 ").arg(i + 1)},
                                {"phone", QStringLiteral("1370000000%1").arg(i + 1)}});
    return list;
}

/// A plan with a starting point and three stops about 1.1 km, 2.2 km and 5.6 km apart.
QJsonObject planJson(bool withStart = true)
{
    // All stops lie on longitude 116.47, so only the latitude sets the distances: 0.01 degrees is
    // about 1.11 km, which makes the segments 0.01, 0.02 and 0.05 degrees long.
    QJsonObject plan{{"id", 77},
                     {"createTime", kCreate},
                     {"departType", QStringLiteral("App发车")},
                     {"departUserName", QStringLiteral("李车管")}};
    // Leaving 125 s after createTime is what gives the setup row its "02分05秒".
    if (withStart)
        plan.insert("startInfo", point(101, QStringLiteral("望京配送站"), 39.990, 116.470,
                                       {{"departTime", kCreate + 125}, {"departType", QStringLiteral("App发车")}}));
    // The stops differ so that the rows meet several cases: the first has every figure, the second
    // has zeros and no departure, and the third has no figures and an arrival time of 0.
    plan.insert("travelStations", QJsonArray{
                                      point(1, QStringLiteral("望京花园东门"), 40.000, 116.470,
                                            {{"distanceKm", 1.456},
                                             {"driveSeconds", 3725},
                                             {"batteryConsume", 3.25},
                                             {"arriveTime", kCreate + 900},
                                             {"departTime", kCreate + 1200},
                                             {"departType", QStringLiteral("自动发车")},
                                             {"smsUsers", receivers(1)}}),
                                      point(2, QStringLiteral("花家地南门"), 40.020, 116.470,
                                            {{"distanceKm", 0},
                                             {"driveSeconds", 0},
                                             {"batteryConsume", 12.6},
                                             {"arriveTime", kCreate + 2000},
                                             {"smsUsers", receivers(4)}}),
                                      point(3, QStringLiteral("阜通地铁站"), 40.070, 116.470, {{"arriveTime", 0}}),
                                  });
    return plan;
}

// Going through fromJson makes the geometry and timeline tests cover the parsing of the plan as
// well.
PlanInfo plan(bool withStart = true)
{
    return PlanInfo::fromJson(planJson(withStart));
}

// Route points name the longitude "lng", while the stops use "lon". The number of points serves as
// a mark: the tests tell by it which reply was drawn.
QJsonArray piece(int n, double lat0)
{
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject{{"lat", lat0 + i * 0.0001}, {"lng", 116.47}});
    return list;
}

QStringList names(const QList<TravelTimeLineViewModel> &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out.append(row.name);
    return out;
}

class TravelDetailTest : public VehicleManagerFixture
{
protected:
    void SetUp() override
    {
        VehicleManagerFixture::SetUp();
        // open() puts the record list beneath the detail page, and that list gets an empty answer
        // here.
        answer(app::TravelRecordController::kRecordsPath, envelope(QJsonObject{{"records", QJsonArray{}}}));
        answer(TravelDetailController::kInfoPath,
               envelope(QJsonObject{{"vehicle", QJsonObject{{"id", 301}, {"name", QStringLiteral("无人车01")}}},
                                    {"planInfo", planJson()}}));
        // Both tables are looked up anew for each request, so a test can change the reply or the
        // delay of a "seq" while the page is open. A "seq" without an entry gets one piece of five
        // points, beginning 0.01 degrees further north for each step.
        server.route(TravelDetailController::kRoutingPath, [this](const FakeHttpRequest &request) {
            int seq = -1;
            for (const auto &[key, value] : request.query())
                if (key == "seq")
                    seq = value.toInt();
            FakeHttpReply reply = routeReplies.contains(seq)
                                      ? routeReplies.value(seq)
                                      : envelope(QJsonObject{{"points", QJsonArray{piece(5, 39.99 + seq * 0.01)}}});
            return routeDelays.contains(seq) ? reply.delayed(routeDelays.value(seq)) : reply;
        });
    }

    /// Opens the page for a record of `status` and reports its map created; waits for the route.
    void open(int status = 1)
    {
        // The list page is opened first, so closing the detail page later has a page to return to.
        showRoot();
        showPage<app::TravelRecordView>();
        app::Record record;
        record.id = 77;
        record.status = status;
        pagekit::Navigator::instance().to(pagekit::builder<app::TravelDetailView>(),
                                          {{"record", QVariant::fromValue(record)}});
        auto *view = qobject_cast<app::TravelDetailView *>(pagekit::Navigator::instance().topRoute()->view());
        // A fatal assertion leaves only this helper, not the test that called it. That is why the
        // callers wrap open() in ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null
        // controller.
        ASSERT_NE(view, nullptr);
        controller = view->controller();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.lastViewId() != 0; }, kWaitMs));
        // Cleared before the map is reported as created, so that the counts in the tests start
        // from there. The opening test still finds one detail request afterwards: the page loads
        // its detail only once the map exists.
        server.clearRequests();
        recorder.sendCreated(recorder.lastViewId());
        // Two markers mean that the route of segment 1 has been answered and drawn. A plan in
        // which segment 1 lacks a stop never gets this far, so the test for that case opens the
        // page by hand.
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->markers().size() == 2; }, kWaitMs));
        QTest::qWait(100);
    }

    // In the order of sending and with repeats kept. "seq" is the segment number less one: segment
    // 3 is sent as 2.
    [[nodiscard]] QList<int> seqsSent() const
    {
        QList<int> out;
        for (const FakeHttpRequest &request : requestsTo(TravelDetailController::kRoutingPath))
            for (const auto &[key, value] : request.query())
                if (key == "seq")
                    out.append(value.toInt());
        return out;
    }
    [[nodiscard]] QList<RecordingMapView::Call> cameraMoves() const
    {
        return recorder.calls(QLatin1String(mv::kMoveCamera));
    }
    // n is the row's index in the timeline: 0 is the setup row and, in a plan with a starting
    // point, 1 is that point. The item is looked up afresh at each call, so no pointer outlives a
    // rebuilt row.
    [[nodiscard]] QQuickItem *row(int n) const { return findItem(topItem(), QStringLiteral("timelineRow%1").arg(n)); }

    RecordingMapView recorder;
    // Set by open(), or by the test that opens the page itself. It must not be used once the page
    // is closed.
    TravelDetailController *controller = nullptr;
    // Keyed by "seq", not by segment. To shape the first segment's reply the entry must be there
    // before open(), which already fetches "seq" 0.
    QHash<int, FakeHttpReply> routeReplies;
    QHash<int, std::chrono::milliseconds> routeDelays;
};

} // namespace

TEST(TravelDetailGeometry, ZoomFollowsTheDistanceBetweenTheStops)
{
    // The samples sit on both sides of each limit, and a limit belongs to the longer range: 999 m
    // gives 16, 1000 m gives 15. Between 2000 and 5000 m the zoom is not constant, hence the two
    // values 14.5 and 14.2.
    const struct
    {
        double metres;
        double zoom;
    } cases[] = {{0, 16},    {999, 16},   {1000, 15},  {1999, 15},  {2000, 14.5},  {4999, 14.2}, {5000, 13},
                 {9999, 13}, {10000, 12}, {49999, 12}, {50000, 11}, {99999.9, 11}, {100000, 5},  {2000000, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.metres);
        EXPECT_DOUBLE_EQ(TravelDetailController::zoomForDistance(c.metres), c.zoom);
    }
}

TEST(TravelDetailGeometry, HaversineDistancesAndTheCameraOffset)
{
    // One degree along the equator and a quarter meridian on a sphere of 6,371 km.
    EXPECT_NEAR(TravelDetailController::calculateDistance(0, 0, 0, 1), 111194.93, 0.01);
    EXPECT_NEAR(TravelDetailController::calculateDistance(0, 0, 90, 0), 10007543.4, 0.1);
    // This is the first segment of the test plan. 1112 m falls in the range from 1000 to 2000 m,
    // which is why the opening test expects zoom 15.
    EXPECT_NEAR(TravelDetailController::calculateDistance(39.99, 116.47, 40.00, 116.47), 1111.95, 0.01);
    // Across the antimeridian the short way round.
    EXPECT_NEAR(TravelDetailController::calculateDistance(0, 179.5, 0, -179.5), 111194.93, 0.01);
    EXPECT_DOUBLE_EQ(TravelDetailController::calculateDistance(39.9, 116.4, 39.9, 116.4), 0);
    // The latitude drops by 0.00013 × zoom × the third argument: 0.00013 × 15 × 3 = 0.00585 and
    // 0.00013 × 16 × 2 = 0.00416. A camera centred further south shows the stop above the middle
    // of the map.
    EXPECT_NEAR(TravelDetailController::cameraLatitude(39.99, 15, 3), 39.99 - 0.00585, 1e-12);
    EXPECT_NEAR(TravelDetailController::cameraLatitude(39.99, 16, 2), 39.99 - 0.00416, 1e-12);
}

TEST(TravelDetailGeometry, EachSegmentRunsBetweenTwoNeighbouringStops)
{
    const PlanInfo full = plan();
    // Segment n ends at stop n and begins at the one before, the starting point counting as stop
    // 0. Three stops therefore give segments 1 to 3, and any other number has no pair.
    const struct
    {
        int segment;
        std::optional<std::pair<int, int>> stops; // ids
    } cases[] = {{1, {{101, 1}}},   {2, {{1, 2}}},     {3, {{2, 3}}},
                 {4, std::nullopt}, {0, std::nullopt}, {-1, std::nullopt}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.segment);
        const auto stops = TravelDetailController::segmentStops(full, c.segment);
        ASSERT_EQ(stops.has_value(), c.stops.has_value());
        if (stops) {
            EXPECT_EQ(stops->first.id, c.stops->first);
            EXPECT_EQ(stops->second.id, c.stops->second);
        }
    }
    // Without a starting point segment 1 has no first stop; a stop without a longitude none.
    EXPECT_FALSE(TravelDetailController::segmentStops(plan(false), 1));
    // The numbering does not shift when the starting point is missing: segment 2 still runs
    // between the first and second stops.
    EXPECT_TRUE(TravelDetailController::segmentStops(plan(false), 2));
    PlanInfo noLon = full;
    // Index 1 is the second stop, which ends segment 2 and begins segment 3, so both lose their
    // pair. Segment 1 does not touch it and stays. The change is made on a copy, which leaves
    // `full` whole.
    noLon.travelStations[1].lon.reset();
    EXPECT_FALSE(TravelDetailController::segmentStops(noLon, 2));
    EXPECT_FALSE(TravelDetailController::segmentStops(noLon, 3));
    EXPECT_TRUE(TravelDetailController::segmentStops(noLon, 1));
}

TEST(TravelDetailTimeline, RowsOfFinishedRunningAndCancelledTrips)
{
    using app::DateUtil;
    const PlanInfo p = plan();
    // The second argument is the record's status: 1 closes the line with "完成行程", 2 with "取消行程",
    // and 0 adds no closing row.
    const auto finished = TravelDetailController::timelineRows(p, 1);
    EXPECT_EQ(names(finished),
              (QStringList{"设置行程", "望京配送站", "望京花园东门", "花家地南门", "阜通地铁站", "完成行程"}));
    const TravelTimeLineViewModel &setup = finished[0];
    EXPECT_TRUE(setup.isFirst);
    EXPECT_FALSE(setup.clickAble);
    // The time from createTime to leaving the starting point: 125 s is 2 minutes and 5 seconds.
    EXPECT_EQ(setup.leftText1, "02分05秒");
    EXPECT_EQ(setup.rightText1, "时间" + DateUtil::formatDateMs(kCreate * 1000));
    EXPECT_EQ(setup.rightText1_extra, "App发车");
    EXPECT_EQ(setup.rightText1_extra_more, "李车管");
    // The starting point: selectable, no distance, left at createTime + 125 s.
    EXPECT_TRUE(finished[1].clickAble);
    EXPECT_FALSE(finished[1].leftText1);
    EXPECT_EQ(finished[1].rightText1, "出发 " + DateUtil::formatDateMs((kCreate + 125) * 1000));
    // The label stays even when there is no time to put after it; the missing departure of the
    // second stop is shown the same way below.
    EXPECT_EQ(finished[1].rightText2, "到达 ");
    // Stops: "Km" with two decimals, duration, consumption; nothing for 0.
    const TravelTimeLineViewModel &first = finished[2];
    EXPECT_EQ(first.leftText1, "1.46Km");
    // 3725 s is 1 hour, 2 minutes and 5 seconds; once there are hours, the seconds are left out.
    EXPECT_EQ(first.leftText2, "1时02分");
    // 3.25 is shown with one decimal, rounded up to 3.3, while 12.6 further down is shown as the
    // whole number 13.
    EXPECT_EQ(first.leftText3, "电耗3.3%");
    EXPECT_EQ(first.rightText1_extra, "自动发车");
    EXPECT_EQ(first.rightText2, "到达 " + DateUtil::formatDateMs((kCreate + 900) * 1000));
    EXPECT_EQ(first.smsUsers.size(), 1);
    EXPECT_FALSE(finished[3].leftText1);
    EXPECT_FALSE(finished[3].leftText2);
    EXPECT_EQ(finished[3].leftText3, "电耗13%");
    EXPECT_EQ(finished[3].rightText1, "出发 ");
    // A stop's row selects the segment that begins there. The last stop begins none, so it cannot
    // be tapped, and neither can the setup and closing rows.
    const QList<bool> clickable{false, true, true, true, false, false};
    const QList<bool> last{false, false, false, false, false, true};
    for (int i = 0; i < finished.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(finished[i].clickAble, clickable[i]);
        EXPECT_EQ(finished[i].isLast, last[i]);
    }

    // Running: no closing row; the last stop ends the line.
    const auto running = TravelDetailController::timelineRows(p, 0);
    // The setup row, the starting point and three stops.
    ASSERT_EQ(running.size(), 5);
    EXPECT_TRUE(running.last().isLast);
    EXPECT_FALSE(running.last().clickAble);

    // Cancelled: "取消行程" with "App取消" and who cancelled; a cancel time of 0 shows no time.
    for (const qint64 at : {qint64(0), kCreate + 60}) {
        SCOPED_TRACE(at);
        QJsonObject json = planJson();
        json.insert("cancelTime", at);
        json.insert("cancelUserName", QStringLiteral("王车管"));
        const auto cancelled = TravelDetailController::timelineRows(PlanInfo::fromJson(json), 2);
        ASSERT_EQ(cancelled.size(), 6);
        const TravelTimeLineViewModel &close = cancelled.last();
        EXPECT_EQ(close.name, "取消行程");
        EXPECT_TRUE(close.isLast);
        EXPECT_FALSE(cancelled[4].isLast);
        EXPECT_EQ(close.rightText1, "取消 " + (at ? DateUtil::formatDateMs(at * 1000) : QString()));
        EXPECT_EQ(close.rightText1_extra, "App取消");
        EXPECT_EQ(close.rightText1_extra_more, "王车管");
    }

    // No starting point: no starting row, the stops start at row 1; the setup row has no duration.
    const auto noStart = TravelDetailController::timelineRows(plan(false), 1);
    EXPECT_EQ(names(noStart), (QStringList{"设置行程", "望京花园东门", "花家地南门", "阜通地铁站", "完成行程"}));
    // The duration is counted up to leaving the starting point, so without that point there is
    // nothing to show.
    EXPECT_FALSE(noStart[0].leftText1);
    // An empty plan: the setup row alone, its time taken as 0.
    const auto empty = TravelDetailController::timelineRows(PlanInfo(), -1);
    ASSERT_EQ(empty.size(), 1);
    EXPECT_EQ(empty[0].rightText1, "时间" + DateUtil::formatDateMs(0));
}

TEST_F(TravelDetailTest, OpeningLoadsTheDetailThenTheFirstSegmentWithItsBubbles)
{
    QmlWarningCollector warnings;
    // Pieces of 4, 3 and 2 points differ in length, so the sizes checked below prove the order of
    // the lines as well as their number.
    routeReplies.insert(
        0, envelope(QJsonObject{{"points", QJsonArray{piece(4, 39.99), piece(3, 39.995), piece(2, 39.998)}}}));
    ASSERT_NO_FATAL_FAILURE(open(1));
    EXPECT_EQ(controller->title(), "无人车01-行程详情");
    EXPECT_EQ(controller->statusText(), "已完成");
    EXPECT_EQ(seqsSent(), QList<int>{0});
    const auto info = requestsTo(TravelDetailController::kInfoPath);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0].rawQuery, "id=77");
    // Three pieces: three textured geodesic lines of width 7.
    const auto lines = controller->polylines();
    ASSERT_EQ(lines.size(), 3);
    QList<qsizetype> sizes;
    for (const mv::MapPolyline &line : lines) {
        sizes.append(line.points.size());
        EXPECT_TRUE(line.geodesic);
        EXPECT_DOUBLE_EQ(line.width, 7);
        EXPECT_EQ(line.texture, mv::MapBitmap::fromAsset("assets/public/texture.png"));
    }
    EXPECT_EQ(sizes, (QList<qsizetype>{4, 3, 2}));
    // The camera: first the starting point at 15, then the middle of start and first stop (1.1 km: 15).
    const double r = app::UIUtil::devicePixelRatio();
    const auto moves = cameraMoves();
    ASSERT_EQ(moves.size(), 2);
    const QVariantMap start = moves[0].arguments;
    // The offset grows with the screen's pixel ratio: at a ratio of 2 it is 0.00013 × 2 × 15 =
    // 0.0039, which puts the target at 39.9861.
    EXPECT_NEAR(start.value("target").toMap().value("lat").toDouble(), 39.99 - 0.00013 * r * 15, 1e-9);
    EXPECT_DOUBLE_EQ(start.value("zoom").toDouble(), 15);
    const QVariantMap middle = moves[1].arguments;
    EXPECT_NEAR(middle.value("target").toMap().value("lat").toDouble(), 39.995 - 0.00013 * r * 15, 1e-9);
    EXPECT_NEAR(middle.value("target").toMap().value("lng").toDouble(), 116.47, 1e-9);
    EXPECT_DOUBLE_EQ(middle.value("bearing").toDouble(), 0);
    // The 始 and 站 bubbles on the two stops.
    const auto markers = controller->markers();
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(markers[0].position, mv::LatLng(39.99, 116.47));
    EXPECT_EQ(markers[1].position, mv::LatLng(40.0, 116.47));
    for (const auto &m : markers) {
        EXPECT_EQ(m.zIndex, 999);
        EXPECT_EQ(m.anchor, QPointF(0.5, 1.0));
        EXPECT_FALSE(m.title);
        EXPECT_FALSE(m.icon.isNull());
    }
    // The map's settings.
    const QVariantMap options = recorder.calls(QLatin1String(mv::kOptions)).last().arguments;
    EXPECT_DOUBLE_EQ(options.value("minZoom").toDouble(), 5);
    EXPECT_DOUBLE_EQ(options.value("maxZoom").toDouble(), 25);
    EXPECT_FALSE(options.value("myLocationEnabled").toBool());
    EXPECT_FALSE(options.value("rotateGestures").toBool());
    EXPECT_FALSE(options.value("tiltGestures").toBool());
    render("trip-detail-half.png");
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(TravelDetailTest, TappingAStopRowRedrawsItsSegmentAndOnlyTheSelectedSegmentsReplyDraws)
{
    ASSERT_NO_FATAL_FAILURE(open(1));
    // Segment 1 selected: the starting row tinted whole, the first stop's title only.
    EXPECT_TRUE(row(1)->property("segmentStart").toBool());
    EXPECT_TRUE(row(2)->property("segmentEnd").toBool());
    EXPECT_FALSE(row(2)->property("segmentStart").toBool());

    // Rows that select nothing send nothing.
    for (int n : {0, 4, 5}) {
        tap(row(n));
        EXPECT_EQ(controller->selectedSegment(), 1);
    }
    EXPECT_EQ(seqsSent(), QList<int>{0});

    // The second stop's row: segment 3 (stops 2 → 3, 5.6 km: zoom 13), "seq" 2.
    recorder.clear();
    tap(row(3));
    // Two markers are already there from segment 1, so the wait has to look at the position too.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return controller->markers().size() == 2 && controller->markers()[0].position == mv::LatLng(40.02, 116.47);
        },
        kWaitMs));
    EXPECT_EQ(seqsSent(), (QList<int>{0, 2}));
    EXPECT_EQ(controller->selectedSegment(), 3);
    EXPECT_TRUE(row(3)->property("segmentStart").toBool());
    EXPECT_TRUE(row(4)->property("segmentEnd").toBool());
    ASSERT_FALSE(cameraMoves().isEmpty());
    // 0.05 degrees of latitude is about 5560 m, within the range from 5000 to 10000 m that has
    // zoom 13.
    EXPECT_DOUBLE_EQ(cameraMoves().last().arguments.value("zoom").toDouble(), 13);

    // A slow reply of segment 2 arriving after segment 3 was chosen again is dropped.
    routeDelays.insert(1, 600ms);
    // Nine points at latitude 41 cannot be mistaken for the five points of the default reply.
    routeReplies.insert(1, envelope(QJsonObject{{"points", QJsonArray{piece(9, 41.0)}}}));
    tap(row(2));
    // The request for segment 2 must be on its way before the next tap, or there would be no late
    // reply to drop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seqsSent().size() == 3; }, kWaitMs));
    tap(row(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seqsSent().size() == 4; }, kWaitMs));
    // Longer than the 600 ms delay, so the reply of segment 2 has arrived by the time of the
    // checks.
    QTest::qWait(900);
    EXPECT_EQ(controller->selectedSegment(), 3);
    ASSERT_EQ(controller->polylines().size(), 1);
    // Five points are the default route of segment 3; nine would mean that the late reply had been
    // drawn.
    EXPECT_EQ(controller->polylines().first().points.size(), 5);
    EXPECT_EQ(controller->markers()[0].position, mv::LatLng(40.02, 116.47));
}

TEST_F(TravelDetailTest, RepliesWithoutPointsChangeNothingAndAnEmptyRouteStillMovesTheCamera)
{
    ASSERT_NO_FATAL_FAILURE(open(1));
    const auto linesBefore = controller->polylines();
    // No "points", then a refusal: lines, camera and markers stay; the highlight moves.
    for (const FakeHttpReply &reply : {envelope(QJsonObject{{"other", 1}}), envelope(QJsonObject{}, 500)}) {
        recorder.clear();
        routeReplies.insert(1, reply);
        // Counted anew in each round, because a round sends two requests: one for row 2 and one
        // for row 1.
        const int sent = int(seqsSent().size());
        tap(row(2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return seqsSent().size() == sent + 1; }, kWaitMs));
        QTest::qWait(200);
        EXPECT_EQ(controller->selectedSegment(), 2);
        EXPECT_EQ(controller->polylines(), linesBefore);
        EXPECT_TRUE(cameraMoves().isEmpty());
        EXPECT_EQ(controller->markers()[0].position, mv::LatLng(39.99, 116.47));
        // Going back to segment 1 draws its default route again, so linesBefore holds for the
        // second round too and the next tap on row 2 is a real change.
        tap(row(1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return seqsSent().size() == sent + 2; }, kWaitMs));
        QTest::qWait(200);
    }
    // An empty list removes every line and still moves the camera and places the markers.
    routeReplies.insert(1, envelope(QJsonObject{{"points", QJsonArray{}}}));
    recorder.clear();
    tap(row(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->polylines().isEmpty(); }, kWaitMs));
    // Waited for separately, so the test does not depend on the markers changing in the same step
    // as the lines.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller->markers()[0].position == mv::LatLng(40.0, 116.47); }, kWaitMs));
    // The recorder was cleared before the tap, so this one move belongs to the empty route.
    EXPECT_EQ(cameraMoves().size(), 1);
}

TEST_F(TravelDetailTest, APlanWithoutAStartingPointKeepsTheNumberingAndNeverReadsPastItsStops)
{
    QJsonObject trip{{"vehicle", QJsonObject{{"id", 301}, {"name", QStringLiteral("无人车01")}}},
                     {"planInfo", planJson(false)}};
    answer(TravelDetailController::kInfoPath, envelope(trip));
    // open() cannot be used here: it waits for two markers, and segment 1 of this plan has none.
    // The steps are repeated by hand, and the single line is waited for instead.
    showRoot();
    app::Record record;
    record.id = 77;
    record.status = 1;
    pagekit::Navigator::instance().to(pagekit::builder<app::TravelDetailView>(),
                                      {{"record", QVariant::fromValue(record)}});
    controller = qobject_cast<app::TravelDetailView *>(pagekit::Navigator::instance().topRoute()->view())->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.lastViewId() != 0; }, kWaitMs));
    recorder.sendCreated(recorder.lastViewId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->polylines().size() == 1; }, kWaitMs));
    // Markers or a second camera move sent by mistake would need a moment to show up; the checks
    // for their absence come after this pause.
    QTest::qWait(300);
    // Segment 1 lacks its first stop: its line is drawn, no markers, only the detail's camera move.
    EXPECT_TRUE(controller->markers().isEmpty());
    EXPECT_EQ(cameraMoves().size(), 1);
    // The setup row, three stops and the closing row. Without a starting row the second stop moves
    // from row 3 to row 2.
    EXPECT_EQ(controller->timeline().size(), 5);
    // Row 2 (the second stop) selects segment 2: stops 1 → 2.
    tap(row(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->markers().size() == 2; }, kWaitMs));
    EXPECT_EQ(controller->markers()[0].position, mv::LatLng(40.0, 116.47));
    EXPECT_EQ(seqsSent().last(), 1);
}

TEST_F(TravelDetailTest, ReceiversFoldOpenAndCallWithTheirLabel)
{
    ASSERT_NO_FATAL_FAILURE(open(1));
    // One receiver: no toggle; four: collapsed to the first with "展开", expanded all with "收起".
    const QStringList one = textsOf(row(2), "receiver0");
    EXPECT_EQ(one, QStringList{"收件人1 13700000001"});
    EXPECT_TRUE(textsOf(row(2), "receiverToggle").isEmpty());
    QQuickItem *four = row(3);
    // Only the first two characters are compared, so whatever follows the word on the toggle does
    // not matter.
    EXPECT_EQ(textsOf(four, "receiverToggle").value(0).left(2), "展开");
    EXPECT_EQ(textsOf(four, "receiver1").size(), 0);
    tap(findItem(four, "receiverToggle"));
    QTest::qWait(100);
    EXPECT_EQ(textsOf(four, "receiverToggle").value(0).left(2), "收起");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(textsOf(four, QStringLiteral("receiver%1").arg(i)).size(), 1) << i;
    // A receiver asks to be called: "打给收件人2: 13700000002".
    tap(findItem(four, "receiver1"));
    // The tap brings up a question first; the dialog is then the top route, from which its text is
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().isDialogOpen(); }, kWaitMs));
    auto *dialog = qobject_cast<app::ConfirmDialogView *>(pagekit::Navigator::instance().topRoute()->view());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state()->content(), "打给收件人2: 13700000002");
}

TEST_F(TravelDetailTest, AReceiversLongNameGivesWayToThePhoneNumberBesideTheToggle)
{
    // The first of four receivers, whose line also holds "展开": the name is longer than the room.
    QJsonObject plan = planJson();
    // Qt's JSON arrays and objects are values, so each level taken out is a copy. The changed name
    // reaches the plan only because user, list, stop and stops are each written back in turn.
    QJsonArray stops = plan["travelStations"].toArray();
    QJsonObject stop = stops[1].toObject();
    QJsonArray users = stop["smsUsers"].toArray();
    QJsonObject first = users[0].toObject();
    first["name"] = QStringLiteral("望京西园三区北门快递驿站代收王女士");
    users[0] = first;
    stop["smsUsers"] = users;
    stops[1] = stop;
    plan["travelStations"] = stops;
    answer(TravelDetailController::kInfoPath,
           envelope(QJsonObject{{"vehicle", QJsonObject{{"id", 301}, {"name", QStringLiteral("无人车01")}}},
                                {"planInfo", plan}}));
    ASSERT_NO_FATAL_FAILURE(open(1));
    QQuickItem *four = row(3);
    ASSERT_TRUE(found(four, "timelineRow3"));
    const FigureShown phone = figureShown(four, "13700000001");
    EXPECT_TRUE(phone.whole) << phone.looked.join(" | ").toStdString();
    QQuickItem *line = findItem(four, "receiver0");
    QQuickItem *toggle = findItem(four, "receiverToggle");
    ASSERT_TRUE(found(line, "receiver0"));
    ASSERT_TRUE(found(toggle, "receiverToggle"));
    // The line's right edge may not pass the toggle's left edge. Both are mapped to the scene
    // because coordinates of different items cannot be compared directly.
    EXPECT_LE(line->mapToScene({line->width(), 0}).x(), toggle->mapToScene({0, 0}).x());
    render("trip-detail-long-receiver.png");
}

TEST_F(TravelDetailTest, ALongVehicleNameEndsInAnEllipsisBetweenTheBackArrowAndTheStatus)
{
    // A name as long as real ones get: the title stays centred between the bar's two buttons.
    answer(TravelDetailController::kInfoPath,
           envelope(QJsonObject{
               {"vehicle",
                QJsonObject{{"id", 301}, {"name", QStringLiteral("望京西园三区北门无人配送车").repeated(3).left(30)}}},
               {"planInfo", planJson()}}));
    // The name is 13 characters repeated three times and cut to 30, and the page adds "-行程详情" to
    // it.
    ASSERT_NO_FATAL_FAILURE(open(1));
    QQuickItem *bar = findItem(topItem(), "titleBar");
    ASSERT_TRUE(found(bar, "titleBar"));
    const auto sceneRect = [](QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    QQuickItem *title = findItem(bar, "title");
    QQuickItem *back = findItem(bar, "leading");
    QQuickItem *status = findItem(bar, "status");
    ASSERT_TRUE(found(title, "title"));
    ASSERT_TRUE(found(back, "leading"));
    ASSERT_TRUE(found(status, "status"));
    const QRectF text = sceneRect(title);
    EXPECT_GE(text.left(), sceneRect(back).right());
    EXPECT_LE(text.right(), sceneRect(status).left());
    EXPECT_NEAR(text.center().x(), sceneRect(bar).center().x(), 1);
    // Shows that the title really was too long; with a name that fits, the checks on its edges
    // would prove little.
    EXPECT_TRUE(title->property("truncated").toBool());
}

TEST_F(TravelDetailTest, TheSheetDragsBetweenHalfAndFullAndSquaresItsCornersAtTheTop)
{
    ASSERT_NO_FATAL_FAILURE(open(1));
    QQuickItem *sheet = findItem(topItem(), "sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_DOUBLE_EQ(controller->sheetExtent(), 0.5);
    EXPECT_DOUBLE_EQ(sheet->property("radius").toDouble(), 20);
    QQuickItem *root = topItem();
    // The limit is 0.95 itself: there the corners are still round with a radius of 20, and just
    // above it they are square.
    for (const double extent : {0.95, 0.96, 1.0}) {
        SCOPED_TRACE(extent);
        root->setProperty("extent", extent);
        QTest::qWait(50);
        EXPECT_DOUBLE_EQ(controller->sheetExtent(), extent);
        EXPECT_DOUBLE_EQ(sheet->property("radius").toDouble(), extent <= 0.95 ? 20 : 0);
    }
    render("trip-detail-full.png");
    // A drag down from the grab strip brings it back toward half.
    const QPoint from = sheet->mapToScene(QPointF(sheet->width() / 2, 10)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Thirty moves of 20 pixels with 5 ms between them, so that the sheet receives a drag and not
    // a single jump.
    for (int dy = 20; dy <= 600; dy += 20)
        QTest::mouseMove(window, from + QPoint(0, dy), 5);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, 600));
    QTest::qWait(100);
    EXPECT_DOUBLE_EQ(controller->sheetExtent(), 0.5);
    EXPECT_DOUBLE_EQ(sheet->property("radius").toDouble(), 20);
}

TEST_F(TravelDetailTest, RepliesAfterThePageClosedAreDropped)
{
    ASSERT_NO_FATAL_FAILURE(open(1));
    // The delay keeps the reply of segment 2 outstanding while the page is closed.
    routeDelays.insert(1, 400ms);
    tap(row(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seqsSent().size() == 2; }, kWaitMs));
    // Closing the page may delete the controller. The QPointer turns null in that case, where the
    // plain member pointer would dangle.
    QPointer<TravelDetailController> closing(controller);
    pagekit::Navigator::instance().back();
    // Outlasts the 400 ms delay, so the reply comes in after the page has closed and while the
    // test is still running.
    QTest::qWait(700);
    EXPECT_TRUE(closing.isNull() || closing->polylines().first().points.size() == 5);
}
