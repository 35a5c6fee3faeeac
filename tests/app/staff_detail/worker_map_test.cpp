// The rider and butler map pages' drawing against a fake API server: the marker bitmaps (their
// pixel size and where the number starts, read from the decoded PNG), the distance texts, the
// markers, lines and labels each plan gives on both pages, points without coordinates, the
// camera after the later of map and position, a quick second refresh with held-back images, a
// page closed with replies and images in flight, and the order markers' tap.
#include "staff_detail_fixture.h"

#include "map_view/client/map_view_controller.h"
#include "map_view/map_view_channel.h"
#include "modules/butler_detail/controllers/butler_detail_controller.h"
#include "modules/rider_detail_with_map/controllers/rider_detail_with_map_controller.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/common_util.h"
#include "utils/staff_map_kit.h"
#include "utils/ui_util.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace staffdetail;
using app::staffmap::NumberPlacement;
using app::staffmap::NumberStyle;
using pagekit::Navigator;
using plugins::map_view::MapMarker;

namespace {

/// The left-most column with any alpha in a decoded PNG (-1 when blank).
int leftEdge(const QByteArray &png)
{
    // Data that does not decode gives a null image of width 0, so the loops are skipped and the
    // result is -1, the same as for a blank bitmap.
    const QImage image = QImage::fromData(png).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // Alpha of 60 or less out of 255 counts as blank, so the faint edge of an antialiased
            // digit does not pull the result to the left.
            if (qAlpha(image.pixel(x, y)) > 60)
                return x;
        }
    }
    return -1;
}

} // namespace

// The side lengths are logical sizes times the ratio. At ratio 3 a marker of 25 must decode to
// 75x75 pixels and a distance label of 125x22 to 375x66.
TEST(StaffMapKit, BitmapsAreDrawnAtThePixelRatio)
{
    // One background, loaded with 2, serves all three ratios, so the marker's size has to follow
    // the size and ratio given to numberedBitmap and not the pixels of the background.
    const QImage bg = app::UIUtil::getImage(QStringLiteral("assets/public/blue_marker_bg.png"), 25, 2);
    for (const qreal r : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(r);
        const QImage marker = QImage::fromData(app::staffmap::numberedBitmap(bg, 3, 25, r));
        EXPECT_EQ(marker.size(), QSize(int(25 * r), int(25 * r)));
        const QImage label = QImage::fromData(app::staffmap::distanceLabel(QStringLiteral("1.0km"), r));
        EXPECT_EQ(label.size(), QSize(int(125 * r), int(22 * r)));
    }
}

