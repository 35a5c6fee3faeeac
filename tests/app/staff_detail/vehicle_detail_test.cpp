// The station vehicle detail against a fake API server: what each plan draws (station kinds and
// numbers, orders numbered with their station, the dotted rest of the trip, stations without
// orders, two matching stations, a single station, no position), the camera, butler markers,
// a countdown reload with loads in flight, the actions with their bodies and the overlay on
// every outcome, the capacity stepper, the bars over a driven clock, work after the page closed,
// and the vehicle location map.
#include "staff_detail_fixture.h"

#include "map_view/client/map_view_controller.h"
#include "map_view/map_view_channel.h"
#include "modules/vehicle_detail/controllers/vehicle_detail_controller.h"
#include "modules/vehicle_location_map/controllers/vehicle_location_map_controller.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/common_util.h"
#include "utils/ui_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using namespace staffdetail;
using app::VehicleDetailController;
using pagekit::Navigator;
using plugins::map_view::MapMarker;

namespace {

// Wraps the data as an accepted reply, the one with code 0.
QByteArray envelope(const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{"code", 0}, {"data", data}}).toJson(QJsonDocument::Compact);
}

// Places the station k hundredths of a degree north and east of (40, 116.4), so stations with
// different k never coincide; its orders lie 0.001 degrees further north. With withOrders false
// the "orders" key is left out, which is not the same input as an empty list.
QJsonObject station(int id, double k, const QJsonArray &orderIds, bool withOrders = true)
{
    QJsonObject s{{"id", id},
                  {"name", QStringLiteral("站%1").arg(id)},
                  {"latitude", 40 + k / 100},
                  {"longitude", 116.4 + k / 100}};
    if (withOrders) {
        QJsonArray orders;
        for (const QJsonValue &o : orderIds)
            orders.append(QJsonObject{
                {"id", o}, {"title", "单"}, {"latitude", 40 + k / 100 + 0.001}, {"longitude", 116.4 + k / 100}});
        s.insert("orders", orders);
    }
    return s;
}

// `current` is compared with station ids, not positions, so a value that no station has means no
// current station. "points" is a list of lists; its single inner list is what the controller draws
// as "route-0".
QJsonObject planOf(const QJsonArray &stations, int current, bool withPoints = true)
{
    QJsonObject plan{{"id", 1}, {"vehicleId", 301}, {"currentStation", current}, {"status", 0}, {"stations", stations}};
    if (withPoints)
        plan.insert("points", QJsonArray{QJsonArray{QJsonObject{{"lat", 40.0}, {"lng", 116.4}},
                                                    QJsonObject{{"lat", 40.01}, {"lng", 116.41}}}});
    return plan;
}

// The "cabinets" key is present even when the list is empty. The test about a detail without
// cabinets has to remove it by hand.
QJsonObject detailOf(bool withLocation = true, const QJsonArray &cabinets = {})
{
    QJsonObject d{{"id", 301},     {"name", "A-B-017"},    {"workingState", 1},
                  {"battery", 85}, {"cabinets", cabinets}, {"dispatchStateName", "派单中"}};
    if (withLocation)
        d.insert("location", QJsonObject{{"lat", 39.99}, {"lng", 116.47}});
    return d;
}

// A butler that is not located has no "location" key at all.
QJsonObject butler(int id, bool located)
{
    QJsonObject b{{"id", id}, {"name", QStringLiteral("管家%1").arg(id)}};
    if (located)
        b.insert("location", QJsonObject{{"lat", 39.995}, {"lng", 116.475}});
    return b;
}

// Drives the controller without its page. start() makes it, load() fetches and waits for the
// drawing, and the static helpers read back what was drawn.
class VehicleDetailTest : public StaffDetailFixture
{
protected:
    // Answers what is alike in most tests. The plan is left to each test, because it decides what
    // gets drawn.
    void SetUp() override
    {
        StaffDetailFixture::SetUp();
        answer(VehicleDetailController::kButlersPath,
               FakeHttpReply::json(envelope({{"butlers", QJsonArray{butler(22001, true), butler(22006, false)}}})));
        answer(VehicleDetailController::kDetailPath, FakeHttpReply::json(envelope(detailOf())));
        answer(VehicleDetailController::kTimesPath,
               FakeHttpReply::json(envelope({{"departTime", 0}, {"returningTime", 0}})));
    }

