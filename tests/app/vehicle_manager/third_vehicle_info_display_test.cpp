// What the vehicle page shows, from its pure display functions: the start-up step, the sheet
// auto-close rule, the heading, the markers and route lines, the buttons, the header strip, the
// state card, the trip card, the sheet's extents, the departure bubbles and the two choosers.
#include "vehicle_replies.h"
#include "modules/third_vehicle_info/controllers/third_vehicle_info_display.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <numbers>

using app::CurrentPlan;
using app::StartUpStatus;
using app::ThirdVehicleInfoDisplay;
using app::VehicleModel;
namespace mv = plugins::map_view;

// Named, so that its helpers may share names with the other vehicle-page tests built with it.
namespace third_vehicle_info_display_test {

// Checks the vehicle page's display functions as plain input and output: models are built from
// JSON, passed to ThirdVehicleInfoDisplay, and the returned values compared, with no page or
// network involved. Most tests walk a table of cases and put the case's name or input in the
// trace, so a failure tells which row broke. The rows are chosen in pairs that differ in one
// input, so they also record which rule comes before which. Nothing changes between tests; they
// share only constants and small builders.
const QString kPageRoute = QStringLiteral("/ThirdVehicleInfoView");

// A key left out is a case of its own: the tables below expect different results for a missing
// openStatus and for openStatus 0.
VehicleModel vehicle(const QJsonObject &o)
{
    return VehicleModel::fromJson(o);
}

using vehicle_replies::located;
using vehicle_replies::startedPlan;
using vehicle_replies::vehicleJson;


/// A plan of `stops` stops; the stops before `finished` are finished, those before `arrived` arrived.
CurrentPlan planOf(int stops, int finished, int arrived, bool started = true)
{
    // Stop i gets id 500 + i and i pieces, so the first stop has none. planOf(4, 1, 1) gives stop
    // 0 finished and arrived and three stops that are neither.
    QJsonArray list;
    for (int i = 0; i < stops; ++i)
        list.append(QJsonObject{{"id", 500 + i},
                                {"name", QStringLiteral("站%1").arg(i)},
                                {"cnt", i},
                                {"isFinish", i < finished},
                                {"isArrived", i < arrived}});
    return CurrentPlan::fromJson({{"id", 9001}, {"planStart", started}, {"travelStations", list}});
}


// Being operable wins over everything, even a vehicle that is off. Next comes network status 1,
// which gives Initializing, then network status 0 on a vehicle that is on, which gives connecting.
// Off or switching on gives starting, and anything else keeps the previous step.
TEST(ThirdVehicleInfoDisplay, StartUpStepFollowsTheFirstRuleThatMatches)
{
    struct Case
    {
        QJsonObject vehicle;
        // Counts only in the last two rows, where no rule matches. In the others it differs from
        // the expected step, so a function that merely kept it would fail.
        StartUpStatus previous;
        StartUpStatus expected;
    };
    const Case cases[] = {
        {{{"operateAble", true}, {"networkStatus", 0}, {"openStatus", 0}},
         StartUpStatus::starting,
         StartUpStatus::completed},
        {{{"operateAble", false}, {"networkStatus", 1}, {"openStatus", 1}},
         StartUpStatus::starting,
         StartUpStatus::Initializing},
        {{{"networkStatus", 0}, {"openStatus", 1}}, StartUpStatus::completed, StartUpStatus::connecting},
        {{{"openStatus", 0}}, StartUpStatus::completed, StartUpStatus::starting},
        {{{"openStatus", 11}}, StartUpStatus::completed, StartUpStatus::starting},
        {{{"openStatus", 12}, {"networkStatus", 0}}, StartUpStatus::Initializing, StartUpStatus::Initializing},
        {{{"networkStatus", -1}}, StartUpStatus::connecting, StartUpStatus::connecting},
    };
    for (const Case &c : cases) {
        // The rows have no names, so the vehicle's JSON identifies the failing one.
        SCOPED_TRACE(QJsonDocument(c.vehicle).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(ThirdVehicleInfoDisplay::nextStartUpStatus(vehicle(c.vehicle), c.previous), c.expected);
    }
}

// The sheet closes when power and operability agree: on and operable, or off and not operable.
// Even then it must be the page's own sheet, on top of the stack and directly over that page, with
// no chooser open.
TEST(ThirdVehicleInfoDisplay, OnlyThePagesOwnPowerSheetRightOverItClosesWithoutAChooserOnceTheChangeSettled)
{
    using Kind = pagekit::Route::Kind;
    using Stacked = ThirdVehicleInfoDisplay::StackedRoute;
    // The home, the page (2) and its power sheet (4); a second vehicle page (3) that a link
    // opened over it; a dialog (5); another page's sheet (6).
    const Stacked home{1, Kind::Page, "/TenantModeTabView"};
    const Stacked page{2, Kind::Page, kPageRoute};
    // Has the same route name as the page but another id, so a check by name alone would take it
    // for the page below.
    const Stacked upper{3, Kind::Page, kPageRoute};
    const Stacked sheet{4, Kind::BottomSheet, {}};
    const Stacked dialog{5, Kind::Dialog, {}};
    const Stacked otherSheet{6, Kind::BottomSheet, {}};
    // Carries the page's id on purpose, so that only the route name tells it from the vehicle
    // page.
    const Stacked control{2, Kind::Page, "/VehicleControlView"};
    struct Case
    {
        const char *name;
        QList<Stacked> stack;
        // Zero means that the page has no sheet open; the routes in these stacks use ids from 1.
        quint64 ownSheet;
        bool chooser;
        int openStatus;
        bool operable;
        bool closes;
    };
    const QList<Stacked> settled{home, page, sheet};
    // The first six rows keep the stack and vary the vehicle; from then on the vehicle is settled
    // as on and operable, so that the stack or the chooser alone must stop the closing.
    const Case cases[] = {
        {"on and operable", settled, 4, false, 1, true, true},
        {"off and not operable", settled, 4, false, 0, false, true},
        {"on, not yet operable", settled, 4, false, 1, false, false},
        {"off yet operable", settled, 4, false, 0, true, false},
        {"switching on", settled, 4, false, 11, false, false},
        {"switching off", settled, 4, false, 12, false, false},
        {"no sheet of its own", settled, 0, false, 1, true, false},
        {"its sheet already closed", {home, page}, 4, false, 1, true, false},
        {"a chooser open", settled, 4, true, 1, true, false},
        {"not the vehicle page", {home, control, sheet}, 4, false, 1, true, false},
        {"covered: the upper page's sheet", {home, page, upper, sheet}, 0, false, 1, true, false},
        {"covered: the upper page's sheet, its own under it",
         {home, page, otherSheet, upper, sheet},
         6,
         false,
         1,
         true,
         false},
        {"covered, its own sheet on top", {home, page, upper, sheet}, 4, false, 1, true, false},
        {"a dialog over its sheet", {home, page, sheet, dialog}, 4, false, 1, true, false},
        {"another sheet over its sheet", {home, page, sheet, otherSheet}, 4, false, 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const VehicleModel v = vehicle({{"openStatus", c.openStatus}, {"operateAble", c.operable}});
        // The page's id stays 2 in every row, also where another page lies over it or the route
        // with that id is not a vehicle page.
        EXPECT_EQ(ThirdVehicleInfoDisplay::closesSheet(c.stack, page.id, c.ownSheet, c.chooser, kPageRoute, v),
                  c.closes);
    }
}

TEST(ThirdVehicleInfoDisplay, MarkersRotateByHeadingAndBubblesComeOnlyWhenMade)
{
    // The heading is in radians and the rotation in degrees, turned the other way from 90: a
    // heading of pi / 2 gives 90 - 90 = 0, and pi gives 90 - 180 = -90.
    for (const auto &[heading, rotation] :
         {std::pair{0.0, 90.0}, {std::numbers::pi / 2, 0.0}, {std::numbers::pi, -90.0}})
        EXPECT_NEAR(ThirdVehicleInfoDisplay::markerRotation(heading), rotation, 1e-9);

    const VehicleModel v = vehicle(located(1));
    const CurrentPlan plan = CurrentPlan::fromJson(startedPlan());
    // Each point lacks one coordinate, so both still count as points to be drawn.
    QList<app::DepartPoint> points{app::DepartPoint::fromJson({{"lat", 39.9}}),
                                   app::DepartPoint::fromJson({{"lon", 116.4}})};
    auto markers = ThirdVehicleInfoDisplay::composeMarkers(v, plan, points, QList<QByteArray>{"a", "b"});
    // The vehicle comes first, then the plan's target, then one marker for each departure point in
    // the order of the points. The index checks below depend on that order.
    ASSERT_EQ(markers.size(), 4);
    EXPECT_EQ(markers[0].zIndex, 999);
    EXPECT_EQ(markers[0].anchor, QPointF(0.5, 0.5));
    EXPECT_EQ(markers[0].title, "WJ-302");
    // The vehicle's picture is centred on its position, while the target's stands on it with the
    // middle of its bottom edge.
    EXPECT_EQ(markers[1].anchor, QPointF(0.5, 1.0));
    EXPECT_EQ(markers[1].position, mv::LatLng(39.995, 0)); // a missing coordinate counts 0
    EXPECT_EQ(markers[2].position, mv::LatLng(39.9, 0));
    EXPECT_FALSE(markers[3].title.has_value());
    // Bubbles that do not match the points are not drawn.
    EXPECT_EQ(ThirdVehicleInfoDisplay::composeMarkers(v, plan, points, QList<QByteArray>{"a"}).size(), 2);
    // No bubbles, no target, no location.
    markers = ThirdVehicleInfoDisplay::composeMarkers(vehicle({{"id", 1}}), CurrentPlan::fromJson({}), points,
                                                      std::nullopt);
    EXPECT_TRUE(markers.isEmpty());

    // One bubble per departure point: an orange "发" badge without a label.
    const auto bubbles = ThirdVehicleInfoDisplay::departureBubbles(3);
    ASSERT_EQ(bubbles.size(), 3);
    for (const app::CustomMarkerViewModel &bubble : bubbles) {
        // The colour is written as alpha, red, green, blue, so the leading FF makes it opaque.
        EXPECT_EQ(bubble.badgeColor, QColor::fromRgba(0xFFFF9800));
        EXPECT_EQ(bubble.badgeText, "发");
        EXPECT_FALSE(bubble.label.has_value());
        EXPECT_EQ(bubble.backgroundColor, QColor(Qt::transparent));
        EXPECT_FALSE(bubble.borderColor.has_value());
    }
}

// The started plan yields two lines of two points each, all with the same width and texture.
// Removing either the id or the points from a copy of that plan must leave no line at all.
TEST(ThirdVehicleInfoDisplay, RouteLinesPerSegmentOnlyForAPlanWithIdAndPoints)
{
    const auto lines = ThirdVehicleInfoDisplay::createPolylines(CurrentPlan::fromJson(startedPlan()));
    ASSERT_EQ(lines.size(), 2);
    for (const auto &line : lines) {
        EXPECT_EQ(line.width, 7);
        EXPECT_TRUE(line.geodesic);
        EXPECT_EQ(line.texture.toVariant().toMap().value("asset").toString(), "assets/public/texture.png");
        EXPECT_EQ(line.points.size(), 2);
    }
    // Each copy loses one key only, which shows that either absence is enough by itself.
    QJsonObject noId = startedPlan();
    noId.remove("id");
    QJsonObject noPoints = startedPlan();
    noPoints.remove("points");
    EXPECT_TRUE(ThirdVehicleInfoDisplay::createPolylines(CurrentPlan::fromJson(noId)).isEmpty());
    EXPECT_TRUE(ThirdVehicleInfoDisplay::createPolylines(CurrentPlan::fromJson(noPoints)).isEmpty());
}

// Power decides whether the cabinet and control buttons are disabled: only the vehicle that is off
// disables them. The start-up step decides whether they are busy: the cabinet waits during
// starting and connecting, the control button until completed. The power button is busy while
// switching on or off.
TEST(ThirdVehicleInfoDisplay, ButtonsFollowPowerAndStartUpStep)
{
    struct Case
    {
        const char *name;
        int openStatus;
        // At -1 the power button turns grey, as the row for switching off shows; its label still
        // follows the open status.
        int electric;
        StartUpStatus step;
        bool powerBusy, cabinetBusy, cabinetDisabled, controlBusy, controlDisabled;
        const char *powerColor;
        const char *powerLabel;
    };
    const Case cases[] = {
        {"off", 0, 1, StartUpStatus::starting, false, true, true, true, true, "#16c8c0", "开机"},
        {"on, connecting", 1, 1, StartUpStatus::connecting, false, true, false, true, false, "#fb382a", "关机"},
        {"on, initializing", 1, 1, StartUpStatus::Initializing, false, false, false, true, false, "#fb382a", "关机"},
        {"on, completed", 1, 1, StartUpStatus::completed, false, false, false, false, false, "#fb382a", "关机"},
        {"switching on", 11, 1, StartUpStatus::starting, true, true, false, true, false, "#fb382a", "开机中"},
        {"switching off, power off-line", 12, -1, StartUpStatus::completed, true, false, false, false, false, "#c9c9d0",
         "关机中"},
        {"no open status", -1, 1, StartUpStatus::starting, false, true, false, true, false, "#fb382a", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto buttons = ThirdVehicleInfoDisplay::buttons(
            VehicleModel::fromJson(vehicleJson(c.openStatus, false, 0, c.electric)), c.step);
        ASSERT_EQ(buttons.size(), 4);
        // The order of the buttons is part of the result, so they are bound by position and their
        // keys checked after.
        const auto &power = buttons[0], &tyre = buttons[1], &cabinet = buttons[2], &control = buttons[3];
        EXPECT_EQ(power.key, "power");
        EXPECT_EQ(power.icon, "qrc:/assets/svg/power_icon.svg");
        EXPECT_EQ(power.busy, c.powerBusy);
        // The power button stays enabled in every row, even when it is busy or grey.
        EXPECT_FALSE(power.disabled);
        EXPECT_EQ(power.color, c.powerColor);
        EXPECT_EQ(power.label, c.powerLabel);
        // Compared as a whole because this button is the same in every row, whatever the power or
        // the step.
        EXPECT_EQ(tyre, (app::VehicleActionButton{"tyre", "qrc:/assets/svg/tire_icon.svg", "#11c1a8", false, false,
                                                  "胎压显示", false}));
        EXPECT_EQ(cabinet.key, "cabinet");
        EXPECT_EQ(cabinet.busy, c.cabinetBusy);
        EXPECT_EQ(cabinet.disabled, c.cabinetDisabled);
        // A disabled button greys its label, but a busy one does not: while connecting the cabinet
        // is busy and its label keeps its colour.
        EXPECT_EQ(cabinet.labelGrey, c.cabinetDisabled);
        EXPECT_EQ(cabinet.label, "车门解锁");
        EXPECT_EQ(control.key, "control");
        EXPECT_EQ(control.busy, c.controlBusy);
        EXPECT_EQ(control.disabled, c.controlDisabled);
        EXPECT_EQ(control.labelGrey, c.controlDisabled);
        EXPECT_EQ(control.label, "遥控");
    }
}

// An alert comes first, then the station where the vehicle stands, then the plan's target. A
// target counts only with an id; without a name it still shows, with empty brackets.
TEST(ThirdVehicleInfoDisplay, HeaderStripPriority)
{
    const VehicleModel v = VehicleModel::fromJson(vehicleJson(1, true, 1));
    const app::TravelStation standing = app::TravelStation::fromJson({{"id", 503}, {"name", "花家地南门"}});
    // Default-made, it stands for a vehicle that is at no station, which lets the target through.
    const app::TravelStation nowhere;
    // An empty target leaves the key out of the plan altogether. The estimate is written on the
    // plan itself, not inside the target.
    const auto planWith = [](const QJsonObject &target, std::optional<qint64> eta) {
        QJsonObject p{{"id", 1}};
        if (!target.isEmpty())
            p.insert("currentTarget", target);
        if (eta)
            p.insert("estimateArriveTime", *eta);
        return CurrentPlan::fromJson(p);
    };
    // Made from local date and time, because the strip is expected to read 10:05 in whatever time
    // zone the test runs.
    const qint64 eta = QDateTime(QDate(2026, 12, 16), QTime(10, 5)).toSecsSinceEpoch();
    struct Case
    {
        const char *name;
        QString alert;
        app::TravelStation standing;
        CurrentPlan plan;
        app::VehicleHeaderStrip strip;
    };
    // The last three texts are the pieces of the estimate line, before, at and after the time, and
    // are filled only in that row. The arrived row also carries an estimate, so it shows that
    // arrival takes precedence.
    const Case cases[] = {
        {"alert wins over standing", "急停", standing, planWith({{"id", 1}}, {}), {"alert", "急停", 0, {}, {}, {}}},
        {"standing", "", standing, planWith({{"id", 1}}, {}), {"standing", "当前停靠 【花家地南门】", 4, {}, {}, {}}},
        {"heading, no estimate",
         "",
         nowhere,
         planWith({{"id", 1}, {"name", "东门"}}, {}),
         {"target", "正在前往 【东门】", 4, {}, {}, {}}},
        {"heading with estimate",
         "",
         nowhere,
         planWith({{"id", 1}, {"name", "东门"}}, eta),
         {"target", "预计10:05到达 东门", 4, "预计", "10:05", "到达 东门"}},
        {"arrived",
         "",
         nowhere,
         planWith({{"id", 1}, {"name", "东门"}, {"isArrived", true}}, eta),
         {"target", "车辆已到达 【东门】", 4, {}, {}, {}}},
        {"target without a name", "", nowhere, planWith({{"id", 1}}, {}), {"target", "正在前往 【】", 4, {}, {}, {}}},
        {"target without id: nothing", "", nowhere, planWith({{"name", "东门"}}, {}), {}},
        {"no target: nothing", "", nowhere, planWith({}, {}), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const app::VehicleHeaderStrip h = ThirdVehicleInfoDisplay::headerStrip(c.alert, c.standing, c.plan, v);
        // Kind and text are compared first for a readable failure; the full comparison below
        // covers the remaining fields.
        EXPECT_EQ(h.kind, c.strip.kind);
        EXPECT_EQ(h.text, c.strip.text);
        EXPECT_EQ(h, c.strip);
    }
}

TEST(ThirdVehicleInfoDisplay, StateCardWritesPowerBatteryLockAndLatency)
{
    struct Case
    {
        const char *name;
        QJsonObject vehicle;
        app::VehicleStateCard card;
    };
    // The rows fix the battery picture at 64 as full, 45.5 as middle and 12 or nothing as low. A
    // latency of -1 is shown as "--", but a missing one gives an empty text and clears the flag
    // before it. A cabinet without a lock state is written as open, like an unlocked one.
    const Case cases[] = {
        {"off, charging, locked, 57 ms",
         {{"openStatus", 0}, {"battery", 64}, {"chargeStatus", 1}, {"cabinetLocked", true}, {"latency", 57}},
         {"已关机", "qrc:/assets/images/battery_full.png", true, "64.0%", "关", true, "57ms"}},
        {"on, not charging, open, no link quality",
         {{"openStatus", 1}, {"battery", 45.5}, {"chargeStatus", 0}, {"cabinetLocked", false}, {"latency", -1}},
         {"已开机", "qrc:/assets/images/battery_middle.png", false, "45.5%", "开", true, "--"}},
        {"switching on, nothing else",
         {{"openStatus", 11}},
         {"开机中", "qrc:/assets/images/battery_low.png", false, "0.0%", "开", false, ""}},
        {"no open status",
         {{"battery", 12}},
         {"", "qrc:/assets/images/battery_low.png", false, "12.0%", "开", false, ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThirdVehicleInfoDisplay::stateCard(vehicle(c.vehicle)), c.card);
    }
}

TEST(ThirdVehicleInfoDisplay, TripShowsTheFirstStopCollapsedAndEveryLegExpanded)
{
    using Row = app::VehicleTripRow;
    // Collapsed: the first stop only, the toggle counting the others.
    app::VehicleTrip trip = ThirdVehicleInfoDisplay::trip(planOf(4, 1, 1), false, 0);
    EXPECT_TRUE(trip.started);
    EXPECT_EQ(trip.count, 4);
    EXPECT_FALSE(trip.expanded);
    EXPECT_EQ(trip.lastArrivedIndex, 0);
    // Four stops less the one shown leave three.
    EXPECT_EQ(trip.toggleText, "展开还有3个站点");
    EXPECT_EQ(trip.rows, (QList<Row>{{"站0", "", true, true, "", false}}));

    // Expanded: every stop; the leg after the last finished stop, towards one neither finished
    // nor arrived, is the one under way.
    trip = ThirdVehicleInfoDisplay::trip(planOf(4, 1, 1), true, 0);
    EXPECT_EQ(trip.toggleText, "收起");
    // Every leg but the last has a connector. Stop 0 is finished and stop 1 neither finished nor
    // arrived, so their leg is "cover" and the later ones are "line". The pieces text is empty for
    // a count of 0, as at the first stop.
    EXPECT_EQ(trip.rows, (QList<Row>{{"站0", "", true, true, "cover", true},
                                     {"站1", "1件", false, false, "line", true},
                                     {"站2", "2件", false, false, "line", true},
                                     {"站3", "3件", false, false, "", false}}));
    // The next stop already arrived: a plain line.
    trip = ThirdVehicleInfoDisplay::trip(planOf(3, 1, 2), true, 1);
    // Here stop 1 has arrived without being finished, so the leg towards it is no longer under way
    // although stop 0 is the last finished one.
    EXPECT_EQ(trip.rows.value(0).connector, "line");
    EXPECT_EQ(trip.lastArrivedIndex, 1);

    // One stop: no toggle; no plan: no rows, not started.
    EXPECT_EQ(ThirdVehicleInfoDisplay::trip(planOf(1, 0, 0), true, -1).toggleText, "");
    // -1 stands for no stop arrived at yet, and an empty plan must not need one.
    trip = ThirdVehicleInfoDisplay::trip(CurrentPlan::fromJson({}), false, -1);
    EXPECT_FALSE(trip.started);
    EXPECT_TRUE(trip.rows.isEmpty());
    EXPECT_EQ(trip.count, 0);
    EXPECT_EQ(trip.toggleText, "");
}

// With four stops expanded the content is 34 + 410 + 160 + 30 = 634 units, so on a page of 812 the
// sheet opens at about 0.781 and can shrink to 380 / 812, about 0.468.
TEST(ThirdVehicleInfoDisplay, SheetExtentsFollowStopsAndTheExpandedList)
{
    // content = inset + (410 | 360) + rows × 40 + (30 | 0) units, g = min(380 / H, 1).
    const double H = 812, u = 1, inset = 34;
    struct Extent
    {
        // The number of stops, not of rows. Collapsed, one row of 40 is counted even with no stop;
        // expanded, each stop has its row, so none gives 0.
        int n;
        bool expanded;
        double content;
    };
    for (const Extent &e :
         {Extent{0, false, 34 + 360 + 40}, Extent{1, false, 34 + 410 + 40 + 30}, Extent{4, false, 34 + 410 + 40 + 30},
          Extent{4, true, 34 + 410 + 160 + 30}, Extent{0, true, 34 + 360}}) {
        SCOPED_TRACE(testing::Message() << e.n << e.expanded);
        const auto x = ThirdVehicleInfoDisplay::sheetExtents(e.n, e.expanded, inset, u, H);
        // The cap at 1 is left out here because 380 / 812 is already below it; the shorter pages
        // after the loop cover the cap.
        const double g = 380 / H, c = e.content / H;
        EXPECT_NEAR(x.initial, std::max(g, std::min(c, 1.0)), 1e-12);
        // The smallest content in the table is 394 units, above 380, so the minimum equals the
        // floor share in each row.
        EXPECT_NEAR(x.min, std::min(g, c), 1e-12);
    }
    // The content of 600 units is twice the page of 300, so the share of 2 is cut to 1.
    EXPECT_NEAR(ThirdVehicleInfoDisplay::sheetExtents(4, true, 0, 1, 300).initial, 1.0, 1e-12);
    // A page lower than the floor share: the sheet fills it and cannot be dragged down.
    const auto small = ThirdVehicleInfoDisplay::sheetExtents(0, false, 0, 1, 350);
    EXPECT_NEAR(small.initial, 1.0, 1e-12);
    EXPECT_NEAR(small.min, 1.0, 1e-12);
}

// The cabinet chooser takes no vehicle and always offers both tiles. The control chooser depends
// on two separate inputs, the network status for the cellular tile and the Bluetooth name for the
// other, so one may be grey while the other is not.
TEST(ThirdVehicleInfoDisplay, ChoosersGreyTheTilesAVehicleCannotUse)
{
    // Reads a tile's property by key from its data, without building the QML item. A missing key
    // gives an empty value, so a check for false also holds when the key is absent.
    const auto prop = [](const app::DialogWidget &tile, const char *key) { return tile.properties.value(key); };
    const app::VehicleChooser cabinet = ThirdVehicleInfoDisplay::cabinetChooser();
    ASSERT_EQ(cabinet.tiles.size(), 2);
    EXPECT_EQ(cabinet.enabled, (QList<bool>{true, true}));
    EXPECT_EQ(prop(cabinet.tiles[0], "label").toString(), "查看密码");
    EXPECT_EQ(prop(cabinet.tiles[1], "label").toString(), "远程解锁");
    EXPECT_FALSE(prop(cabinet.tiles[0], "showTag").toBool());

    struct Case
    {
        const char *name;
        // 0 greys the cellular tile, while 1 and 2 both leave it usable.
        int network;
        QString ble;
        bool cellular;
        bool bluetooth;
    };
    const Case cases[] = {
        {"cellular link and Bluetooth name", 1, "TV-0302", true, true},
        {"no cellular link", 0, "TV-0302", false, true},
        {"no Bluetooth name", 2, "", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const app::VehicleChooser control = ThirdVehicleInfoDisplay::controlChooser(
            VehicleModel::fromJson(vehicleJson(1, true, c.network, 1, c.ble)));
        ASSERT_EQ(control.tiles.size(), 2);
        // The flags follow the order of the tiles, cellular first and Bluetooth second, and must
        // agree with the colours checked below.
        EXPECT_EQ(control.enabled, (QList<bool>{c.cellular, c.bluetooth}));
        const app::DialogWidget &cell = control.tiles[0], &ble = control.tiles[1];
        EXPECT_EQ(prop(cell, "label").toString(), "5G遥控");
        EXPECT_EQ(prop(cell, "icon").toString(),
                  c.cellular ? "qrc:/assets/svg/5g.svg" : "qrc:/assets/svg/5g_error.svg");
        EXPECT_EQ(prop(cell, "tint").toString(), c.cellular ? "#333333" : "#a6adbd");
        EXPECT_TRUE(prop(cell, "bold").toBool());
        EXPECT_EQ(prop(ble, "label").toString(), "蓝牙");
        EXPECT_EQ(prop(ble, "tint").toString(), c.bluetooth ? "#333333" : "#a6adbd");
        // The tag is shown on the Bluetooth tile in every row; tagSupported alone tells whether
        // this vehicle can use it.
        EXPECT_TRUE(prop(ble, "showTag").toBool());
        EXPECT_EQ(prop(ble, "tagSupported").toBool(), c.bluetooth);
    }
}

} // namespace third_vehicle_info_display_test
