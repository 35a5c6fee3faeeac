// The order detail against the station simulator: opened from a card of the counter board, its
// number copied and the order finished as a self pick-up, which the live counters then show;
// and opened from a notification tap that the simulator's push service sends to the phone.
#include "e2e_fixture.h"

#include "data/models/order_status.h"
#include "modules/order_detail/controllers/order_detail_controller.h"
#include "modules/order_detail/views/order_detail_view.h"
#include "modules/real_time_orders/controllers/real_time_orders_controller.h"
#include "widgets/overlay_state.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>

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
    OrderDetailController *topDetail() const
    {
        auto *view = qobject_cast<app::OrderDetailView *>(Navigator::instance().topRoute()->view());
        return view ? view->controller() : nullptr;
    }

    /// The action button of the detail labelled `label`, once it is on screen.
    QQuickItem *actionButton(const QString &label) const
    {
        QQuickItem *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QQuickItem *button : findAllItems(pageItem("actionRow"), "actionButton")) {
                    if (findItem(button, "actionLabel")->property("text").toString() == label && button->isVisible())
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
};

} // namespace

TEST_F(OrderDetailE2E, BoardCardToDetailCopySelfPickUpThenANotificationOpensADetail)
{
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    logIn("13800000001", QStringLiteral("/MainTabView"));
    QQuickItem *home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->isVisible() && home->window() == window(); }, kWaitMs));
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
    OrderDetailController *detail = topDetail();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->detail().taskStatus == 0; }, kWaitMs));
    EXPECT_EQ(detail->taskModel().id, order.id);
    const QJsonArray detailRequests =
        requestsOf(sim, OrderDetailController::kDetailPath);
    ASSERT_EQ(detailRequests.size(), 1);
    EXPECT_EQ(detailRequests.at(0).toObject().value("params").toObject().value("orderId").toString(),
              QString::number(order.id.value_or(-1)));
    QTest::qWait(300);
    shot(QStringLiteral("order-detail-01-counter-order"));

    // "复制" puts the order number on the clipboard.
    QQuickItem *chip = findItem(pageItem("detailList"), "copyChip");
    ASSERT_NE(chip, nullptr);
    tap(chip);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return app::OverlayState::instance().toastText() == QStringLiteral("拷贝成功"); }, kWaitMs));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), order.serial.value_or(QString()));

    // "自提完成", confirmed: "操作完成", back on the board, one order fewer at the counter.
    QQuickItem *selfPick = actionButton(QStringLiteral("自提完成"));
    ASSERT_NE(selfPick, nullptr);
    tap(selfPick);
    QQuickItem *confirm = dialogItem("confirmButton");
    shot(QStringLiteral("order-detail-02-self-pick-confirm"));
    tap(confirm);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return app::OverlayState::instance().toastText() == QStringLiteral("操作完成"); }, kWaitMs));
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
    const QJsonObject pushed = sim->control(QStringLiteral("push"), {{"kind", "open"},
                                                                     {"title", "订单异常"},
                                                                     {"orderIds", QStringLiteral("%1,900005").arg(kAbnormal)},
                                                                     {"rid", rid}})
                                   .toObject();
    EXPECT_EQ(pushed.value("sentTo").toArray(), QJsonArray{rid});
    ASSERT_TRUE(waitForRoute(QStringLiteral("/OrderDetailView")));
    detail = topDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->taskModel().id, kAbnormal);
    EXPECT_EQ(detail->detail().taskStatus, 5);
    EXPECT_EQ(requestCount(sim, OrderDetailController::kDetailPath), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(pageItem("detailList"), "abnormalReport") != nullptr; }, kWaitMs));
    QTest::qWait(500);
    shot(QStringLiteral("order-detail-04-notification"));
    tap(pageItem("topBar") ? findItem(pageItem("topBar"), "leading") : nullptr);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
}