    // Registers a new controller for a resting vehicle, state 0, without asking for its detail.
    // The returned shared pointer keeps the object alive even after the container has let go of
    // it, which the test about the closed page relies on.
    std::shared_ptr<VehicleDetailController> start()
    {
        auto c = pagekit::Container::instance().put<VehicleDetailController>(
            std::make_unique<VehicleDetailController>());
        app::VehicleModel v;
        v.id = 301;
        v.name = QStringLiteral("A-B-017");
        v.workingState = 0;
        c->setVehicle(v);
        c->setPixelRatio(1);
        return c;
    }

    /// Waits until the overlay is gone and the marker list has stopped changing (the numbered
    /// pictures arrive a turn of the event loop after their build).
    static void settle(const VehicleDetailController *c)
    {
        // -1 can't equal a real size, so the first round never counts as unchanged.
        qsizetype last = -1;
        int still = 0;
        // Needs two unchanged rounds in a row and gives up after 80 rounds of 60 ms, about 4.8 s.
        // It doesn't fail by itself; the checks after it do.
        for (int i = 0; i < 80 && still < 2; ++i) {
            const bool same = c->markerList().size() == last && !app::CommonUtil::isLoadingShowing();
            // A change in the marker count or a visible overlay starts the count again.
            still = same ? still + 1 : 0;
            last = c->markerList().size();
            QTest::qWait(60);
        }
    }
    /// Loads the detail and waits until its plan has been drawn.
    void load(VehicleDetailController *c)
    {
        // Counts only requests made from here on, so a plan loaded earlier in the same test can't
        // satisfy the wait. The request alone is not enough either: the lines change only when the
        // reply has been handled.
        const qsizetype before = requestsTo(VehicleDetailController::kPlanPath).size();
        QSignalSpy lines(c, &VehicleDetailController::polylinesChanged);
        c->fetchDetail();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return requestsTo(VehicleDetailController::kPlanPath).size() > before && !lines.isEmpty(); },
            kWaitMs));
        settle(c);
    }
    // Sorted, because pictures may finish in varying order. Duplicates stay in the list, so a plan
    // drawn twice shows up.
    static QStringList ids(const VehicleDetailController *c)
    {
        QStringList out;
        for (const MapMarker &m : c->markerList())
            out.append(m.id);
        out.sort();
        return out;
    }
    // The pointer leads into the controller's marker list. Look the marker up again after anything
    // that redraws, and don't keep it.
    static const MapMarker *marker(const VehicleDetailController *c, const QString &id)
    {
        for (const MapMarker &m : c->markerList())
            if (m.id == id)
                return &m;
        return nullptr;
    }
    // Gives empty bytes for a missing marker, so a comparison with a real picture fails without a
    // crash.
    static QByteArray pngOf(const MapMarker *m)
    {
        return m ? m->icon.toVariant().toMap().value(QStringLiteral("bytes")).toByteArray() : QByteArray();
    }
    // Builds the expected picture with the app's own generator. Comparing bytes thus checks which
    // base picture, colour and number were chosen, not how the drawing itself looks.
    static QByteArray stationPng(const char *kind, QRgb colour, int n)
    {
        return app::UIUtil::generate(QStringLiteral("assets/images/%1_marker.png").arg(kind), QColor::fromRgba(colour),
                                     n, 30, 1);
    }
};

} // namespace