// Each case is checked twice: the origin that numberOrigin computes, then the first visible column
// of the bitmap really drawn with the same arguments. A change to only one of the two functions
// shows up here.
TEST(StaffMapKit, NumbersStartWhereEachRuleSays)
{
    // Without a background only the digits have alpha. A glyph's own side bearing adds a pixel
    // or two at most.
    const struct
    {
        NumberStyle style;
        int size;
        int number;
        qreal r;
        // The values do not all grow with the ratio: the rider's 10 starts at 4 at ratio 2 and
        // also at ratio 3. The x of numberOrigin is therefore compared as it is, without scaling.
        double expected; // device pixels
    } cases[] = {
        {{NumberPlacement::Rider}, 25, 9, 2, 14},
        {{NumberPlacement::Rider}, 25, 10, 2, 4},
        {{NumberPlacement::Rider}, 25, 10, 3, 4},
        {{NumberPlacement::Butler}, 25, 9, 2, 12.5},
        {{NumberPlacement::Butler}, 25, 10, 2, 0.2},
        {{NumberPlacement::Butler, 15, QStringLiteral("单")}, 35, 2, 2, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_DOUBLE_EQ(app::staffmap::numberOrigin(c.number, c.size, c.r, c.style).x(), c.expected);
        // The empty background leaves the digits as the only thing drawn, so the left edge found
        // is that of the first digit.
        const int edge = leftEdge(app::staffmap::numberedBitmap({}, c.number, c.size, c.r, c.style));
        EXPECT_GE(edge, int(c.expected));
        // The tolerance is three logical pixels to the right. For the butler's 9 at ratio 2 the
        // origin 12.5 allows columns 12 to 18. A blank bitmap gives -1 and already fails the lower
        // bound.
        EXPECT_LE(edge, int(c.expected) + 3 * c.r);
    }
}

// Zero metres gives an empty text. Up to 999 the text is in metres and from 1000 on in kilometres,
// both with one decimal, so 1234 becomes 1.2km.
TEST(StaffMapKit, DistanceTextsAndCamera)
{
    const struct
    {
        qint64 metres;
        const char *text;
    } cases[] = {{0, ""},         {500, "500.0m"}, {850, "850.0m"}, {999, "999.0m"},
                 {1000, "1.0km"}, {1234, "1.2km"}, {1500, "1.5km"}};
    for (const auto &c : cases)
        EXPECT_EQ(app::staffmap::distanceText(c.metres), QString::fromUtf8(c.text)) << c.metres;
    // At a ratio of 3 the camera's target lies 0.01 degrees south of the given point, with the
    // longitude unchanged. The camera test below expects the same shift from the controller.
    const auto target = app::staffmap::cameraTarget(40.0, 116.5, 3);
    EXPECT_DOUBLE_EQ(target.latitude(), 40.0 - 0.01);
    EXPECT_DOUBLE_EQ(target.longitude(), 116.5);
}

namespace {

// Builds one plan entry as the server sends it. An orderId or scheduleType of 0 leaves its key out
// altogether, so such a point tests how the pages read an entry without that field.
QJsonObject point(const char *type, double lat, double lon, int orderId = 0, int scheduleType = 0, int distance = 0)
{
    QJsonObject p{{"missionPlanType", type},
                  {"lat", lat},
                  {"lon", lon},
                  {"title", QStringLiteral("点%1").arg(orderId)},
                  {"distance", distance}};
    if (orderId)
        p.insert("orderId", orderId);
    if (scheduleType)
        p.insert("scheduleType", scheduleType);
    return p;
}

// An order point whose place and distance both follow from k: D(2) lies at 40.02, 116.42 with a
// distance of 200. Without an orderId the points of a plan all share order 1, so marker ids cannot
// come from the order.
QJsonObject D(double k, int orderId = 1, int st = 0)
{
    return point("DELIVERY", 40 + k / 100, 116.4 + k / 100, orderId, st, 100 * int(k));
}
// A pick-up point placed by the same rule as D, but with neither orderId nor scheduleType in its
// JSON.
QJsonObject P(double k)
{
    return point("PICK", 40 + k / 100, 116.4 + k / 100, 0, 0, 100 * int(k));
}

// Wraps the points in the reply envelope, where code 0 stands for success and the list sits under
// data.missionPlanVOS.
FakeHttpReply planReply(const QJsonArray &plan)
{
    return FakeHttpReply::json(QJsonDocument(QJsonObject{{"code", 0}, {"data", QJsonObject{{"missionPlanVOS", plan}}}})
                                   .toJson(QJsonDocument::Compact));
}

// The position's longitude is keyed "lng" here, while the plan's points use "lon". The camera test
// relies on these coordinates.
const QByteArray kDetail = R"({"code":0,"data":{"communityCount":3,"location":{"lat":39.99,"lng":116.47}}})";

// Gives each test a person with a valid position by default. A test adds its own plan reply, and
// may answer /user/detail anew, before it calls fetchDetail.
class WorkerMapTest : public StaffDetailFixture
{
protected:
    void SetUp() override
    {
        StaffDetailFixture::SetUp();
        answer("/user/detail", FakeHttpReply::json(kDetail));
    }

    // Puts a controller into the container as an open page would have it, with its worker and a
    // pixel ratio of 1 set before anything is fetched. The tests draw their expected bitmaps at
    // the same ratio 1. The returned pointer shares ownership, so a test can still read the
    // controller after the container was reset.
    template <class C>
    std::shared_ptr<C> start(const app::RiderModelPtr &person = nullptr)
    {
        auto c = pagekit::Container::instance().put<C>(std::make_unique<C>());
        auto p = person ? person : std::make_shared<app::RiderModel>();
        // Only the default person is filled in. One passed by the test is used untouched, which is
        // how the nameless butler reaches the controller.
        if (!person) {
            p->id = 7;
            p->name = QStringLiteral("张三");
        }
        c->setWorker(p);
        c->setPixelRatio(1);
        return c;
    }

    /// Waits until the requests have ended (the overlay is gone) and the markers stop changing.
    static void settle(app::WorkerMapController *c)
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        // Starting at -1 forces at least one round. The loop ends once two counts 50 ms apart are
        // equal, or after 40 rounds, about two seconds. Only the number of markers is watched, so
        // an icon replaced in place goes unnoticed.
        qsizetype last = -1;
        for (int i = 0; i < 40 && c->markerList().size() != last; ++i) {
            last = c->markerList().size();
            QTest::qWait(50);
        }
    }

    static QStringList ids(const app::WorkerMapController *c)
    {
        QStringList out;
        for (const MapMarker &m : c->markerList())
            out.append(m.id);
        // Images may finish in any order, so the ids are sorted and the expected lists are written
        // alphabetically. Duplicates stay in the list and make a comparison fail.
        out.sort();
        return out;
    }
    // Returns null for an unknown id. The pointer refers to an element of the marker list and is
    // good no longer than that list stays unchanged, so the tests look a marker up again for each
    // check.
    static const MapMarker *marker(const app::WorkerMapController *c, const QString &id)
    {
        for (const MapMarker &m : c->markerList())
            if (m.id == id)
                return &m;
        return nullptr;
    }
    // Gives an empty array when the marker is missing or its icon carries no bytes, so a
    // comparison with a drawn bitmap fails instead of crashing.
    static QByteArray pngOf(const MapMarker *m)
    {
        return m ? m->icon.toVariant().toMap().value(QStringLiteral("bytes")).toByteArray() : QByteArray();
    }
    // Tells a missing line (-1) from one that exists with few points: a plan with a single usable
    // point still has a line of one vertex.
    static qsizetype vertices(const app::WorkerMapController *c, const QString &line)
    {
        return c->polylineMap().contains(line) ? c->polylineMap().value(line).points.size() : -1;
    }
};

} // namespace

