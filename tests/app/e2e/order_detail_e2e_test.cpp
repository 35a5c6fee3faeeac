// The order detail against the station simulator: opened from a card of the counter board, its
// number copied and the order finished as a self pick-up, which the live counters then show;
// opened from a notification tap that the simulator's push service sends to the phone, and a second
// tap over it opening the next order's detail over the first, which works on; an abnormal
// order from outside the platform cancelled, and an order handed to the outside courier taken back
// to the counter.
#include "e2e_fixture.h"

#include "data/models/order_status.h"
#include "modules/order_detail/controllers/order_detail_controller.h"
#include "modules/order_detail/views/order_detail_view.h"
#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "utils/overlay_state.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>

using app::OrderDetailController;
using app::OrderStatus;
using e2e::AppE2E;
using e2e::requestCount;
using e2e::requestsOf;
using pagekit::Navigator;

namespace {

class OrderDetailE2E : public AppE2E
{
protected:
    /// The controller of the detail on top, for a read with no wait before it; null when the
    /// page on top is no detail.
    static OrderDetailController *topDetail() { return topController<app::OrderDetailView>().get(); }

    /// The action button of the detail labelled `label`, once it is on screen.
    QQuickItem *actionButton(const QString &label) const
    {
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QQuickItem *button : findAllItems(pageItem("actionRow"), "actionButton")) {
                    if (e2e::textOf(findItem(button, "actionLabel")) == label && button->isVisible())
                        found = button;
                }
                return found != nullptr;
            },
            kWaitMs);
        return found;
    }

    QQuickItem *dialogItem(const char *name) const
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
        return e2e::pageChild(topItem(), QString::fromLatin1(name));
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

    /// From the home, the board of `status`; a tap on the card of order `id` (showing `title`)
    /// opens its detail.
    void openDetailFromBoard(QQuickItem *home, OrderStatus status, qint64 id, const QString &title)
    {
        // The tiles are made from the live sections: looked up again after each wait.
        const auto tile = [&] { return e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(status))); };
        ASSERT_NE(tile(), nullptr);
        // A tile below the fold: the home is scrolled up to it first.
        for (int i = 0;
             i < 6 && tile() && tile()->mapToScene(QPointF(0, tile()->height())).y() > window()->height() - 60; ++i) {
            dragBy(QPoint(window()->width() / 2, window()->height() * 2 / 3), -250);
            QTest::qWait(600);
        }
        tap(tile());
        ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
        auto board = pagekit::Container::instance().find<app::RealTimeOrdersController>();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return board->loadState() == app::LoadState::success; }, kWaitMs));
        const auto position = app::orderGroupOf(status);
        ASSERT_TRUE(position.has_value());
        QTest::qWait(400); // the board's pages settle on the tab
        // The board's page is looked up afresh while the wait lets the board rebuild it.
        const QByteArray page = QStringLiteral("page%1").arg(position->index).toLatin1();
        QQuickItem *card = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                return (card = e2e::itemShowing(pageItem(page.constData()), QStringLiteral("card"), title)) != nullptr;
            },
            kWaitMs);
        ASSERT_NE(card, nullptr) << title.toStdString();
        ASSERT_NO_FATAL_FAILURE(tap(findItem(card, QStringLiteral("header"))));
        ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderDetailView")));
        const auto detail = topController<app::OrderDetailView>();
        ASSERT_TRUE(detail.stillThere());
        ASSERT_TRUE(waitUntil(
            detail, [&] { return detail->detail().taskStatus.has_value(); }, kWaitMs));
        EXPECT_EQ(detail->taskModel().id, id);
    }

    /// Taps the action `label` of the detail on top and confirms `question`: "操作完成", the
    /// detail closes onto the board.
    void confirmAction(const QString &label, const QString &question, qint64 id)
    {
        QQuickItem *button = actionButton(label);
        ASSERT_NE(button, nullptr) << label.toStdString();
        tap(button);
        const HeldItem confirm(dialogItem("confirmButton"));
        ASSERT_NE(confirm.get(), nullptr);
        EXPECT_EQ(e2e::textOf(e2e::pageChild(topItem(), QStringLiteral("contentText"))), question);
        shot(QStringLiteral("order-detail-confirm-") + QString::number(id));
        ASSERT_TRUE(confirm.stillThere());
        tap(confirm.get());
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return app::OverlayState::instance().toastText() == QStringLiteral("操作完成"); }, kWaitMs));
        ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    }
};

} // namespace

