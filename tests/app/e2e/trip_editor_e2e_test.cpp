// The trip-plan editor against the station simulator: from a vehicle without a trip, "路线"
// opens the editor, a stop is added and its station picked, a count typed, "发车" confirmed,
// and the vehicle page shows the started trip the simulator now drives.
#include "e2e_fixture.h"

#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "modules/vehicle_task_edit/views/vehicle_task_edit_view.h"

#include <QElapsedTimer>
#include <QJsonArray>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

class TripEditorE2E : public AppE2E
{
protected:
    /// Taps `item` once it stands still: a page sliding in (slow on a loaded machine) would
    /// take the tap somewhere else. An item the app deletes meanwhile fails the step with its name.
    void tapSettled(QQuickItem *item) const
    {
        ASSERT_TRUE(found(item, QStringLiteral("to tap")));
        const HeldItem held(item);
        QPointF last(-1e9, -1e9);
        QElapsedTimer still;
        still.start();
        ASSERT_TRUE(waitUntil(
            held,
            [&] {
                const QPointF now = held->mapToScene(QPointF(0, 0));
                if (now != last || !held->isVisible()) {
                    last = now;
                    still.restart();
                }
                return still.elapsed() >= 200;
            },
            kWaitMs));
        tap(held.get());
    }
};

} // namespace

TEST_F(TripEditorE2E, RouteAddStopCountAndStartTheTrip)
{
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    sim->control(QStringLiteral("presave"), {});
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    QQuickItem *card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (card = e2e::vehicleCardNamed(topItem(), QStringLiteral("无人车06"))) != nullptr; }, kWaitMs));
    tap(card);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ThirdVehicleInfoView")));
    const auto page = topController<app::ThirdVehicleInfoView>();
    ASSERT_TRUE(page.stillThere());
    // The card handed the vehicle over; the page's own data (its stations) comes with the first load.
    ASSERT_TRUE(waitUntil(
        page, [&] { return !page->allStations().isEmpty(); }, kWaitMs));
    EXPECT_FALSE(page->currentPlan().planStart);

    tapSettled(pageItem("routeButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleTaskEditView")));
    const auto editor = topController<app::VehicleTaskEditView>();
    ASSERT_TRUE(editor.stillThere());
    QTest::qWait(500);
    // The quick stop is empty: pick its station, then add a second stop and pick one for it too.
    tapSettled(pageItem("stopName"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TravelStationSelectView")));
    shot(QStringLiteral("trip-editor-stations"));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = pageItem("stationRow")) != nullptr; }, kWaitMs));
    tapSettled(row);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleTaskEditView")));
    ASSERT_TRUE(waitUntil(
        editor, [&] { return editor->travelStations().size() == 1 && editor->travelStations().at(0).id; }, kWaitMs));
    tapSettled(pageItem("addStop"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TravelStationSelectView")));
    QList<QQuickItem *> rows;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            rows = findAllItems(topItem(), QStringLiteral("stationRow"));
            return rows.size() >= 2;
        },
        kWaitMs));
    tapSettled(rows.at(1));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleTaskEditView")));
    ASSERT_TRUE(waitUntil(
        editor, [&] { return editor->travelStations().size() == 2 && editor->travelStations().at(1).id; }, kWaitMs));
    // A count on the first stop.
    typeInto(pageItem("countField"), "3");
    ASSERT_TRUE(waitUntil(
        editor, [&] { return editor->travelStations().at(0).cnt == 3; }, kWaitMs));
    // A receiver for the first stop, from the people notified about its station.
    tapSettled(findAllItems(topItem(), QStringLiteral("receivers")).value(0));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/NotifyUserSelectView")));
    QList<QQuickItem *> people;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            people = findAllItems(topItem(), QStringLiteral("userRow"));
            return !people.isEmpty();
        },
        kWaitMs));
    tapSettled(people.first());
    QTest::qWait(100);
    tapSettled(pageItem("confirmButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/VehicleTaskEditView")));
    ASSERT_TRUE(waitUntil(
        editor, [&] { return !editor->travelStations().at(0).smsUsers.isEmpty(); }, kWaitMs));
    const QString receiverIds = editor->travelStations().at(0).smsUserIds();
    QTest::qWait(300);
    shot(QStringLiteral("trip-editor"));

    tapSettled(pageItem("startButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (button = e2e::pageChild(topItem(), QStringLiteral("confirmButton"))) != nullptr; }, kWaitMs));
    const HeldItem confirm(button);
    QTest::qWait(400);
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ThirdVehicleInfoView")));
    const QJsonObject saved = sim->control(QStringLiteral("saved-plans")).toObject();
    EXPECT_EQ(saved.value("count").toInt(), 1);
    // The body carried the stop's receivers.
    const QJsonArray sentStops =
        saved.value("plans").toArray().last().toObject().value("body").toObject().value("travelStations").toArray();
    ASSERT_FALSE(sentStops.isEmpty());
    EXPECT_EQ(sentStops.first().toObject().value("smsUserIds").toString(), receiverIds);
    // The page reloaded: the trip has started, with its two stops and the shop's return.
    ASSERT_TRUE(waitUntil(
        page, [&] { return page->currentPlan().planStart; }, kWaitMs));
    const std::optional<QList<app::TravelStation>> stops = page->currentPlan().travelStations;
    ASSERT_TRUE(stops.has_value()) << "the started plan came without its stops";
    ASSERT_EQ(stops->size(), 3);
    EXPECT_EQ(stops->at(0).cnt, 3);
    shot(QStringLiteral("trip-started"));
    tap(pageItem("backButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
    sim->control(QStringLiteral("reset"), {});
}