TEST_F(VehicleDetailTest, PlanDrawsStationsOrdersAndTheRestOfTheTrip)
{
    // One plan and all that must come of it. `index` counts from 0 among the stations after S, and
    // `tripPoints` is the length of the dotted line from the current station to the end.
    struct Case
    {
        const char *name;
        QJsonObject plan;
        int index;
        QStringList stations;       // marker ids of stations
        QList<QByteArray> pictures; // their pictures, in the same order
        qsizetype tripPoints;       // -1: no dotted line
    };
    // The plan's first station, with an empty order list. In none of the cases does it get a
    // marker or a number.
    const QJsonObject S = station(100, 0, {});
    // In "current B" station 2 matches at index 1: the one before it is passed, it is being headed
    // for, the one after is planned, and the line has 3 - 1 = 2 points. Without a match every
    // station is planned and the line covers them all. With two matches index 2 wins, leaving 3 -
    // 2 = 1 point. In the last case only one marker appears, numbered 1, yet the line still has 2
    // points.
    const Case cases[] = {
        {"current B",
         planOf({S, station(1, 1, {11, 12}), station(2, 2, {21}), station(3, 3, {31})}, 2),
         1,
         {"station-1", "station-2", "station-3"},
         {stationPng("passed", 0xFF98989A, 1), stationPng("heading", 0xFFFFFFFF, 2), stationPng("plan", 0xFFFF7100, 3)},
         2},
        {"no match",
         planOf({S, station(1, 1, {11}), station(2, 2, {21})}, 99),
         -1,
         {"station-1", "station-2"},
         {stationPng("plan", 0xFFFF7100, 1), stationPng("plan", 0xFFFF7100, 2)},
         2},
        {"single station", planOf({S}, 100), -1, {}, {}, -1},
        {"two matches, the later wins",
         planOf({S, station(1, 1, {11}), station(2, 2, {21}), station(1, 3, {31})}, 1),
         2,
         {"station-1", "station-2", "station-3"},
         {stationPng("passed", 0xFF98989A, 1), stationPng("passed", 0xFF98989A, 2),
          stationPng("heading", 0xFFFFFFFF, 3)},
         1},
        {"a station without orders",
         planOf({S, station(1, 1, {}, false), station(2, 2, {21})}, 99),
         -1,
         {"station-1"},
         {stationPng("plan", 0xFFFF7100, 1)},
         2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Drops the previous case's controller, so start() makes one whose index, markers and
        // lines are empty.
        pagekit::Container::instance().reset();
        answer(VehicleDetailController::kPlanPath, FakeHttpReply::json(envelope(k.plan)));
        auto c = start();
        // An ASSERT inside load() only leaves load(); this wrapper ends the test as well.
        ASSERT_NO_FATAL_FAILURE(load(c.get()));
        EXPECT_EQ(c->currentStationIndex(), k.index);
        QStringList stationIds;
        for (const QString &id : ids(c.get()))
            if (id.startsWith("station-"))
                stationIds.append(id);
        EXPECT_EQ(stationIds, k.stations);
        // The pictures follow the order of the ids. Both sizes are checked because a case with no
        // stations has neither.
        for (qsizetype i = 0; i < k.stations.size() && i < k.pictures.size(); ++i)
            EXPECT_EQ(pngOf(marker(c.get(), k.stations.at(i))), k.pictures.at(i)) << k.stations.at(i).toStdString();
        const auto &lines = c->polylineMap();
        // -1 stands for a line that doesn't exist, which a line with no points would otherwise
        // look like.
        EXPECT_EQ(lines.contains("trip") ? lines.value("trip").points.size() : -1, k.tripPoints);
        if (lines.contains("trip")) {
            EXPECT_TRUE(lines.value("trip").dotted);
            EXPECT_TRUE(lines.value("trip").geodesic);
        }
        // The route comes from "points" and not from the stations, so it is there even with a
        // single station.
        ASSERT_TRUE(lines.contains("route-0"));
        EXPECT_FALSE(lines.value("route-0").texture.isNull());
        EXPECT_TRUE(ids(c.get()).contains("vehicle"));
    }
    // The orders carry their station's number.
    pagekit::Container::instance().reset();
    answer(VehicleDetailController::kPlanPath,
           FakeHttpReply::json(envelope(planOf({S, station(1, 1, {11, 12}), station(2, 2, {21})}, 2))));
    auto c = start();
    ASSERT_NO_FATAL_FAILURE(load(c.get()));
    // The picture both orders must have: the number 1 is their station's, not a count of the
    // orders.
    const QByteArray one = app::UIUtil::generate(QStringLiteral("assets/images/delivery_icon_bg.png"), Qt::white, 1, 25,
                                                 1);
    // The id is made of the station's number and the order's id.
    EXPECT_EQ(pngOf(marker(c.get(), "order-1-11")), one);
    EXPECT_EQ(pngOf(marker(c.get(), "order-1-12")), one);
    // The anchor is the middle of the lower edge, so the picture stands on its position; the
    // vehicle's anchor is its centre instead.
    EXPECT_EQ(marker(c.get(), "order-1-11")->anchor, QPointF(0.5, 1.0));
}

TEST_F(VehicleDetailTest, ButlersStandAtTheirPositionOrAtZeroAndOpenTheirPage)
{
    answer(VehicleDetailController::kPlanPath, FakeHttpReply::json(envelope(planOf({station(100, 0, {})}, 0))));
    // Gives the navigator a page to start from, so that the butler page opens on top of something.
    Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    auto c = start();
    ASSERT_NO_FATAL_FAILURE(load(c.get()));
    ASSERT_NE(marker(c.get(), "butler-1"), nullptr);
    // The second butler has no location and still gets a marker, at latitude and longitude 0. The
    // number in the id is the place in the list, not the butler's id.
    EXPECT_EQ(marker(c.get(), "butler-1")->position, plugins::map_view::LatLng(0, 0));
    EXPECT_EQ(marker(c.get(), "butler-0")->title, QStringLiteral("管家22001"));
    EXPECT_EQ(marker(c.get(), "vehicle")->anchor, QPointF(0.5, 0.5));
    // No map view exists here, so the tap is delivered by calling the marker's handler.
    marker(c.get(), "butler-0")->onTap();
    EXPECT_EQ(Navigator::instance().currentRoute(), "/ButlerDetailView");
    // The opened page receives the butler's model under the key "butler".
    EXPECT_EQ(Navigator::instance().topRoute()->arguments().value("butler").value<app::RiderModelPtr>()->id, 22001);
}

TEST_F(VehicleDetailTest, WithoutAPositionTheCameraGoesToTheFallbackAndNothingIsMarked)
{
    // The ratio is varied because the camera's latitude depends on it; the fallback position does
    // not.
    for (const qreal r : {1.0, 3.0}) {
        for (const bool located : {true, false}) {
            SCOPED_TRACE(std::to_string(r) + (located ? " located" : " no location"));
            pagekit::Container::instance().reset();
            answer(VehicleDetailController::kDetailPath, FakeHttpReply::json(envelope(detailOf(located))));
            answer(VehicleDetailController::kPlanPath,
                   FakeHttpReply::json(envelope(planOf({station(100, 0, {}), station(1, 1, {11})}, 1))));
            // Stands in for the native map: the calls made through the controller below arrive on
            // this channel and are kept for reading.
            MapRecorder recorder;
            QObject owner;
            auto *map = new plugins::map_view::MapViewController(
                recorder.channel, toolkit::Binding::ensureInitialized().messenger(), &owner);
            auto c = start();
            // start() sets a ratio of 1. It has to be replaced before the map is created, as that
            // loads the detail and moves the camera.
            c->setPixelRatio(r);
            c->onMapCreated(map); // loads the detail
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !recorder.of(plugins::map_view::kMoveCamera).isEmpty(); }, kWaitMs));
            settle(c.get());
            const QVariantMap move = recorder.of(plugins::map_view::kMoveCamera).first();
            const QVariantMap target = move.value("target").toMap();
            // With a location the target lies south of the vehicle by a third of 0.01 degrees per
            // unit of ratio: 39.99 becomes about 39.98667 at ratio 1 and 39.98 at ratio 3. Without
            // one the camera goes to a fixed position with no shift.
            EXPECT_NEAR(target.value("lat").toDouble(), located ? 39.99 - r * 0.01 / 3 : 39.909187, 1e-9);
            EXPECT_NEAR(target.value("lng").toDouble(), located ? 116.47 : 116.397451, 1e-9);
            EXPECT_DOUBLE_EQ(move.value("zoom").toDouble(), 15);
            // value(0) yields an empty map if nothing was recorded, so a missing call reads as 0
            // and fails the check instead of reaching past the end.
            EXPECT_EQ(recorder.of(plugins::map_view::kRenderFps).value(0).value("fps").toInt(), 60);
            // The plan and the butlers were served in both cases, yet without a vehicle location
            // none of them is marked.
            EXPECT_EQ(c->markerList().isEmpty(), !located);
            // The mask has to lift in the case without a location too, or the map would stay
            // covered.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !c->mask(); }, 2000));
        }
    }
}

