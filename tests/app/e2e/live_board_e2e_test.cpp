// The live board against the station simulator: opened from the counter tile it pages down and
// switches tabs; opened from the rider tile "配送中" it sends a delivering order back to the
// counter, which the counters and the counter tab then show.
#include "e2e_fixture.h"

#include "data/models/order_status.h"
#include "modules/real_time_orders/controllers/real_time_orders_controller.h"

#include <QJsonArray>

using app::OrderStatus;
using app::RealTimeOrdersController;
using e2e::AppE2E;
using e2e::paramsSentTo;
using e2e::requestsOf;
using pagekit::Navigator;

namespace {

using LiveBoardE2E = AppE2E;

// Returns the ids in list order, read from the board at the moment of the call, so a wait that
// calls this again sees changes. An order without an id stands in the result as -1.
QList<qint64> orderIds(RealTimeOrdersController *board, int code)
{
    QList<qint64> ids;
    for (const app::TaskModel &order : board->ordersOf(code)->orders())
        ids.append(order.id.value_or(-1));
    return ids;
}

} // namespace

// One pass through three openings of the board over the same simulator state. The stages can't be
// swapped: the counters read at the start are the base for the comparison after the order has gone
// back.
TEST_F(LiveBoardE2E, CounterBoardPagesAndSwitchesRiderBoardSendsAnOrderBack)
{
    // With the request log emptied first, the single send-back request expected further down can
    // only be the one made here.
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    // Enough orders at the counter for a second page.
    ASSERT_FALSE(sim->control(QStringLiteral("seed-orders"), {{"status", 0}, {"count", 12}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    // The home page stays under the board and is used again after each return. The QPointer turns
    // null if the page is destroyed.
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));
    // A missing count item reads as an empty string, which equals no number, so a wait on it goes
    // on instead of dereferencing null.
    auto tileCount = [&](OrderStatus status) {
        auto *tile = e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(status)));
        auto *count = e2e::pageChild(tile, QStringLiteral("count"));
        return count ? count->property("text").toString() : QString();
    };
    // Kept until the end: the pending number after the send-back must be this one plus 1.
    const QJsonObject counts = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tileCount(OrderStatus::pending) == QString::number(counts.value("pending").toInt()); }, kWaitMs));

    // "台面订单" opens the board of "待处理订单" on its second tab, first page.
    tap(e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(OrderStatus::pending))));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    // The container is asked again at each opening. The waits capture this variable by reference
    // and so follow it to the new controller.
    auto board = pagekit::Container::instance().find<RealTimeOrdersController>();
    ASSERT_NE(board, nullptr);
    // A page holds 10 orders. With 12 seeded, at least 2 remain for the next page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(0)->count() == 10; }, kWaitMs));
    EXPECT_EQ(board->title(), "待处理订单");
    EXPECT_EQ(e2e::lastParamsSentTo(sim, RealTimeOrdersController::kListPath).value("pageNo").toString(), "0");
    // The board's page, held across the waits: null once it is gone, where the look-ups find nothing.
    QPointer<QQuickItem> page = pageItem("page1");
    ASSERT_TRUE(found(page, QStringLiteral("page1")));
    // The controller having its orders doesn't mean the cards exist yet, so the delegates get a
    // wait of their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findAllItems(page, "card").size() >= 3; }, kWaitMs));
    shot(QStringLiteral("20-board-counter"));

    // Pulling up past the last card asks for page 1 and appends it.
    const HeldItem list(e2e::pageChild(page, QStringLiteral("list")));
    ASSERT_NE(list.get(), nullptr);
    // Called by name because the method belongs to the QML list and not to QQuickItem. The drag
    // must start at the end of the list to pull past the last card.
    QMetaObject::invokeMethod(list.get(), "positionViewAtEnd");
    QTest::qWait(300);
    ASSERT_TRUE(list.stillThere());
    const QPoint bottom = list->mapToScene(QPointF(list->width() / 2, list->height() - 40)).toPoint();
    dragBy(bottom, -300);
    // More than 10, not exactly 12, since the shop may have had counter orders before the seeding.
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(0)->count() > 10; }, kWaitMs))
        << board->ordersOf(0)->count();
    EXPECT_EQ(e2e::lastParamsSentTo(sim, RealTimeOrdersController::kListPath).value("pageNo").toString(), "1");
    EXPECT_EQ(board->pageNo(), 1);
    shot(QStringLiteral("21-board-next-page"));

    // A tap on "配送异常" selects it and loads it from page 0.
    tap(pageItem("tab2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->status() == OrderStatus::abnormal; }, kWaitMs));
    // Every tab asks the same path, so until the new request arrives the last one is still the
    // counter's, with page "1". Waiting for status "5" first keeps the page check from reading
    // that older request.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return e2e::lastParamsSentTo(sim, RealTimeOrdersController::kListPath).value("status").toString() == "5";
        },
        kWaitMs));
    EXPECT_EQ(e2e::lastParamsSentTo(sim, RealTimeOrdersController::kListPath).value("pageNo").toString(), "0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->loadState() == app::LoadState::success; }, kWaitMs));
    for (const app::TaskModel &order : board->ordersOf(5)->orders())
        EXPECT_EQ(order.taskStatus, 5);
    shot(QStringLiteral("22-board-abnormal"));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // "配送中" opens "骑手订单"; "重回台面" on a delivering order, confirmed, sends it back.
    tap(e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(OrderStatus::delivering))));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    board = pagekit::Container::instance().find<RealTimeOrdersController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(2)->count() > 0; }, kWaitMs));
    // This id ties the two halves together: it has to leave list 2 here and turn up in list 0
    // later.
    const qint64 orderId = board->ordersOf(2)->at(0).id.value_or(-1);
    page = pageItem("page1");
    QQuickItem *shown = nullptr;
    // The predicate also stores the button it finds, and runs until the first card has been built.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (shown = findItem(page, "actionButton")) != nullptr; }, kWaitMs));
    const HeldItem button(shown);
    EXPECT_EQ(e2e::textOf(findItem(button.get(), "actionLabel")), "重回台面");
    shot(QStringLiteral("23-board-delivering"));
    ASSERT_TRUE(button.stillThere());
    tap(button.get());
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    shot(QStringLiteral("24-board-send-back-confirm"));
    // The dialog is now the top item, so the button is looked up there and not on the board's
    // page.
    tap(e2e::pageChild(topItem(), QStringLiteral("confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !orderIds(board.get(), 2).contains(orderId); }, kWaitMs));
    EXPECT_EQ(board->title(), "骑手订单");
    EXPECT_EQ(board->status(), OrderStatus::delivering);
    const QJsonArray sent = requestsOf(sim, "/order/re_schedule");
    // Exactly one request: a second would mean the confirmation was sent twice. The assertion also
    // guards the access to element 0 below.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).toObject().value("params").toObject().value("notAutoDispatchTo").toString(), "1");

    // Home: the counters moved; the counter board lists the order.
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    const QJsonObject moved = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    // The exact difference of 1 holds as long as no other order moves in the simulator between the
    // two readings.
    EXPECT_EQ(moved.value("pending").toInt(), counts.value("pending").toInt() + 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tileCount(OrderStatus::pending) == QString::number(moved.value("pending").toInt()); }, kWaitMs));
    // Read without a wait of its own, so this tile has to change with the same update as the
    // pending tile.
    EXPECT_EQ(tileCount(OrderStatus::delivering), QString::number(moved.value("delivering").toInt()));
    tap(e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(OrderStatus::pending))));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    board = pagekit::Container::instance().find<RealTimeOrdersController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(0)->count() == 10; }, kWaitMs));
    // The order may lie beyond the first page, so up to 5 more pages are appended, ending early
    // once it is found. Each round has to lengthen the list; running out of orders before finding
    // this one fails the wait inside.
    for (int pages = 0; !orderIds(board.get(), 0).contains(orderId) && pages < 5; ++pages) {
        const int before = board->ordersOf(0)->count();
        board->fetchData(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(0)->count() > before; }, kWaitMs));
    }
    EXPECT_TRUE(orderIds(board.get(), 0).contains(orderId));
    shot(QStringLiteral("25-board-counter-again"));
}