// Rider markers are numbered from 1 by their place in the plan, and a plan of three points has two
// leg labels. A point without coordinates is skipped but keeps its number, so the order after it
// is still plan-2.
TEST_F(WorkerMapTest, RiderPlanGivesNumberedMarkersLegLabelsAndTheApproach)
{
    struct Case
    {
        const char *name;
        QJsonArray plan;
        QStringList markers;
        qsizetype planVertices; // -1: no plan line
        // False for an empty plan and also when the first point has no coordinates, even if a
        // later point could be drawn.
        bool approach;
    };
    const Case cases[] = {
        {"pick-up and two orders",
         {P(1), D(2, 11, 2), D(3, 12, 4)},
         {"approach-label", "leg-1", "leg-2", "person", "plan-1", "plan-2", "plan-3"},
         3,
         true},
        {"one point", {D(1, 11)}, {"approach-label", "person", "plan-1"}, 1, true},
        {"empty", {}, {"person"}, -1, false},
        {"a point without coordinates",
         {QJsonObject{{"missionPlanType", "DELIVERY"}, {"orderId", 5}}, D(2, 12)},
         {"person", "plan-2"},
         1,
         false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the controller of the previous case, so its markers and lines cannot be mistaken
        // for those of this one.
        pagekit::Container::instance().reset();
        answer("/shop/user/mission_plan", planReply(k.plan));
        auto c = start<app::RiderDetailWithMapController>();
        c->fetchDetail();
        settle(c.get());
        EXPECT_EQ(ids(c.get()), k.markers);
        EXPECT_EQ(vertices(c.get(), "plan"), k.planVertices);
        EXPECT_EQ(c->polylineMap().contains("approach"), k.approach);
    }
    // The first case in detail: the station keeps its number unshown, orders show 2 and 3.
    pagekit::Container::instance().reset();
    answer("/shop/user/mission_plan", planReply({P(1), D(2, 11, 2), D(3, 12, 4)}));
    auto c = start<app::RiderDetailWithMapController>();
    c->fetchDetail();
    settle(c.get());
    // The station's icon is named by asset path and not sent as drawn bytes, so it is checked
    // through the "asset" key.
    EXPECT_EQ(marker(c.get(), "plan-1")->icon.toVariant().toMap().value("asset").toString(),
              "assets/images/station_icon.png");
    EXPECT_FALSE(marker(c.get(), "plan-1")->onTap);
    const QImage orange = app::UIUtil::getImage(QStringLiteral("assets/public/orange_marker_bg.png"), 25, 1);
    const QImage green = app::UIUtil::getImage(QStringLiteral("assets/public/green_marker_bg.png"), 25, 1);
    // Comparing whole PNGs checks background and number together: schedule type 2 must give orange
    // with a 2, type 4 green with a 3.
    EXPECT_EQ(pngOf(marker(c.get(), "plan-2")), app::staffmap::numberedBitmap(orange, 2, 25, 1));
    EXPECT_EQ(pngOf(marker(c.get(), "plan-3")), app::staffmap::numberedBitmap(green, 3, 25, 1));
    // A leg label shows the distance of the point the leg ends at. The first leg ends at D(2),
    // whose distance is 200, hence 200.0m.
    EXPECT_EQ(pngOf(marker(c.get(), "leg-1")), app::staffmap::distanceLabel(QStringLiteral("200.0m"), 1));
    EXPECT_EQ(marker(c.get(), "person")->anchor, QPointF(0.5, 0.5));
    EXPECT_EQ(marker(c.get(), "person")->title, QStringLiteral("张三"));
    EXPECT_EQ(c->polylineMap().value("plan").color, QColor(0x8E, 0xB0, 0xF5));
    EXPECT_EQ(c->polylineMap().value("plan").width, 7);
}

// Types 2 and 3 share orange and 4 is green. The others tried, including 0 for a point without a
// type and 5 above the known range, fall back to blue.
TEST_F(WorkerMapTest, MarkerBackgroundFollowsTheScheduleType)
{
    const struct
    {
        qint64 type;
        const char *asset;
    } cases[] = {{0, "blue"}, {1, "blue"}, {2, "orange"}, {3, "orange"}, {4, "green"}, {5, "blue"}};
    for (const auto &c : cases)
        EXPECT_EQ(app::RiderDetailWithMapController::backgroundOf(c.type),
                  QStringLiteral("assets/public/%1_marker_bg.png").arg(c.asset))
            << c.type;
}

// Orders are drawn singly only before the first pick-up, and the plan line ends at that pick-up.
// Later orders get no marker of their own but are counted on the pick-up they follow: in D D P D D
// P D the first pick-up shows 2, the second 1. Ids carry the zero-based index in the plan, so
// these are pick-2 and pick-5.
TEST_F(WorkerMapTest, ButlerPlanStopsAtTheFirstPickUp)
{
    struct Case
    {
        const char *name;
        QJsonArray plan;
        QStringList markers;
        qsizetype planVertices;
        QList<std::pair<const char *, int>> orders; // marker id, number
        // A pick-up directly followed by another has a count of 0 and is still drawn, as in the
        // case with two in a row.
        QList<std::pair<const char *, int>> picks;  // marker id, count
    };
    const Case cases[] = {
        {"D D P D D P D",
         {D(1), D(2), P(3), D(4), D(5), P(6), D(7)},
         {"approach-label", "leg-1", "leg-2", "order-0", "order-1", "person", "pick-2", "pick-5"},
         3,
         {{"order-0", 1}, {"order-1", 2}},
         {{"pick-2", 2}, {"pick-5", 1}}},
        {"no pick-up",
         {D(1), D(2), D(3)},
         {"approach-label", "order-0", "order-1", "order-2", "person"},
         3,
         {{"order-2", 3}},
         {}},
        {"pick-up first",
         {P(1), D(2), D(3), P(4), D(5)},
         {"approach-label", "person", "pick-0", "pick-3"},
         1,
         {},
         {{"pick-0", 2}, {"pick-3", 1}}},
        {"two pick-ups in a row",
         {D(1), P(2), P(3), D(4)},
         {"approach-label", "leg-1", "order-0", "person", "pick-1", "pick-2"},
         2,
         {{"order-0", 1}},
         {{"pick-1", 0}, {"pick-2", 1}}},
        {"empty", {}, {"person"}, -1, {}, {}},
    };
    const QImage blue = app::UIUtil::getImage(QStringLiteral("assets/public/blue_marker_bg.png"), 25, 1);
    // Pick-ups use a larger bitmap than orders, 35 against 25, and the size given to
    // numberedBitmap below has to match.
    const QImage red = app::UIUtil::getImage(QStringLiteral("assets/public/red_marker_bg.png"), 35, 1);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        pagekit::Container::instance().reset();
        answer("/shop/user/mission_plan", planReply(k.plan));
        auto c = start<app::ButlerDetailController>();
        c->fetchDetail();
        settle(c.get());
        EXPECT_EQ(ids(c.get()), k.markers);
        EXPECT_EQ(vertices(c.get(), "plan"), k.planVertices);
        for (const auto &[id, n] : k.orders)
            EXPECT_EQ(pngOf(marker(c.get(), id)),
                      app::staffmap::numberedBitmap(blue, n, 25, 1, {NumberPlacement::Butler}))
                << id;
        for (const auto &[id, n] : k.picks) {
            EXPECT_EQ(pngOf(marker(c.get(), id)),
                      app::staffmap::numberedBitmap(red, n, 35, 1, {NumberPlacement::Butler, 15, QStringLiteral("单")}))
                << id;
            EXPECT_FALSE(marker(c.get(), id)->onTap) << id;
        }
        // The count comes from the detail reply and not from the plan, so it holds for the empty
        // plan too.
        EXPECT_EQ(c->communityCount(), 3);
    }
}