TEST_F(VehicleDetailTest, ACountdownReloadWithLoadsInFlightDrawsOneSet)
{
    // The delay keeps the first plan reply on its way while the countdown starts the second round
    // of loads.
    answer(VehicleDetailController::kPlanPath,
           FakeHttpReply::json(envelope(planOf({station(100, 0, {}), station(1, 1, {11}), station(2, 2, {21})}, 1)))
               .delayed(100ms));
    auto c = start();
    c->fetchDetail();
    QTest::qWait(30);
    ASSERT_TRUE(waitForRequests(VehicleDetailController::kTimesPath, 1)); // the opening's
    c->countdownFinished(); // detail (which loads the plan), times and plan together
    // One plan request comes from the first detail and two from the countdown: its own and the one
    // that follows its detail.
    ASSERT_TRUE(waitForRequests(VehicleDetailController::kPlanPath, 3));
    // The complete set for one drawing. ids() keeps duplicates, so a reply that added to the
    // markers instead of replacing them would make the list longer.
    const QStringList once{"butler-0", "butler-1", "order-1-11", "order-2-21", "station-1", "station-2", "vehicle"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return ids(c.get()) == once; }, kWaitMs)) << ids(c.get()).join(' ').toStdString();
    settle(c.get());
    QTest::qWait(400); // the later plan replies draw again: still one set
    EXPECT_EQ(ids(c.get()), once);
    // One request on opening and one from the countdown; the repeated drawing must not ask for the
    // times again.
    EXPECT_EQ(requestsTo(VehicleDetailController::kTimesPath).size(), 2);
}

