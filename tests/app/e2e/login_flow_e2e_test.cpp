// The app against the station simulator, driven through its QML items as a person would:
// splash → login with an SMS code → the home of the account's kind, with the live counters
// arriving over socket.io; log-out returns to the login page. With BOOTVANE_E2E_SHOTS=<folder>
// every step is saved as a PNG for review.
#include "e2e_fixture.h"
#include "gallery.h"
#include "toolkit/system_feedback.h"

using e2e::AppE2E;
using pagekit::Container;
using pagekit::Navigator;

namespace {
using LoginFlowE2E = AppE2E;
} // namespace

TEST_F(LoginFlowE2E, StationMasterAndVehicleManagerLogInSeeTheirHomesAndLogOut)
{
    ASSERT_EQ(Navigator::instance().currentRoute(), "/splash-view");
    shot(QStringLiteral("01-splash"));

    // The station master: live counters arrive over socket.io once logged in.
    logIn("13800000001", QStringLiteral("/MainTabView"));
    shot(QStringLiteral("02-station-master-home"));
    auto sockets = Container::instance().find<app::SocketIoService>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sockets->currentSocket() && sockets->currentSocket()->isConnected(); }, kWaitMs));
    const QJsonObject counts = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    ASSERT_FALSE(counts.isEmpty());
    ASSERT_FALSE(sim->control(QStringLiteral("emit"), {{"shopId", 101}}).isUndefined());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sockets->realTimeCount().toJson() == app::RealTimeCountModel::fromJson(counts).toJson(); },
        kWaitMs));
    EXPECT_GT(*sockets->realTimeCount().pending, 0);
    // One step of the order life cycle moves an order; the home hears of it without asking.
    ASSERT_TRUE(sim->control(QStringLiteral("tick")).isArray());
    const QJsonObject ticked = sim->control(QStringLiteral("counts"), {{"shopId", 101}}).toObject();
    ASSERT_NE(ticked, counts);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sockets->realTimeCount().toJson() == app::RealTimeCountModel::fromJson(ticked).toJson(); },
        kWaitMs));
    logOut();
    shot(QStringLiteral("03-logged-out"));

    // The vehicle manager reaches the vehicle-manager home.
    logIn("13800000002", QStringLiteral("/TenantModeTabView"));
    shot(QStringLiteral("04-vehicle-manager-home"));
    EXPECT_EQ(*Container::instance().find<app::UserService>()->currentUser().userType, 7);
    logOut();
}

TEST_F(LoginFlowE2E, TickSquareGivesTheTapFeedback)
{
    logIn("13800000001", QStringLiteral("/MainTabView"));
    // The gallery's tick-square section as a page of its own on the app's navigator.
    Navigator::instance().to([] {
        return std::make_unique<gallery::GalleryHostView>(QStringList{QStringLiteral("SquareSelectWidget")});
    });
    ASSERT_TRUE(waitForRoute(QStringLiteral("/GalleryHostView")));
    QQuickItem *widget = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *page = Navigator::instance().topRoute()->view()->item();
        widget = page ? findItem(page, QStringLiteral("gallerySquareUnticked")) : nullptr;
        return widget && widget->isVisible() && widget->window() == window();
    }, kWaitMs));
    QQuickItem *square = findItem(widget, QStringLiteral("square"));
    ASSERT_NE(square, nullptr);
    QTest::qWait(400); // the page's entrance
    const int before = toolkit::SystemFeedback::tapCount();
    tap(square);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->property("selected").toBool(); }, kWaitMs));
    EXPECT_EQ(toolkit::SystemFeedback::tapCount(), before + 1);
    shot(QStringLiteral("07-tick-square"));

    ASSERT_TRUE(Navigator::instance().back());
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    logOut();
}