// The plan request depends on a complete position. With the location missing, or only its
// longitude missing, neither the request nor the person's own marker may appear.
TEST_F(WorkerMapTest, WithoutAPositionThePlanIsNotAskedFor)
{
    const struct
    {
        const char *name;
        QByteArray detail;
    } cases[] = {
        {"no location", R"({"code":0,"data":{}})"},
        {"location without lng", R"({"code":0,"data":{"location":{"lat":39.9}}})"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        pagekit::Container::instance().reset();
        // Requests add up over the cases, so they are cleared for the wait below to count this
        // case's detail request and not an earlier one.
        server.clearRequests();
        answer("/user/detail", FakeHttpReply::json(k.detail));
        answer("/shop/user/mission_plan", planReply({D(1)}));
        auto c = start<app::ButlerDetailController>();
        c->fetchDetail();
        ASSERT_TRUE(waitForRequests("/user/detail", 1));
        // An absent request cannot be waited for, so this leaves time for a wrong one to arrive
        // before the check.
        QTest::qWait(150);
        EXPECT_TRUE(requestsTo("/shop/user/mission_plan").isEmpty());
        EXPECT_TRUE(c->markerList().isEmpty());
    }
    // The butler's marker falls back to "管家位置" without a name.
    pagekit::Container::instance().reset();
    // The loop left a reply without a full position behind. The valid one has to be set again or
    // no marker would be drawn.
    answer("/user/detail", FakeHttpReply::json(kDetail));
    auto nameless = std::make_shared<app::RiderModel>();
    nameless->id = 8;
    auto c = start<app::ButlerDetailController>(nameless);
    c->fetchDetail();
    settle(c.get());
    ASSERT_NE(marker(c.get(), "person"), nullptr);
    EXPECT_EQ(marker(c.get(), "person")->title, QStringLiteral("管家位置"));
}

TEST_F(WorkerMapTest, CameraMovesAfterTheLaterOfMapAndPositionAndTheMaskLiftsAfterHalfASecond)
{
    // An empty plan keeps orders and legs out of the way; the camera depends only on the map and
    // the person's position.
    answer("/shop/user/mission_plan", planReply({}));
    for (const bool mapFirst : {true, false}) {
        SCOPED_TRACE(mapFirst ? "map first" : "position first");
        pagekit::Container::instance().reset();
        // The position arrives late, so that the map surely comes first in that case.
        answer("/user/detail", FakeHttpReply::json(kDetail).delayed(mapFirst ? 300ms : 0ms));
        // A new recorder for each order of events, so that the first recorded move belongs to this
        // round.
        MapRecorder recorder;
        QObject owner;
        auto *map = new plugins::map_view::MapViewController(recorder.channel,
                                                             toolkit::Binding::ensureInitialized().messenger(), &owner);
        auto c = start<app::RiderDetailWithMapController>();
        // Replaces the ratio of 1 set by start(), because the shift of 0.01 degrees expected below
        // is the one for a ratio of 3.
        c->setPixelRatio(3);
        EXPECT_TRUE(c->mask());
        if (mapFirst) {
            c->onMapCreated(map);
            EXPECT_TRUE(c->mask()); // lifted only half a second later
            QTest::qWait(50);
            // The map alone must not move the camera. After 50 ms the reply delayed by 300 ms is
            // still outstanding, so there is no position to move to.
            EXPECT_TRUE(recorder.of(plugins::map_view::kMoveCamera).isEmpty());
        }
        c->fetchDetail();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->position().has_value(); }, kWaitMs));
        settle(c.get());
        if (!mapFirst) {
            // Here the position is already known, so creating the map has to start the move
            // itself; no later reply would do it.
            c->onMapCreated(map);
            EXPECT_TRUE(c->mask());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.of(plugins::map_view::kMoveCamera).isEmpty(); }, kWaitMs));
        const QVariantMap move = recorder.of(plugins::map_view::kMoveCamera).first();
        // The position's latitude 39.99 less the shift gives 39.98.
        EXPECT_NEAR(move.value("target").toMap().value("lat").toDouble(), 39.99 - 0.01, 1e-9);
        EXPECT_DOUBLE_EQ(move.value("target").toMap().value("lng").toDouble(), 116.47);
        EXPECT_DOUBLE_EQ(move.value("zoom").toDouble(), 15);
        EXPECT_TRUE(move.value("animated").toBool());
        // If no frame rate was sent, value(0) gives an empty map and the check reads 0, a plain
        // failure instead of an access out of range.
        EXPECT_EQ(recorder.of(plugins::map_view::kRenderFps).value(0).value("fps").toInt(), 60);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c->mask(); }, 2000));
    }
}