// Loads a detail with one box first, then one whose "cabinets" key is missing.
TEST_F(VehicleDetailTest, DetailWithoutCabinetsKeepsTheBoxesAndDoesNotLoadThePlan)
{
    const QJsonArray boxes{
        QJsonObject{{"cabinetId", 1}, {"cabinetIndex", 0}, {"maxOrderCount", 5}, {"isLocked", true}}};
    answer(VehicleDetailController::kDetailPath, FakeHttpReply::json(envelope(detailOf(true, boxes))));
    answer(VehicleDetailController::kPlanPath, FakeHttpReply::json(envelope(planOf({station(100, 0, {})}, 0))));
    auto c = start();
    ASSERT_NO_FATAL_FAILURE(load(c.get()));
    ASSERT_EQ(c->cabinetList().size(), 1);
    QJsonObject noBoxes = detailOf();
    // Removes the key instead of sending an empty list: a missing key says nothing about the
    // boxes, so the known ones stay.
    noBoxes.remove("cabinets");
    // The new name changes the short name to "9", the part after the dash. That gives the test a
    // sign that the second detail has been taken over although no plan follows.
    noBoxes.insert("name", "X-9");
    answer(VehicleDetailController::kDetailPath, FakeHttpReply::json(envelope(noBoxes)));
    server.clearRequests();
    c->fetchDetail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->header().value("shortName").toString() == "9"; }, kWaitMs));
    settle(c.get());
    EXPECT_EQ(c->cabinetList().size(), 1);
    // The requests were cleared before the second detail, so the plan loaded by the first one
    // isn't counted here.
    EXPECT_TRUE(requestsTo(VehicleDetailController::kPlanPath).isEmpty());
}

