// The vehicle manager's "mine" tab and arrival notifications against the station simulator:
// 车辆通知 lists the simulator's settings, 添加 with a number, a name and two stations saves a new
// setting that the list then shows, whose way is then edited and which is then deleted again,
// 通知记录 pages through the history, and 退出登录 returns to the login page.
#include "e2e_fixture.h"

#include "modules/notify_history/views/notify_history_view.h"
#include "modules/tenant_mine/views/tenant_mine_view.h"
#include "utils/overlay_state.h"

#include <QJsonArray>

using e2e::AppE2E;
using e2e::textsOf;
using pagekit::Container;
using pagekit::Navigator;

namespace {

using NotifyE2E = AppE2E;

} // namespace

TEST_F(NotifyE2E, MineNotificationsAddHistoryAndLogOut)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    // The "mine" tab, as the vehicle-manager home shows it.
    if (Navigator::instance().currentRoute() != QLatin1String("/TenantMineView"))
        Navigator::instance().to(pagekit::builder<app::TenantMineView>());
    QPointer<QQuickItem> mine = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(mine); }, kWaitMs));
    QTest::qWait(400);
    shot(QStringLiteral("notify-mine"));

    tap(e2e::pageChild(mine, QStringLiteral("notifyRow")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/NotifyConfigListView")));
    QPointer<QQuickItem> list = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::pageChild(list, QStringLiteral("card2")) != nullptr; }, kWaitMs));
    EXPECT_TRUE(textsOf(e2e::pageChild(list, QStringLiteral("card0")), QStringLiteral("value"))
                    .contains("望京花园东门、望京西园北门"));
    QTest::qWait(400);
    shot(QStringLiteral("notify-list"));

    // 添加: number, name, two stations, 电话通知, 保存.
    tap(e2e::pageChild(list, QStringLiteral("addAction")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/AddNotifyConfigView")));
    QPointer<QQuickItem> editor = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(editor); }, kWaitMs));
    QTest::qWait(400);
    typeInto(e2e::pageChild(e2e::pageChild(editor, QStringLiteral("phoneField")), QStringLiteral("input")),
             "13600001111");
    QQuickItem *nameInput = e2e::pageChild(e2e::pageChild(editor, QStringLiteral("nameField")),
                                           QStringLiteral("input"));
    ASSERT_TRUE(found(nameInput, QStringLiteral("the name field's input")));
    // Chinese comes from an input method, which the offscreen window has not: the name is committed
    // as one would commit it.
    nameInput->forceActiveFocus();
    nameInput->setProperty("text", QStringLiteral("周五"));
    tap(e2e::pageChild(editor, QStringLiteral("stationsBox")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SelectStationPageView")));
    QPointer<QQuickItem> picker = topItem();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return e2e::pageChild(picker, QStringLiteral("stationRow503")) != nullptr; }, kWaitMs));
    QTest::qWait(400);
    tap(e2e::pageChild(picker, QStringLiteral("stationRow503")));
    tap(e2e::pageChild(picker, QStringLiteral("stationRow501")));
    shot(QStringLiteral("notify-picker"));
    tap(e2e::pageChild(picker, QStringLiteral("confirmButton")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/AddNotifyConfigView")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return e2e::textOf(e2e::pageChild(editor, QStringLiteral("stationsText"))) == "花家地南门、望京花园东门";
        },
        kWaitMs));
    tap(e2e::pageChild(editor, QStringLiteral("way1")));
    shot(QStringLiteral("notify-editor"));
    tap(e2e::pageChild(editor, QStringLiteral("saveButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    QPointer<QQuickItem> confirm = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::isShown(confirm); }, kWaitMs));
    QTest::qWait(400);
    tap(e2e::pageChild(confirm, QStringLiteral("confirmButton")));

    // Back on the list, which shows the new setting as the simulator stored it.
    ASSERT_TRUE(waitForRoute(QStringLiteral("/NotifyConfigListView")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::pageChild(list, QStringLiteral("card3")) != nullptr; }, kWaitMs));
    const QStringList card = textsOf(e2e::pageChild(list, QStringLiteral("card3")), QStringLiteral("value"));
    EXPECT_EQ(card, (QStringList{"13600001111  周五", "花家地南门、望京花园东门", "电话通知"}));
    const QJsonArray stored = sim->control(QStringLiteral("sms-settings"), {{"shopId", 101}}).toArray();
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored.last().toObject().value("notifyType").toInt(), 1);
    QTest::qWait(400);
    shot(QStringLiteral("notify-list-added"));
    const qint64 addedId = stored.last().toObject().value("id").toInteger();

    // Its edit icon opens the editor with the setting; "短信通知", 保存: the card shows the new
    // way and the simulator stores it.
    tap(e2e::pageChild(e2e::pageChild(list, QStringLiteral("card3")), QStringLiteral("editIcon")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/AddNotifyConfigView")));
    editor = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(editor); }, kWaitMs));
    QTest::qWait(400);
    EXPECT_EQ(e2e::textOf(e2e::pageChild(editor, QStringLiteral("stationsText"))), "花家地南门、望京花园东门");
    tap(e2e::pageChild(editor, QStringLiteral("way0")));
    shot(QStringLiteral("notify-editor-edit"));
    tap(e2e::pageChild(editor, QStringLiteral("saveButton")));
    confirm = popupItem("confirmButton");
    ASSERT_NE(confirm, nullptr);
    tap(confirm);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/NotifyConfigListView")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return textsOf(e2e::pageChild(list, QStringLiteral("card3")), QStringLiteral("value"))
                   == QStringList{"13600001111  周五", "花家地南门、望京花园东门", "短信通知"};
        },
        kWaitMs))
        << textsOf(e2e::pageChild(list, QStringLiteral("card3")), QStringLiteral("value")).join('|').toStdString();
    const QJsonObject updated = e2e::lastParamsSentTo(sim, QStringLiteral("/veh_manager_sms/update"));
    EXPECT_EQ(updated.value("id").toInteger(), addedId);
    EXPECT_EQ(updated.value("notifyType").toInt(-1), 0);
    EXPECT_EQ(updated.value("phone").toString(), "13600001111");
    EXPECT_EQ(sim->control(QStringLiteral("sms-settings"), {{"shopId", 101}})
                  .toArray()
                  .last()
                  .toObject()
                  .value("notifyType")
                  .toInt(),
              0);
    QTest::qWait(400);
    shot(QStringLiteral("notify-list-edited"));

    // Its delete icon, "确认删除?": "删除成功", the list is back to three cards, and so is the
    // simulator.
    tap(e2e::pageChild(e2e::pageChild(list, QStringLiteral("card3")), QStringLiteral("deleteIcon")));
    confirm = popupItem("confirmButton");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(e2e::textOf(popupItem("contentText")), "确认删除?");
    tap(confirm);
    ASSERT_TRUE(QTest::qWaitFor([] { return app::OverlayState::instance().toastText() == QStringLiteral("删除成功"); },
                                kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::pageChild(list, QStringLiteral("card3")) == nullptr; }, kWaitMs));
    EXPECT_NE(e2e::pageChild(list, QStringLiteral("card2")), nullptr);
    EXPECT_EQ(e2e::paramsSentTo(sim, QStringLiteral("/veh_manager_sms/del")).size(), 1);
    EXPECT_EQ(e2e::lastParamsSentTo(sim, QStringLiteral("/veh_manager_sms/del")).value("id").toInteger(), addedId);
    EXPECT_EQ(sim->control(QStringLiteral("sms-settings"), {{"shopId", 101}}).toArray().size(), 3);
    shot(QStringLiteral("notify-list-deleted"));

    // 通知记录: the first page, then the next at the end of the list.
    tap(e2e::pageChild(list, QStringLiteral("historyBar")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/NotifyHistoryView")));
    QPointer<QQuickItem> history = topItem();
    const auto controller = topController<app::NotifyHistoryView>();
    ASSERT_TRUE(controller.stillThere());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return e2e::pageChild(history, QStringLiteral("record0")) != nullptr; }, kWaitMs));
    ASSERT_TRUE(waitUntil(
        controller, [&] { return controller->records().size() == 20; }, kWaitMs));
    QTest::qWait(400);
    shot(QStringLiteral("notify-history"));
    ASSERT_TRUE(controller.stillThere());
    controller->getData(false);
    ASSERT_TRUE(waitUntil(
        controller, [&] { return controller->records().size() == 40; }, kWaitMs));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/NotifyConfigListView")));
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantMineView")));

    // 退出登录 through its dialog.
    tap(e2e::pageChild(mine, QStringLiteral("logoutRow")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    confirm = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::isShown(confirm); }, kWaitMs));
    QTest::qWait(400);
    tap(e2e::pageChild(confirm, QStringLiteral("confirmButton")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/LoginView")));
    EXPECT_EQ(Navigator::instance().depth(), 1);
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}