// Two refreshes overlap: the second fetch starts while the images of the first are still held, and
// then the images of both are released. Results of the older refresh must not add a second copy of
// a marker.
TEST_F(WorkerMapTest, AQuickSecondRefreshWithHeldBackImagesDrawsOneSet)
{
    answer("/shop/user/mission_plan", planReply({D(1, 11), D(2, 12), D(3, 13)}));
    for (const bool rider : {true, false}) {
        SCOPED_TRACE(rider ? "rider" : "butler");
        pagekit::Container::instance().reset();
        std::shared_ptr<app::WorkerMapController> c;
        if (rider)
            c = start<app::RiderDetailWithMapController>();
        else
            c = start<app::ButlerDetailController>();
        // Images come back only when the test lets them, all at once and in reverse.
        QList<std::function<void()>> held;
        // Stands in for the background drawing: each task is kept with its callback, and
        // prepending makes the newest run first, so images of the older refresh arrive last.
        c->setImageTaskRunner([&held](std::function<QByteArray()> draw, std::function<void(QByteArray)> done) {
            held.prepend([draw, done] { done(draw()); });
        });
        c->fetchDetail();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() >= 3; }, kWaitMs));
        QTest::qWait(100);
        c->fetchDetail();
        ASSERT_TRUE(waitForRequests("/shop/user/mission_plan", 2));
        // Gives the second plan reply time to be handled and its images time to join the held
        // ones.
        QTest::qWait(200);
        // The list is taken out before it runs. A callback that asks for another image would add
        // to held, which must not change the list being looped over.
        const auto release = std::exchange(held, {});
        for (const auto &run : release)
            run();
        const QStringList drawn = ids(c.get());
        // A set drops repeated ids, so equal sizes mean that no marker was drawn twice.
        EXPECT_EQ(drawn.size(), QSet<QString>(drawn.begin(), drawn.end()).size()) << drawn.join(",").toStdString();
        EXPECT_EQ(drawn.count("person"), 1);
        // The person, three orders, the approach label, and on the rider's map two leg labels.
        EXPECT_EQ(c->markerList().size(), rider ? 7 : 5);
        // The next round waits for two plan requests of its own and would be satisfied at once by
        // those of this round.
        server.clearRequests();
    }
}