// Runs each of three actions with each of three outcomes, then the one variant whose dialog has a
// check box.
TEST_F(VehicleDetailTest, ActionsSendTheirBodiesAndHideTheOverlayOnEveryOutcome)
{
    enum class Outcome { accepted, refused, noReply };
    // `form` is compared as a whole, so an extra field in the body fails just like a missing one.
    struct Case
    {
        const char *name;
        std::function<void(VehicleDetailController *)> act;
        QString path;
        QMap<QString, QString> form;
        QString dialogTitle;
    };
    // The vehicle from start() is resting, so the toggle sends startWork true. The box is numbered
    // from 1 in the dialog and from 0 in the body.
    const Case cases[] = {
        {"on line from resting",
         [](VehicleDetailController *c) { c->toggleVehicleWorkingState(); },
         VehicleDetailController::kStatusSwitchPath,
         {{"vehicleId", "301"}, {"startWork", "true"}, {"dealOrders", "false"}},
         "确认要将 A-B-017 上线 ?"},
        {"open box 0",
         [](VehicleDetailController *c) { c->openCabinet(0); },
         VehicleDetailController::kOpenCabinetPath,
         {{"vehicleId", "301"}, {"cabinetIndex", "0"}},
         "确认要将 箱门1 开启 ?"},
        {"end of dispatch",
         [](VehicleDetailController *c) { c->finishDispatch(); },
         VehicleDetailController::kFinishDispatchPath,
         {{"vehicleId", "301"}},
         "提示"},
    };
    answer(VehicleDetailController::kPlanPath, FakeHttpReply::json(envelope(planOf({station(100, 0, {})}, 0))));
    for (const Case &k : cases) {
        for (const Outcome outcome : {Outcome::accepted, Outcome::refused, Outcome::noReply}) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(int(outcome)));
            // The container and the navigator are both emptied, so neither a controller nor a
            // dialog of the previous round is left. A plain page is then opened for the dialog to
            // stand on.
            pagekit::Container::instance().reset();
            Navigator::instance().reset();
            Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
            server.clearRequests();
            // The third outcome cuts the connection without an answer, which takes a different
            // path from a reply that carries an error code.
            answer(k.path, outcome == Outcome::accepted  ? ok()
                           : outcome == Outcome::refused ? refused()
                                                         : FakeHttpReply::withAction(FakeHttpReply::Action::reset));
            // Nothing loads the detail here, so a detail request seen later can only be the reload
            // after a success.
            auto c = start();
            k.act(c.get());
            // The action has to ask first; the request is sent only when the dialog is confirmed.
            ASSERT_NE(dialog(), nullptr);
            EXPECT_EQ(dialog()->title(), k.dialogTitle);
            EXPECT_FALSE(dialog()->hasContentWidget());
            dialog()->confirmTapped();
            ASSERT_TRUE(waitForRequests(k.path, 1));
            EXPECT_EQ(formOf(k.path), k.form);
            // A success reloads the detail; the overlay is gone on every outcome.
            if (outcome == Outcome::accepted) {
                ASSERT_TRUE(waitForRequests(VehicleDetailController::kDetailPath, 1));
            }
            // The overlay is looked at twice, with a pause between, to catch one that comes back
            // after it was first hidden. The pause also gives an unwanted reload time to reach the
            // server, and it is longer when there was no reply.
            EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
            QTest::qWait(outcome == Outcome::noReply ? 300 : 50);
            EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
            EXPECT_EQ(requestsTo(VehicleDetailController::kDetailPath).isEmpty(), outcome != Outcome::accepted);
        }
    }
    // A working vehicle: "下线" with the check box, whose tick sends dealOrders true.
    pagekit::Container::instance().reset();
    server.clearRequests();
    answer(VehicleDetailController::kStatusSwitchPath, ok());
    auto c = start();
    // Takes a copy, changes the state and hands it back, since the controller chooses the
    // direction and the title from the vehicle it holds.
    app::VehicleModel working = c->vehicle();
    working.workingState = 4;
    c->setVehicle(working);
    c->toggleVehicleWorkingState();
    EXPECT_EQ(dialog()->title(), "确认要将 A-B-017 下线 ?");
    EXPECT_TRUE(dialog()->hasContentWidget());
    // Ticked while the dialog is already open, so the value has to be read at confirmation and not
    // when the dialog is made.
    c->setDealOrders(true);
    dialog()->confirmTapped();
    ASSERT_TRUE(waitForRequests(VehicleDetailController::kStatusSwitchPath, 1));
    EXPECT_EQ(formOf(VehicleDetailController::kStatusSwitchPath).value("startWork"), "false");
    EXPECT_EQ(formOf(VehicleDetailController::kStatusSwitchPath).value("dealOrders"), "true");
}

TEST_F(VehicleDetailTest, CapacityChangesEveryBoxOfTheIdWithinOneToTwenty)
{
    // Two boxes share id 7 and stand one below the upper limit; the third stands on the lower
    // limit.
    const QJsonArray boxes{QJsonObject{{"cabinetId", 7}, {"cabinetIndex", 0}, {"maxOrderCount", 19}},
                           QJsonObject{{"cabinetId", 7}, {"cabinetIndex", 1}, {"maxOrderCount", 19}},
                           QJsonObject{{"cabinetId", 8}, {"cabinetIndex", 2}, {"maxOrderCount", 1}}};
    answer(VehicleDetailController::kDetailPath, FakeHttpReply::json(envelope(detailOf(true, boxes))));
    answer(VehicleDetailController::kPlanPath, FakeHttpReply::json(envelope(planOf({station(100, 0, {})}, 0))));
    answer(VehicleDetailController::kCabinetConfigPath, ok());
    auto c = start();
    ASSERT_NO_FATAL_FAILURE(load(c.get()));
    ASSERT_EQ(c->cabinetList().size(), 3);
    server.clearRequests();
    // The argument is a position in the list, while the body names the box's id. That is why one
    // tap changes two boxes: 19 + 1 = 20 for both.
    c->addMaxTakeCount(0);
    ASSERT_TRUE(waitForRequests(VehicleDetailController::kCabinetConfigPath, 1));
    EXPECT_EQ(formOf(VehicleDetailController::kCabinetConfigPath),
              (QMap<QString, QString>{{"cabinetId", "7"}, {"maxOrderCount", "20"}}));
    // Waits on the box that was not tapped, because the change to its twin is the less obvious
    // part.
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->cabinetList().at(1)->maxOrderCount == 20; }, kWaitMs));
    EXPECT_EQ(c->cabinetList().at(0)->maxOrderCount, 20);
    // The rows given to the page have to follow the list, not only the models behind them.
    EXPECT_EQ(c->cabinetRows().at(1).toMap().value("maxOrderCount").toInt(), 20);
    EXPECT_TRUE(requestsTo(VehicleDetailController::kDetailPath).isEmpty()); // no reload
    // 20: the plus sends nothing; 1: the minus sends nothing.
    c->addMaxTakeCount(0);
    c->reduceMaxTakeCount(2);
    // Time for a wrongly sent request to arrive; the count below stays at the one request from
    // before.
    QTest::qWait(150);
    EXPECT_EQ(requestsTo(VehicleDetailController::kCabinetConfigPath).size(), 1);
    // A refusal changes nothing.
    answer(VehicleDetailController::kCabinetConfigPath, refused());
    // 19 is asked for and refused, so both the request and the unchanged 20 are expected.
    c->reduceMaxTakeCount(0);
    ASSERT_TRUE(waitForRequests(VehicleDetailController::kCabinetConfigPath, 2));
    QTest::qWait(100);
    EXPECT_EQ(c->cabinetList().at(0)->maxOrderCount, 20);
}