TEST_F(OrderDetailE2E, BoardCardToDetailCopySelfPickUpThenANotificationOpensADetail)
{
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));
    auto tileCount = [&](OrderStatus status) {
        auto *tile = e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(status)));
        auto *count = e2e::pageChild(tile, QStringLiteral("count"));
        return count ? count->property("text").toString() : QString();
    };
    const QJsonObject counts = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    const int pending = counts.value("pending").toInt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileCount(OrderStatus::pending) == QString::number(pending); }, kWaitMs));

    // The counter board; a tap on the first card opens its detail, loaded from the server.
    tap(e2e::pageChild(home, QStringLiteral("tile_%1").arg(int(OrderStatus::pending))));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    auto board = pagekit::Container::instance().find<app::RealTimeOrdersController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(0)->count() > 0; }, kWaitMs));
    const app::TaskModel order = board->ordersOf(0)->at(0);
    QQuickItem *card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (card = findItem(pageItem("page1"), "card")) != nullptr; }, kWaitMs));
    tap(findItem(card, "header"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderDetailView")));
    auto detail = topController<app::OrderDetailView>();
    ASSERT_TRUE(detail.stillThere());
    ASSERT_TRUE(waitUntil(
        detail, [&] { return detail->detail().taskStatus == 0; }, kWaitMs));
    EXPECT_EQ(detail->taskModel().id, order.id);
    const QJsonArray detailRequests = requestsOf(sim, OrderDetailController::kDetailPath);
    ASSERT_EQ(detailRequests.size(), 1);
    EXPECT_EQ(detailRequests.at(0).toObject().value("params").toObject().value("orderId").toString(),
              QString::number(order.id.value_or(-1)));
    QTest::qWait(300);
    shot(QStringLiteral("order-detail-01-counter-order"));

    // "复制" puts the order number on the clipboard.
    QQuickItem *chip = findItem(pageItem("detailList"), "copyChip");
    ASSERT_NE(chip, nullptr);
    tap(chip);
    ASSERT_TRUE(QTest::qWaitFor([] { return app::OverlayState::instance().toastText() == QStringLiteral("拷贝成功"); },
                                kWaitMs));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), order.serial.value_or(QString()));

    // "自提完成", confirmed: "操作完成", back on the board, one order fewer at the counter.
    QQuickItem *selfPick = actionButton(QStringLiteral("自提完成"));
    ASSERT_NE(selfPick, nullptr);
    tap(selfPick);
    const HeldItem confirm(dialogItem("confirmButton"));
    shot(QStringLiteral("order-detail-02-self-pick-confirm"));
    ASSERT_TRUE(confirm.stillThere());
    tap(confirm.get());
    ASSERT_TRUE(QTest::qWaitFor([] { return app::OverlayState::instance().toastText() == QStringLiteral("操作完成"); },
                                kWaitMs));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    const QJsonArray taken = requestsOf(sim, "/order/self_taken");
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken.at(0).toObject().value("params").toObject(),
              (QJsonObject{{"orderId", QString::number(order.id.value_or(-1))}}));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    EXPECT_EQ(sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject().value("pending").toInt(),
              pending - 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tileCount(OrderStatus::pending) == QString::number(pending - 1); }, kWaitMs))
        << tileCount(OrderStatus::pending).toStdString();
    shot(QStringLiteral("order-detail-03-counters"));

    // A notification opened on the phone: the detail of its first order, fetched once. The
    // simulator's push service sends the tap to the registration id the app reports as "rid".
    constexpr qint64 kAbnormal = 900004;
    const QString rid = requestsOf(sim, "/order/self_taken").at(0).toObject().value("rid").toString();
    ASSERT_FALSE(rid.isEmpty()) << "the app sent no push registration id";
    const QJsonObject pushed = sim->control(QStringLiteral("push"),
                                            {{"kind", "open"},
                                             {"title", "订单异常"},
                                             {"orderIds", QStringLiteral("%1,900005").arg(kAbnormal)},
                                             {"rid", rid}})
                                   .toObject();
    EXPECT_EQ(pushed.value("sentTo").toArray(), QJsonArray{rid});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderDetailView")));
    detail = topController<app::OrderDetailView>();
    ASSERT_TRUE(detail.stillThere());
    EXPECT_EQ(detail->taskModel().id, kAbnormal);
    EXPECT_EQ(detail->detail().taskStatus, 5);
    EXPECT_EQ(requestCount(sim, OrderDetailController::kDetailPath), 2);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return findItem(pageItem("detailList"), "abnormalReport") != nullptr; }, kWaitMs));
    QTest::qWait(500);
    shot(QStringLiteral("order-detail-04-notification"));

    // A second notification while that detail is shown, scrolled to its foot: the new order's
    // detail opens over it. Back from it, the first detail is there again, where it was left,
    // and still works with its own controller.
    constexpr qint64 kSecond = 900005;
    QPointer<QQuickItem> firstList = pageItem("detailList");
    ASSERT_NE(firstList, nullptr);
    const qreal footY = std::max(0.0, firstList->property("contentHeight").toReal() - firstList->height());
    EXPECT_GT(footY, 0) << "the abnormal order's detail fits the screen";
    firstList->setProperty("contentY", footY);
    QTest::qWait(100);
    pagekit::Route *firstRoute = Navigator::instance().topRoute();
    ASSERT_TRUE(detail.stillThere());
    const Held<OrderDetailController> first(detail.get(), QStringLiteral("first detail's OrderDetailController"));
    const int depth = Navigator::instance().depth();
    sim->control(QStringLiteral("push"), {{"kind", "open"}, {"orderIds", QString::number(kSecond)}, {"rid", rid}});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Navigator::instance().depth() == depth + 1 && topDetail() && topDetail() != first.get(); },
        kWaitMs))
        << "the second notification opened no page over the first detail";
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/OrderDetailView"));
    EXPECT_EQ(Navigator::instance().previousRoute(), QStringLiteral("/OrderDetailView"));
    EXPECT_EQ(topDetail()->taskModel().id, kSecond);
    EXPECT_EQ(requestCount(sim, OrderDetailController::kDetailPath), 3);
    EXPECT_TRUE(first.stillThere());
    QTest::qWait(500);
    shot(QStringLiteral("order-detail-04b-second-notification"));
    tap(pageItem("topBar") ? findItem(pageItem("topBar"), "leading") : nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().topRoute() == firstRoute; }, kWaitMs));
    // Neither freed nor closed.
    ASSERT_TRUE(first.stillThere());
    EXPECT_EQ(topDetail(), first.get());
    EXPECT_EQ(first->taskModel().id, kAbnormal);
    QTest::qWait(500); // the second page's exit is over
    ASSERT_FALSE(firstList.isNull());
    EXPECT_EQ(firstList->property("contentY").toReal(), footY) << "the first detail came back scrolled elsewhere";
    firstList->setProperty("contentY", 0);
    QTest::qWait(100);
    QGuiApplication::clipboard()->clear();
    QQuickItem *firstChip = findItem(pageItem("detailList"), "copyChip");
    ASSERT_NE(firstChip, nullptr);
    tap(firstChip);
    ASSERT_TRUE(waitUntil(
        first,
        [&] { return QGuiApplication::clipboard()->text() == first->taskModel().serial.value_or(QStringLiteral("-")); },
        kWaitMs));
    tap(pageItem("topBar") ? findItem(pageItem("topBar"), "leading") : nullptr);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));

    // "配送异常": an abnormal order from outside the platform offers "取消订单"; confirmed, the
    // simulator has it cancelled and the board no longer lists it.
    constexpr qint64 kOutsideAbnormal = 900137;
    ASSERT_NO_FATAL_FAILURE(openDetailFromBoard(home, OrderStatus::abnormal, kOutsideAbnormal, QStringLiteral("#137")));
    detail = topController<app::OrderDetailView>();
    ASSERT_TRUE(detail.stillThere());
    const QString outsideTitle = detail->taskModel().title.value_or(QString());
    const int abnormal = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject().value("abnormal").toInt();
    ASSERT_NO_FATAL_FAILURE(
        confirmAction(QStringLiteral("取消订单"), QStringLiteral("确认取消") + outsideTitle + "?", kOutsideAbnormal));
    EXPECT_EQ(e2e::paramsSentTo(sim, OrderDetailController::kAbnormalCancelPath),
              (QList<QJsonObject>{QJsonObject{{"orderId", QString::number(kOutsideAbnormal)}}}));
    EXPECT_EQ(simStateOf(kOutsideAbnormal), 4);
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tileCount(OrderStatus::abnormal) == QString::number(abnormal - 1); }, kWaitMs))
        << tileCount(OrderStatus::abnormal).toStdString();
    shot(QStringLiteral("order-detail-05-abnormal-cancelled"));

    // "待接单": an order handed to the outside courier offers "取消分配"; confirmed, it is back at
    // the counter, where the board then lists it.
    constexpr qint64 kExternal = 900016;
    ASSERT_NO_FATAL_FAILURE(openDetailFromBoard(home, OrderStatus::third_pending, kExternal, QStringLiteral("#16 ")));
    ASSERT_NO_FATAL_FAILURE(
        confirmAction(QStringLiteral("取消分配"), QStringLiteral("确认取消分配给第三方?"), kExternal));
    EXPECT_EQ(e2e::paramsSentTo(sim, OrderDetailController::kCancelExternalPath),
              (QList<QJsonObject>{QJsonObject{{"orderId", QString::number(kExternal)}}}));
    EXPECT_EQ(simStateOf(kExternal), 0);
    shot(QStringLiteral("order-detail-06-external-cancelled"));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(openDetailFromBoard(home, OrderStatus::pending, kExternal, QStringLiteral("#16 ")));
    ASSERT_NE(topDetail(), nullptr);
    EXPECT_EQ(topDetail()->detail().taskStatus, 0);
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/RealTimeOrdersView")));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