TEST_F(WorkerMapTest, NothingIsAppliedOnceThePageClosed)
{
    // The delay keeps the detail reply outstanding until after the container is reset.
    answer("/user/detail", FakeHttpReply::json(kDetail).delayed(150ms));
    answer("/shop/user/mission_plan", planReply({D(1, 11), D(2, 12)}));
    {
        SCOPED_TRACE("reply in flight");
        auto c = start<app::RiderDetailWithMapController>();
        QObject owner;
        MapRecorder recorder;
        auto *map = new plugins::map_view::MapViewController(recorder.channel,
                                                             toolkit::Binding::ensureInitialized().messenger(), &owner);
        c->onMapCreated(map); // the mask timer runs
        c->fetchDetail();
        ASSERT_TRUE(waitForRequests("/user/detail", 1));
        pagekit::Container::instance().reset(); // the route is removed: onClose
        // Long enough for both the reply after 150 ms and the mask timer of half a second to have
        // fired, had they not been stopped or ignored.
        QTest::qWait(700);
        EXPECT_TRUE(c->markerList().isEmpty());
        // The mask staying on shows that the timer started by onMapCreated no longer changes the
        // closed controller.
        EXPECT_TRUE(c->mask());
        EXPECT_TRUE(requestsTo("/shop/user/mission_plan").isEmpty());
    }
    {
        SCOPED_TRACE("images in flight");
        answer("/user/detail", FakeHttpReply::json(kDetail));
        QList<std::function<void()>> held;
        auto c = start<app::ButlerDetailController>();
        c->setImageTaskRunner([&held](std::function<QByteArray()> draw, std::function<void(QByteArray)> done) {
            held.append([draw, done] { done(draw()); });
        });
        c->fetchDetail();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() >= 2; }, kWaitMs));
        // Markers that need no held image may already be there, so the count is compared with its
        // value before closing and not with zero.
        const qsizetype before = c->markerList().size();
        pagekit::Container::instance().reset();
        // The draw tasks run to the end and call back into the closed controller, which must drop
        // their results.
        for (const auto &run : std::exchange(held, {}))
            run();
        EXPECT_EQ(c->markerList().size(), before);
    }
}