TEST_F(VehicleDetailTest, BarsFollowTheWindowAndTheTimes)
{
    // The three bars depend on the two times and the dispatch window together, so each row gives
    // all three inputs.
    struct Case
    {
        const char *name;
        qint64 depart;
        qint64 back;
        qint64 windowEnd; // 0: none
        bool departBar;
        bool returnBar;
        bool dispatchBar;
    };
    // Any time other than 0 shows its bar: a departure at epoch second 1 is long past and still
    // shows, while a return time of 0 hides. An open window hides both bars, and a window that has
    // ended counts as none.
    const Case cases[] = {
        {"nothing", 0, 0, 0, false, false, false},
        {"times set", kNow + 65, kNow + 65, 0, true, true, false},
        {"window open hides the times", kNow + 65, kNow + 65, kNow + 2, false, false, true},
        {"window in the past", 1, 0, kNow - 5, true, false, false},
    };
    // The app clock stays registered; only the page is made again.
    const auto open = [this](qint64 depart, qint64 back, qint64 windowEnd) {
        // Removes only the controller, where other tests empty the whole container, because the
        // bars need the driven clock that is registered there.
        pagekit::Container::instance().remove<VehicleDetailController>();
        answer(VehicleDetailController::kTimesPath,
               FakeHttpReply::json(envelope({{"departTime", depart}, {"returningTime", back}})));
        QJsonObject d = detailOf();
        // "No window" is sent as 0 here and not by leaving the key out.
        d.insert("waitingEndTime", windowEnd);
        answer(VehicleDetailController::kDetailPath, FakeHttpReply::json(envelope(d)));
        answer(VehicleDetailController::kPlanPath, FakeHttpReply::json(envelope(planOf({station(100, 0, {})}, 0))));
        auto c = start();
        // The times and the detail are separate loads whose replies may come in either order, so
        // the wait below asks for the results of both.
        c->fetchExceptedTime();
        c->fetchDetail();
        // The plan comes after the detail; the vehicle's marker shows it has been drawn.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return marker(c.get(), "vehicle") && c->departTime() == depart && c->returnTime() == back; },
            kWaitMs));
        return c;
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        setNow(kNow);
        auto c = open(k.depart, k.back, k.windowEnd);
        EXPECT_EQ(c->departBarShown(), k.departBar);
        EXPECT_EQ(c->returnBarShown(), k.returnBar);
        EXPECT_EQ(c->dispatchBarShown(), k.dispatchBar);
    }
    // The window ends: the times show on the next tick without a reload.
    setNow(kNow);
    // The window ends 2 s from now and both times lie beyond it, so all that is needed for the
    // change is already loaded.
    auto c = open(kNow + 65, kNow + 65, kNow + 2);
    ASSERT_TRUE(c->dispatchBarShown());
    server.clearRequests();
    // Moves to the end second itself, at which the window is already over.
    setNow(kNow + 2);
    EXPECT_FALSE(c->dispatchBarShown());
    EXPECT_TRUE(c->departBarShown());
    EXPECT_TRUE(c->returnBarShown());
    // Shows that the bars changed through the clock alone.
    EXPECT_TRUE(requestsTo(VehicleDetailController::kDetailPath).isEmpty());
}

