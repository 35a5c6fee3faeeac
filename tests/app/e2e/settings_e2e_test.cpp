// The settings road against the station simulator: the home shows the update dialog the update
// server offers, the settings page shows the version row with "有新版本", the shop switch moves
// the station master to shop 102 and the app restarts into that shop's lists, and the log-out
// from the settings page returns to the login page; another station master deletes the account
// from the settings page and is back on the login page, the account gone from the simulator.
#include "e2e_fixture.h"

#include "utils/common_util.h"
#include "utils/overlay_state.h"

#include <QJsonArray>

using e2e::AppE2E;
using e2e::textsOf;
using pagekit::Container;
using pagekit::Navigator;

namespace {

class SettingsE2E : public AppE2E
{
protected:
    /// From the home on top: its riders tab, that tab's settings icon, and the settings page once
    /// it is on screen (null, with a failure, when it does not come).
    QQuickItem *openSettingsFromTheHome()
    {
        QPointer<QQuickItem> home = topItem();
        EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));
        tap(e2e::pageChild(home, QStringLiteral("tabItem1")));
        const QPointer<QQuickItem> riders = e2e::pageChild(home, QStringLiteral("tabPage1"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return e2e::pageChild(riders, QStringLiteral("settingsButton")) != nullptr; },
                                    kWaitMs));
        QTest::qWait(400);
        tap(e2e::pageChild(riders, QStringLiteral("settingsButton")));
        if (!waitForRoute(QStringLiteral("/SettingPageView"))) {
            ADD_FAILURE() << "the settings page did not open";
            return nullptr;
        }
        QPointer<QQuickItem> settings = topItem();
        EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(settings); }, kWaitMs));
        QTest::qWait(400);
        return settings;
    }

    /// 退出登录 on the settings page `settings`, confirmed; `login` is the login page once it is
    /// on screen.
    void logOutFrom(QQuickItem *settings, QPointer<QQuickItem> &login)
    {
        tap(e2e::pageChild(settings, QStringLiteral("logoutButton")));
        QQuickItem *confirm = popupItem("confirmButton");
        ASSERT_NE(confirm, nullptr);
        tap(confirm);
        ASSERT_TRUE(waitForRoute(QStringLiteral("/LoginView")));
        login = topItem();
        ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(login); }, kWaitMs));
    }
};

} // namespace