TEST_F(WorkerMapTest, AnOrderMarkerOpensTheOrderWithBothModelsAPickUpHasNoTap)
{
    answer("/shop/user/mission_plan", planReply({P(1), D(2, 900013)}));
    answer("/order/detail", FakeHttpReply::json(R"({"code":0,"data":{"id":900013,"serial":"WJ1","title":"#1 望京"}})"));
    // A plain page at the bottom of the stack, so that going back from the order later still
    // leaves a page underneath.
    Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    auto c = start<app::RiderDetailWithMapController>();
    c->fetchDetail();
    settle(c.get());
    EXPECT_FALSE(marker(c.get(), "plan-1")->onTap);
    ASSERT_TRUE(marker(c.get(), "plan-2")->onTap);
    // Calls the handler directly, as a tap on the map would. It first asks for the order's detail
    // and opens the page only after the reply.
    marker(c.get(), "plan-2")->onTap();
    ASSERT_TRUE(waitForRequests("/order/detail", 1));
    EXPECT_EQ(formOf("/order/detail").value("orderId"), "900013");
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().currentRoute() == "/OrderDetailView"; }, kWaitMs));
    const QVariantMap args = Navigator::instance().topRoute()->arguments();
    // The order page needs both arguments, and both must carry the id of the tapped order.
    EXPECT_EQ(args.value("taskModel").value<app::TaskModel>().id, 900013);
    EXPECT_EQ(args.value("detailModel").value<app::OrderDetail>().id, 900013);
    // A refused order detail opens nothing.
    Navigator::instance().back();
    answer("/order/detail", refused());
    marker(c.get(), "plan-2")->onTap();
    // The count includes the request of the first tap, so 2 means that the second tap asked the
    // server again.
    ASSERT_TRUE(waitForRequests("/order/detail", 2));
    QTest::qWait(100);
    EXPECT_NE(Navigator::instance().currentRoute(), "/OrderDetailView");
}
