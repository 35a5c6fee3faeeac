// Dispatch against the station simulator: a counter order handed to a rider with a reason
// leaves "台面订单" and arrives under "待取货" of "骑手订单", from where it is re-dispatched to a
// vehicle; another counter order goes to the outside courier; a butler is picked for a loaded
// vehicle order; the rider reassignment page opens by its route.
#include "e2e_fixture.h"

#include "data/models/order_status.h"
#include "modules/dispatch_order/controllers/dispatch_order_controller.h"
#include "modules/dispatcher_select/controllers/dispatcher_select_controller.h"
#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "modules/select_butler/controllers/select_butler_controller.h"

#include <QJsonArray>

using app::OrderStatus;
using app::RealTimeOrdersController;
using e2e::AppE2E;
using e2e::paramsSentTo;
using pagekit::Navigator;

namespace {

class DispatchE2E : public AppE2E
{
protected:
    /// Opens the board from the home tile of `status` and waits for its first page.
    std::shared_ptr<RealTimeOrdersController> openBoard(QQuickItem *home, OrderStatus status)
    {
        tap(e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(status))));
        EXPECT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
        auto board = pagekit::Container::instance().find<RealTimeOrdersController>();
        EXPECT_NE(board, nullptr);
        if (board) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return board->loadState() == app::LoadState::success; }, kWaitMs));
        }
        return board;
    }

    /// The simulator's state of order `id` (-99 when it has no such order).
    static int simStateOf(qint64 id)
    {
        for (const QJsonValue &order : sim->control(QStringLiteral("orders"), {{"shopId", 101}}).toArray()) {
            if (order.toObject().value("id").toInteger() == id)
                return order.toObject().value("taskStatus").toInt();
        }
        return -99;
    }

    /// Whether the board lists order `id` under state `code`, loading further pages as needed.
    static bool boardHolds(RealTimeOrdersController *board, int code, qint64 id)
    {
        for (int pages = 0; pages < 6; ++pages) {
            for (const app::TaskModel &order : board->ordersOf(code)->orders()) {
                if (order.id == id)
                    return true;
            }
            const int before = board->ordersOf(code)->count();
            board->fetchData(false);
            if (!QTest::qWaitFor([&] { return board->ordersOf(code)->count() > before; }, 3000))
                return false;
        }
        return false;
    }
};

} // namespace