TEST_F(SettingsE2E, SettingsShopSwitchAndLogOut)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    ASSERT_FALSE(sim->control(QStringLiteral("app-version"), {{"status", 200},
                                                              {"version", "9.0.0.1"},
                                                              {"forceUpdate", 1},
                                                              {"description", "新版本说明"},
                                                              {"appStoreUrl", "https://apps.example.com/torvi"}})
                     .isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));

    // The home's update check offers 9.0.0.1 in the dialog; its close control takes it away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    QPointer<QQuickItem> dialog = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(dialog); }, kWaitMs));
    EXPECT_EQ(e2e::textOf(e2e::pageChild(dialog, QStringLiteral("titleText"))), "是否升级到9.0.0.1版本？");
    shot(QStringLiteral("settings-update-dialog"));
    tap(e2e::pageChild(dialog, QStringLiteral("closeControl")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Navigator::instance().isDialogOpen(); }, kWaitMs));

    // Riders tab → its settings icon → the settings page with the offer.
    QPointer<QQuickItem> home = topItem();
    tap(e2e::pageChild(home, QStringLiteral("tabItem1")));
    // The riders tab's page and the version row, held across the waits: null once they are gone,
    // where the look-ups find nothing.
    QPointer<QQuickItem> riders = e2e::pageChild(home, QStringLiteral("tabPage1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf(riders, QStringLiteral("name")).contains("吴骑手"); }, kWaitMs));
    tap(e2e::pageChild(riders, QStringLiteral("settingsButton")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SettingPageView")));
    QPointer<QQuickItem> settings = topItem();
    const QPointer<QQuickItem> versionRow = e2e::pageChild(settings, QStringLiteral("versionRow"));
    ASSERT_TRUE(found(versionRow, QStringLiteral("versionRow")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return e2e::textOf(e2e::pageChild(versionRow, QStringLiteral("rowNote"))) == "有新版本"; }, kWaitMs));
    EXPECT_EQ(e2e::pageChild(e2e::pageChild(settings, QStringLiteral("shopRow")), QStringLiteral("rowText"))
                  ->property("text")
                  .toString(),
              "当前门店  望京配送站");
    shot(QStringLiteral("settings-page"));

    // The shop switch: shop 101 ticked; tick 102 and switch.
    tap(e2e::pageChild(settings, QStringLiteral("shopRow")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ShopSwitchView")));
    QPointer<QQuickItem> shops = topItem();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return e2e::pageChild(shops, QStringLiteral("shopRow_102")) != nullptr; }, kWaitMs));
    QTest::qWait(400); // the page's entrance
    tap(e2e::pageChild(shops, QStringLiteral("shopRow_102")));
    shot(QStringLiteral("settings-shop-switch"));
    ASSERT_FALSE(sim->control(QStringLiteral("app-version"), {}).isUndefined()); // no dialog after the restart
    tap(e2e::pageChild(shops, QStringLiteral("switchAction")));

    // The app restarts at the splash page and opens the home of shop 102.
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SplashViewView")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    EXPECT_EQ(Navigator::instance().depth(), 1);
    EXPECT_EQ(Container::instance().find<app::UserService>()->currentUser().shopName, "酒仙桥配送站");
    home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));
    tap(e2e::pageChild(home, QStringLiteral("tabItem1")));
    riders = e2e::pageChild(home, QStringLiteral("tabPage1"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return textsOf(riders, QStringLiteral("name")) == QStringList{"刘骑手"}; }, kWaitMs))
        << textsOf(riders, QStringLiteral("name")).join(',').toStdString();
    EXPECT_TRUE(textsOf(riders, QStringLiteral("shopName")).contains("酒仙桥配送站"));
    shot(QStringLiteral("settings-home-shop-102"));

    // Settings again, then the log-out bar and its dialog.
    tap(e2e::pageChild(riders, QStringLiteral("settingsButton")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/SettingPageView")));
    settings = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(settings); }, kWaitMs));
    QTest::qWait(400);
    tap(e2e::pageChild(settings, QStringLiteral("logoutButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::instance().isDialogOpen(); }, kWaitMs));
    QPointer<QQuickItem> confirm = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e2e::isShown(confirm); }, kWaitMs));
    QTest::qWait(400);
    shot(QStringLiteral("settings-logout-confirm"));
    tap(e2e::pageChild(confirm, QStringLiteral("confirmButton")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/LoginView")));
    EXPECT_EQ(Navigator::instance().depth(), 1);
    EXPECT_FALSE(Container::instance().find<app::UserService>()->isLoggedIn());

    // 注销账号: 周站长's settings, "申请注销", confirmed; "操作成功" on the login page, and the
    // simulator has neither the account nor a session of it.
    ASSERT_NO_FATAL_FAILURE(logIn("13800000006", QStringLiteral("/MainTabView")));
    settings = openSettingsFromTheHome();
    ASSERT_TRUE(found(settings, QStringLiteral("settings page")));
    tap(e2e::pageChild(settings, QStringLiteral("deleteRow")));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/AccountDeletionView")));
    QPointer<QQuickItem> deletion = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(deletion); }, kWaitMs));
    EXPECT_EQ(e2e::textOf(e2e::pageChild(deletion, QStringLiteral("mobileText"))), "13800000006");
    QTest::qWait(400);
    shot(QStringLiteral("settings-account-deletion"));
    tap(e2e::pageChild(deletion, QStringLiteral("deleteButton")));
    confirm = popupItem("confirmButton");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(e2e::textOf(popupItem("contentText")), "确认要注销账号吗? 注销一段时间内将不能重新注册");
    tap(confirm);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/LoginView")));
    ASSERT_TRUE(QTest::qWaitFor([] { return app::OverlayState::instance().toastText() == QStringLiteral("操作成功"); },
                                kWaitMs));
    EXPECT_EQ(Navigator::instance().depth(), 1);
    EXPECT_FALSE(Container::instance().find<app::UserService>()->isLoggedIn());
    EXPECT_EQ(e2e::requestCount(sim, QStringLiteral("/user/delete")), 1);
    EXPECT_TRUE(
        sim->control(QStringLiteral("review"), {{"mobile", "13800000006"}, {"reviewState", "approved"}}).isUndefined())
        << "the account is still there";
    for (const QJsonValue &session : sim->control(QStringLiteral("sessions")).toObject().value("sessions").toArray())
        EXPECT_NE(session.toObject().value("uid").toInteger(), 10006);
    shot(QStringLiteral("settings-account-deleted"));
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
}