TEST_F(VehicleDetailTest, NothingRunsOnceThePageClosed)
{
    answer(VehicleDetailController::kPlanPath,
           FakeHttpReply::json(envelope(planOf({station(100, 0, {}), station(1, 1, {11})}, 1))));
    // The delay makes this reply arrive after the page has closed.
    answer(VehicleDetailController::kOpenCabinetPath, ok().delayed(100ms));
    Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    auto c = start();
    QList<std::function<void()>> held;
    // Keeps each drawing together with its completion instead of running it, so the test can
    // finish the pictures after the page is gone.
    c->setImageTaskRunner([&held](std::function<QByteArray()> draw, std::function<void(QByteArray)> done) {
        held.append([draw, done] { done(draw()); });
    });
    c->fetchDetail();
    // At least the station's and the order's pictures are waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() >= 2; }, kWaitMs));
    c->openCabinet(0);
    dialog()->confirmTapped();
    ASSERT_TRUE(waitForRequests(VehicleDetailController::kOpenCabinetPath, 1));
    server.clearRequests();
    const qsizetype before = c->markerList().size();
    // The container drops the controller as closing the page would. `c` still holds the object, so
    // the late callbacks reach a closed controller and not a destroyed one.
    pagekit::Container::instance().reset(); // the route is removed
    // The list is emptied before its entries run, so a callback that queued another drawing could
    // not disturb the loop.
    for (const auto &run : std::exchange(held, {}))
        run();
    // Well beyond the 100 ms delay of the box reply, so both that reply and a reload after it
    // would have happened by now.
    QTest::qWait(400);
    EXPECT_EQ(c->markerList().size(), before);
    EXPECT_TRUE(requestsTo(VehicleDetailController::kDetailPath).isEmpty()); // the 2 ms reload did not run
    // The request was under way when the page closed, and its overlay must not be left standing
    // over whatever comes next.
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
}

TEST_F(VehicleDetailTest, LocationMapFollowsTheCentreOnlyWhenItMayModify)
{
    // `follows` is true only if there is a location and it may be changed; permission alone
    // doesn't create a marker.
    struct Case
    {
        const char *name;
        bool located;
        bool canModify;
        qsizetype markersAfterPan;
        bool follows;
    };
    const Case cases[] = {
        {"fixed", true, false, 1, false},
        {"follows", true, true, 1, true},
        {"no location", false, true, 0, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        pagekit::Container::instance().reset();
        auto c = pagekit::Container::instance().put<app::VehicleLocationMapController>(
            std::make_unique<app::VehicleLocationMapController>());
        app::Location at;
        at.lat = 39.99;
        at.lng = 116.47;
        c->setArguments(k.located ? std::optional(at) : std::nullopt, k.canModify);
        MapRecorder recorder;
        QObject owner;
        auto *map = new plugins::map_view::MapViewController(recorder.channel,
                                                             toolkit::Binding::ensureInitialized().messenger(), &owner);
        c->onMapCreated(map);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.of(plugins::map_view::kMoveCamera).isEmpty(); }, kWaitMs));
        // The camera goes to the exact location, without the southward shift of the vehicle
        // detail, and closer: zoom 18 instead of 15.
        const QVariantMap target = recorder.of(plugins::map_view::kMoveCamera).first().value("target").toMap();
        EXPECT_DOUBLE_EQ(target.value("lat").toDouble(), k.located ? 39.99 : 39.909187);
        EXPECT_DOUBLE_EQ(recorder.of(plugins::map_view::kMoveCamera).first().value("zoom").toDouble(), 18);
        EXPECT_EQ(c->markerList().size(), k.located ? 1 : 0);
        // Plays a pan reported by the map. The target's keys here are "latitude" and "longitude",
        // whereas the move command sent to the map uses "lat" and "lng".
        c->onCameraMoved(QVariantMap{{"target", QVariantMap{{"latitude", 40.5}, {"longitude", 117.0}}}, {"zoom", 18}});
        // Ends the test on a wrong count, because first() below needs a list that is not empty.
        ASSERT_EQ(c->markerList().size(), k.markersAfterPan);
        if (k.markersAfterPan) {
            // A marker that may be changed moves to the new centre at 40.5 and can be dragged; a
            // fixed one stays at 39.99 and can't.
            EXPECT_EQ(c->markerList().first().position.latitude(), k.follows ? 40.5 : 39.99);
            EXPECT_EQ(c->markerList().first().draggable, k.follows);
        }
        EXPECT_EQ(c->location().has_value(), k.located); // the stored location never changes
        if (k.located && c->location()) {
            EXPECT_DOUBLE_EQ(c->location()->lat.value_or(0), 39.99);
        }
    }
}