TEST_F(DispatchE2E, ACounterOrderGoesToARiderAndALoadedOrderGetsAButler)
{
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    auto &navigator = Navigator::instance();
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));

    // "台面订单": the first order's "派单" opens the dispatch page.
    auto board = openBoard(home, OrderStatus::pending);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(0)->count() > 0; }, kWaitMs));
    const app::TaskModel order = board->ordersOf(0)->at(0);
    const qint64 orderId = order.id.value_or(-1);
    QQuickItem *button = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (button = findItem(pageItem("page1"), "actionButton")) != nullptr; }, kWaitMs));
    QTest::qWait(400); // the board's pages settle on the tab
    // A reply meanwhile may have rebuilt the card: its button is looked up again.
    button = findItem(pageItem("page1"), "actionButton");
    ASSERT_TRUE(found(button, QStringLiteral("actionButton")));
    EXPECT_EQ(e2e::textOf(findItem(button, "actionLabel")), "派单");
    tap(button);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/DispatchOrderView")));
    auto dispatch = pagekit::Container::instance().find<app::DispatchOrderController>();
    ASSERT_NE(dispatch, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dispatch->riders().isEmpty(); }, kWaitMs));
    EXPECT_EQ(dispatch->order().id, orderId);
    EXPECT_EQ(e2e::lastParamsSentTo(sim, app::DispatchOrderController::kCapacityPath).value("orderId").toString(),
              QString::number(orderId));
    for (const app::RiderModel &rider : dispatch->riders())
        EXPECT_NE(rider.workingState, 0) << rider.id.value_or(-1);
    QTest::qWait(400);
    EXPECT_TRUE(e2e::isHidden(pageItem("backToCounterButton")));
    shot(QStringLiteral("40-dispatch-riders"));

    // The vehicles tab and back: the rider picked first is still picked.
    tap(pageItem("riderRow0"));
    const app::RiderModel rider = dispatch->pickedRider();
    ASSERT_TRUE(rider.id.has_value());
    tap(pageItem("tab1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dispatch->tabIndex() == 1; }, kWaitMs));
    QTest::qWait(400);
    shot(QStringLiteral("41-dispatch-vehicles"));
    tap(pageItem("tab0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dispatch->tabIndex() == 0; }, kWaitMs));
    QTest::qWait(400);
    EXPECT_EQ(dispatch->pickedRider().id, rider.id);
    EXPECT_EQ(e2e::textOf(pageItem("dispatchLabel")), "派单给" + rider.name.value_or(QString()));
    QQuickItem *tick = findItem(pageItem("riderRow0"), "tick");
    ASSERT_TRUE(found(tick, "tick of riderRow0"));
    EXPECT_EQ(tick->property("source").toUrl().fileName(), "checked.png");
    shot(QStringLiteral("41b-dispatch-riders-again"));

    // The reason sheet: a reason and a text, then the confirm dialog.
    tap(pageItem("dispatchButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isBottomSheetOpen(); }, kWaitMs));
    QTest::qWait(400);
    tap(findItem(topItem(), "reason1"));
    typeInto(findItem(topItem(), "reasonField"), " on the way ");
    shot(QStringLiteral("42-dispatch-reason"));
    tap(findItem(topItem(), "confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isDialogOpen(); }, kWaitMs));
    EXPECT_EQ(e2e::textOf(findItem(topItem(), "contentText")),
              "确定要将" + order.title.value_or(QString()) + "派给" + rider.name.value_or(QString()));
    shot(QStringLiteral("43-dispatch-confirm"));
    tap(findItem(topItem(), "confirmButton"));

    // The sheet and the page close; the board reloads without the order.
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    EXPECT_FALSE(navigator.isBottomSheetOpen());
    const QList<QJsonObject> assigned = paramsSentTo(sim, QStringLiteral("/order/assignment"));
    ASSERT_EQ(assigned.size(), 1);
    EXPECT_EQ(assigned.at(0).value("orderId").toString(), QString::number(orderId));
    EXPECT_EQ(assigned.at(0).value("type").toString(), "0");
    EXPECT_EQ(assigned.at(0).value("extraValue").toString(), QString::number(rider.id.value_or(-1)));
    EXPECT_EQ(assigned.at(0).value("reassignmentType").toString(), "1");
    EXPECT_EQ(assigned.at(0).value("reason").toString(), "on the way");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const app::TaskModel &listed : board->ordersOf(0)->orders()) {
                if (listed.id == orderId)
                    return false;
            }
            return board->loadState() == app::LoadState::success;
        },
        kWaitMs));
    shot(QStringLiteral("44-board-after-dispatch"));

    // The next counter order goes to the outside courier: "蜂鸟", confirmed; the board reloads
    // without it and the simulator has it with the courier.
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(0)->count() > 0; }, kWaitMs));
    const app::TaskModel external = board->ordersOf(0)->at(0);
    const qint64 externalId = external.id.value_or(-1);
    ASSERT_NE(externalId, orderId);
    QQuickItem *externalCard = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (externalCard = e2e::itemShowing(pageItem("page1"), QStringLiteral("card"),
                                                    external.title.value_or(QString())))
                   != nullptr;
        },
        kWaitMs));
    tap(findItem(externalCard, "actionButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/DispatchOrderView")));
    dispatch = pagekit::Container::instance().find<app::DispatchOrderController>();
    ASSERT_NE(dispatch, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dispatch->ableExternal() && pageItem("externalChip"); }, kWaitMs));
    EXPECT_EQ(dispatch->order().id, externalId);
    QTest::qWait(400);
    shot(QStringLiteral("44b-dispatch-external"));
    tap(pageItem("externalChip"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isDialogOpen(); }, kWaitMs));
    EXPECT_EQ(e2e::textOf(findItem(topItem(), "contentText")),
              "确定要将" + external.title.value_or(QString()) + "派给蜂鸟?");
    tap(findItem(topItem(), "confirmButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    EXPECT_EQ(paramsSentTo(sim, app::DispatchOrderController::kDispatchPath),
              (QList<QJsonObject>{{{"orderId", QString::number(externalId)}, {"type", "2"}, {"extraValue", "0"}}}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const app::TaskModel &listed : board->ordersOf(0)->orders()) {
                if (listed.id == externalId)
                    return false;
            }
            return board->loadState() == app::LoadState::success;
        },
        kWaitMs));
    EXPECT_EQ(simStateOf(externalId), 20);
    shot(QStringLiteral("44c-board-after-external"));
    navigator.back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // "骑手订单", "待取货": the order is there.
    board = openBoard(home, OrderStatus::taking);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->title(), "骑手订单");
    EXPECT_EQ(board->status(), OrderStatus::taking);
    ASSERT_TRUE(boardHolds(board.get(), 1, orderId));
    shot(QStringLiteral("45-board-rider-taking"));

    // Its "改派" re-dispatches it: the vehicles tab, a vehicle, a reason; the simulator has it
    // waiting for that vehicle and the board no longer lists it under "待取货".
    const auto takingPosition = app::orderGroupOf(OrderStatus::taking);
    ASSERT_TRUE(takingPosition.has_value());
    const auto findTakingCard = [&] {
        return e2e::itemShowing(pageItem(QStringLiteral("page%1").arg(takingPosition->index).toLatin1().constData()),
                                QStringLiteral("card"), order.title.value_or(QString()));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return findTakingCard() != nullptr; }, kWaitMs));
    QTest::qWait(400); // the board's pages settle on the tab
    // A reply meanwhile may have rebuilt the card: it is looked up after the wait.
    QQuickItem *takingCard = findTakingCard();
    ASSERT_TRUE(found(takingCard, QStringLiteral("card of the taken order")));
    EXPECT_EQ(e2e::textOf(findItem(takingCard, "actionLabel")), "改派");
    tap(findItem(takingCard, "actionButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/DispatchOrderView")));
    dispatch = pagekit::Container::instance().find<app::DispatchOrderController>();
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(dispatch->order().id, orderId);
    tap(pageItem("tab1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dispatch->tabIndex() == 1 && !dispatch->vehicles().isEmpty(); }, kWaitMs));
    QTest::qWait(400);
    tap(pageItem("vehicleRow0"));
    const app::VehicleModel vehicle = dispatch->pickedVehicle();
    ASSERT_TRUE(vehicle.id.has_value());
    tap(pageItem("dispatchButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isBottomSheetOpen(); }, kWaitMs));
    QTest::qWait(400);
    tap(findItem(topItem(), "reason2"));
    tap(findItem(topItem(), "confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isDialogOpen(); }, kWaitMs));
    EXPECT_EQ(e2e::textOf(findItem(topItem(), "contentText")),
              "确定要将" + order.title.value_or(QString()) + "派给" + vehicle.name.value_or(QString()));
    shot(QStringLiteral("45b-reassign-confirm"));
    tap(findItem(topItem(), "confirmButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    EXPECT_FALSE(navigator.isBottomSheetOpen());
    const QList<QJsonObject> reassigned = paramsSentTo(sim, QStringLiteral("/order/reassignment"));
    ASSERT_EQ(reassigned.size(), 1);
    EXPECT_EQ(reassigned.at(0).value("orderId").toString(), QString::number(orderId));
    EXPECT_EQ(reassigned.at(0).value("type").toString(), "1");
    EXPECT_EQ(reassigned.at(0).value("extraValue").toString(), QString::number(vehicle.id.value_or(-1)));
    EXPECT_EQ(reassigned.at(0).value("reassignmentType").toString(), "2");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const app::TaskModel &listed : board->ordersOf(1)->orders()) {
                if (listed.id == orderId)
                    return false;
            }
            return board->loadState() == app::LoadState::success;
        },
        kWaitMs));
    EXPECT_EQ(simStateOf(orderId), 10);
    shot(QStringLiteral("45c-board-after-reassign"));
    navigator.back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // "已装车": "改派" on a loaded order opens the butler choice; the picked butler is sent.
    board = openBoard(home, OrderStatus::loaded);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(12)->count() > 0; }, kWaitMs));
    const auto position = app::orderGroupOf(OrderStatus::loaded);
    ASSERT_TRUE(position.has_value());
    const QByteArray pageName = QStringLiteral("page%1").arg(position->index).toLatin1();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return findItem(pageItem(pageName.constData()), "actionButton") != nullptr; }, kWaitMs));
    QTest::qWait(400); // the board's pages settle on the tab
    // A reply meanwhile may have rebuilt the card: its button is looked up after the wait.
    button = findItem(pageItem(pageName.constData()), "actionButton");
    ASSERT_TRUE(found(button, QStringLiteral("actionButton")));
    EXPECT_EQ(e2e::textOf(findItem(button, "actionLabel")), "改派");
    tap(button);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SelectButlerView")));
    auto butlers = pagekit::Container::instance().find<app::SelectButlerController>();
    ASSERT_NE(butlers, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return butlers->people().size() > 1; }, kWaitMs));
    const qint64 loadedId = butlers->order().id.value_or(-1);
    QTest::qWait(400);
    tap(pageItem("personRow1"));
    const qint64 butlerId = butlers->picked().id.value_or(-1);
    const QString butlerName = butlers->picked().name.value_or(QString());
    shot(QStringLiteral("46-select-butler"));
    tap(pageItem("confirmButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    const QList<QJsonObject> butlerSent = paramsSentTo(sim, app::SelectButlerController::kAssignPath);
    ASSERT_EQ(butlerSent.size(), 1);
    EXPECT_EQ(butlerSent.at(0).value("orderId").toString(), QString::number(loadedId));
    EXPECT_EQ(butlerSent.at(0).value("butlerId").toString(), QString::number(butlerId));
    bool found = false;
    for (const QJsonValue &value : sim->control(QStringLiteral("orders"), {{"shopId", 101}, {"full", 1}}).toArray()) {
        if (value.toObject().value("id").toInteger() == loadedId) {
            found = true;
            EXPECT_EQ(value.toObject().value("butlerName").toString(), butlerName);
        }
    }
    EXPECT_TRUE(found);
    navigator.back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // The rider reassignment page, by its route: the riders at work.
    navigator.toNamed(QStringLiteral("/dispatcher-select"), {{"model", QVariant::fromValue(order)}});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/dispatcher-select")));
    auto riders = pagekit::Container::instance().find<app::DispatcherSelectController>();
    ASSERT_NE(riders, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !riders->people().isEmpty(); }, kWaitMs));
    for (const app::RiderModel &listed : riders->people())
        EXPECT_NE(listed.workingState, 0);
    QTest::qWait(400);
    shot(QStringLiteral("47-dispatcher-select"));
    tap(pageItem("leading"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