// A log-out ends the login once: a request of the page left behind that the server answers 1001
// after "/user/logout" went through shows nothing and rebuilds nothing, so the login page keeps
// what the next user is typing.
TEST_F(SettingsE2E, ARequestAnsweredExpiredAfterTheLogOutLeavesTheLoginPageAsItIs)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> settings = openSettingsFromTheHome();
    ASSERT_TRUE(found(settings, QStringLiteral("settings page")));

    // A request of the session is on its way; the server answers it 1001 once the log-out is
    // through (a reply held 2.5 s).
    const QString path = QStringLiteral("/shop/vehicle/travel_plan");
    ASSERT_FALSE(
        sim->control(QStringLiteral("fail"), {{"path", path}, {"code", 1001}, {"msg", "登录已失效,请重新登录"}})
            .isUndefined());
    ASSERT_FALSE(sim->control(QStringLiteral("delay"), {{"path", path}, {"ms", 2500}, {"times", 1}}).isUndefined());
    std::optional<int> status;
    app::HttpUtil::create()->post(
        path, QVariantMap{{"vehicleId", 301}}, app::HttpUtil::kNoPage,
        [&](const app::HttpUtil::Reply &reply) { status = reply ? reply->value("status").toInt() : -1; });
    QStringList toasts;
    const QMetaObject::Connection recording = QObject::connect(
        &app::OverlayState::instance(), &app::OverlayState::toastChanged,
        [&] { toasts.append(app::OverlayState::instance().toastText()); });
    int loginPages = 0;
    const QMetaObject::Connection counting = QObject::connect(
        &Navigator::instance(), &Navigator::routePushed,
        [&](pagekit::Route *route, bool) { loginPages += route->name() == QLatin1String("/LoginView") ? 1 : 0; });

    QPointer<QQuickItem> login;
    ASSERT_NO_FATAL_FAILURE(logOutFrom(settings, login));
    ASSERT_FALSE(status.has_value()) << "the held reply came before the log-out was through";
    ASSERT_NO_FATAL_FAILURE(typeInto(e2e::pageChild(login, QStringLiteral("phoneField")), "138000"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, kWaitMs));
    ASSERT_NO_FATAL_FAILURE(typeInto(e2e::pageChild(login, QStringLiteral("phoneField")), "00001"));
    QTest::qWait(300); // a second log-out would have rebuilt the page by now
    QObject::disconnect(recording);
    QObject::disconnect(counting);
    EXPECT_EQ(status, 1001);
    EXPECT_EQ(loginPages, 1);
    EXPECT_TRUE(onScreen(login)) << "the login page was rebuilt";
    EXPECT_EQ(Navigator::instance().depth(), 1);
    EXPECT_EQ(e2e::textOf(e2e::pageChild(login, QStringLiteral("phoneField"))), "138 0000 0001");
    EXPECT_EQ(toasts, QStringList{"退出登录"});
    shot(QStringLiteral("settings-logout-then-expired-reply"));
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
}

// What the ended login still has in flight leaves the login page to the next user: a request the
// server holds past the client's time-out and one it refuses with its message come back after the
// log-out to no toast, and the overlay one of them showed goes with the log-out. The login page's
// own request shows its overlay until it ends, whatever the ended login's requests do meanwhile,
// and its refusal as a toast.
TEST_F(SettingsE2E, TheEndedLoginsRequestsShowNothingOnTheLoginPage)
{
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> settings = openSettingsFromTheHome();
    ASSERT_TRUE(found(settings, QStringLiteral("settings page")));

    // Two requests of the session, both held by the server until the test lets them go: one
    // past the client's receive time-out, which ends it after the log-out, and one it refuses with
    // its message once the login page's own request runs.
    const QString slow = QStringLiteral("/shop/vehicle/travel_plan");
    const QString refused = QStringLiteral("/task/search");
    const auto heldAt = [](const QString &path) {
        return int(sim->control(QStringLiteral("held"), {{"path", path}}).toArray().size());
    };
    ASSERT_FALSE(sim->control(QStringLiteral("hold"), {{"path", slow}, {"times", 1}}).isUndefined());
    ASSERT_FALSE(
        sim->control(QStringLiteral("fail"), {{"path", refused}, {"code", 500}, {"msg", "服务器繁忙"}}).isUndefined());
    ASSERT_FALSE(sim->control(QStringLiteral("hold"), {{"path", refused}, {"times", 1}}).isUndefined());
    // Their receive time-out, shorter than the app's, still ends the held one well after the
    // log-out; the login page's request gets the app's own, so it outlasts this one.
    app::HttpUtil::setTimingForTesting({app::HttpTiming{}.connectTimeout, std::chrono::milliseconds(8000)});
    std::optional<bool> slowAnswered;
    std::optional<int> refusedStatus;
    app::HttpUtil::create()->post(slow, QVariantMap{{"vehicleId", 301}}, app::HttpUtil::kNoPage,
                                  [&](const app::HttpUtil::Reply &reply) { slowAnswered = reply.has_value(); },
                                  {.useLoading = true});
    app::HttpUtil::create()->post(
        refused, QVariantMap{{"s", "9000"}}, app::HttpUtil::kNoPage,
        [&](const app::HttpUtil::Reply &reply) { refusedStatus = reply ? reply->value("status").toInt() : -1; });
    app::HttpUtil::setTimingForTesting({});
    ASSERT_TRUE(app::CommonUtil::isLoadingShowing());
    // Both reach the server while their login is live.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldAt(slow) == 1 && heldAt(refused) == 1; }, kWaitMs));
    // A toast of the text already there would not be noticed: start from a text nobody shows.
    app::CommonUtil::showToast(QStringLiteral("-"));
    QStringList toasts;
    const QMetaObject::Connection recording = QObject::connect(
        &app::OverlayState::instance(), &app::OverlayState::toastChanged,
        [&] { toasts.append(app::OverlayState::instance().toastText()); });

    QPointer<QQuickItem> login;
    ASSERT_NO_FATAL_FAILURE(logOutFrom(settings, login));
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing()) << "the ended login's overlay covers the login page";

    // The login page's own request for a code, held until both have come back.
    const QString codePath = QStringLiteral("/login/get_verify_code_with_phone");
    ASSERT_FALSE(
        sim->control(QStringLiteral("fail"), {{"path", codePath}, {"code", 1}, {"msg", "发送过于频繁"}}).isUndefined());
    ASSERT_FALSE(sim->control(QStringLiteral("hold"), {{"path", codePath}, {"times", 1}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(typeInto(e2e::pageChild(login, QStringLiteral("phoneField")), "13800000001"));
    ASSERT_FALSE(slowAnswered.has_value() || refusedStatus.has_value())
        << "the ended login's requests came back before the login page's request began";
    ASSERT_NO_FATAL_FAILURE(tap(e2e::pageChild(login, QStringLiteral("codeButton"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldAt(codePath) == 1; }, kWaitMs));

    // While it runs, the refusal comes back, and the held one ends with the client's time-out.
    const QJsonObject let = sim->control(QStringLiteral("release"), {{"path", refused}}).toObject();
    ASSERT_EQ(let.value("released").toArray().size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slowAnswered.has_value() && refusedStatus.has_value(); }, kWaitMs));
    EXPECT_EQ(slowAnswered, false) << "the held request ends with the client's time-out";
    EXPECT_EQ(refusedStatus, 500);
    EXPECT_TRUE(app::CommonUtil::isLoadingShowing()) << "the login page's request still runs";
    ASSERT_EQ(heldAt(codePath), 1) << "the login page's request ended before the test let it";
    ASSERT_FALSE(sim->control(QStringLiteral("release"), {{"path", codePath}}).isUndefined());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() >= 2; }, kWaitMs));
    QObject::disconnect(recording);
    EXPECT_EQ(toasts, (QStringList{"退出登录", "发送过于频繁"}));
    EXPECT_TRUE(onScreen(login));
    shot(QStringLiteral("settings-logout-then-ended-requests"));
    ASSERT_FALSE(sim->control(QStringLiteral("reset")).isUndefined());
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
}
