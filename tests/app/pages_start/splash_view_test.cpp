/*
 * Checks the splash page, which waits for a moment and then replaces the whole stack with the
 * login page or a home chosen from the stored user. The tests store a user first, open the page,
 * and poll the current route until the jump has happened. The jump also updates the global limit
 * flag and starts the socket for a usable user, so the main test resets both before each case.
 * Other tests cover a page removed during its wait and a restart after the user's type changed.
 */
#include "support/start_fixture.h"

#include "modules/home/views/home_view.h"
#include "modules/splash_view/controllers/splash_view_controller.h"
#include "modules/splash_view/views/splash_view_view.h"
#include "routes/app_pages.h"

#include <QQuickItem>

#include <optional>

using pagekit::Navigator;

namespace {

class SplashViewTest : public starttest::StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        Navigator::instance().setRoutes(app::AppPages::routes());
    }

    /// Opens the app's initial route and lets its first frame pass.
    app::SplashViewController *openSplash()
    {
        Navigator::instance().offAllNamed(QStringLiteral("/splash-view"));
        frame();
        return pagekit::Container::instance().find<app::SplashViewController>().get();
    }
};

// Every field is optional so that a case can leave it out. The id comes last with a default of 12,
// so cases that give three values share the uid checked later, and only the case about a missing
// id has to name it.
struct StoredUser
{
    std::optional<qint64> userType;
    std::optional<QString> token;
    std::optional<bool> isLimited;
    std::optional<qint64> id = 12;
};

} // namespace

TEST_F(SplashViewTest, RoutesByTokenAndUserTypeAfterItsWait)
{
    struct Case
    {
        const char *name;
        std::optional<StoredUser> user;
        QString home;
        bool connects;
        std::optional<bool> notLimited; // empty: left as it was
    };
    // A user counts only with both an id and a non-empty token. Type 7 then goes to the tenant
    // home, while type 2 and no type go to the main tabs. The limit flag becomes the opposite of
    // isLimited, and a missing isLimited counts as not limited.
    const Case cases[] = {
        {"nobody stored", std::nullopt, "/LoginView", false, std::nullopt},
        {"vehicle manager, limited", StoredUser{7, "tok-7", true}, "/TenantModeTabView", true, false},
        {"no type, no isLimited", StoredUser{std::nullopt, "tok-1", std::nullopt}, "/MainTabView", true, true},
        {"station master type", StoredUser{2, "tok-2", false}, "/MainTabView", true, true},
        {"type but no token (stored by the review page)", StoredUser{7, std::nullopt, true}, "/LoginView", false,
         std::nullopt},
        // No request could carry such a user: it is nobody.
        {"empty token", StoredUser{2, "", false}, "/LoginView", false, std::nullopt},
        {"token but no id", StoredUser{2, "tok-2", false, std::nullopt}, "/LoginView", false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case relies on empty storage, and later ones must not inherit a user from the
        // case before.
        userService->clearLoginStorage();
        if (c.user) {
            app::UserModel user;
            user.id = c.user->id;
            user.userType = c.user->userType;
            user.token = c.user->token;
            user.isLimited = c.user->isLimited;
            userService->setCurrentUser(user);
        }
        // Without this, a socket left from before could pass for one opened by this case's jump.
        socketService->disconnect();
        // If the case expects true, the flag starts false, and the other way round. Where no
        // change is expected it starts false and must still be false afterwards.
        const bool before = !c.notLimited.value_or(true); // a value the jump must change
        app::setNotLimited(before);

        auto *controller = openSplash();
        ASSERT_NE(controller, nullptr);
        // The wait has only begun: the jump is scheduled, but the route has not moved yet.
        EXPECT_TRUE(controller->isJumpPending());
        EXPECT_EQ(Navigator::instance().currentRoute(), "/splash-view");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return Navigator::instance().currentRoute() == c.home; }, starttest::kWaitMs));
        // The whole stack was replaced: nothing leads back to the splash page.
        EXPECT_EQ(routeNames(), QStringList{c.home});
        EXPECT_EQ(Navigator::instance().topRoute()->transition(), pagekit::Route::Transition::None);
        EXPECT_EQ(app::notLimited(), c.notLimited.value_or(before));
        EXPECT_EQ(socketService->currentSocket() != nullptr, c.connects);
        if (c.connects) {
            // startCon went to the API host with the user's identity.
            // (The home's lists ask for their data too; the socket's request is among them.)
            const auto socketRequest = [&] {
                for (const auto &request : server.requests()) {
                    if (request.path == "/socket.io/")
                        return std::optional(request);
                }
                // Both returns must have the same type for the lambda's return type to be deduced.
                // The expression inside decltype is never evaluated, so an empty request list does
                // no harm.
                return decltype(std::optional(server.requests().constFirst()))();
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return socketRequest().has_value(); }, starttest::kWaitMs));
            EXPECT_EQ(socketRequest()->header("uid"), "12");
            EXPECT_EQ(socketRequest()->header("token"), c.user->token->toUtf8());
        }
        socketService->disconnect();
        // The search above takes the first socket request it finds. Left in the list, the one with
        // "tok-7" would be matched against the next case's "tok-1".
        server.clearRequests();
    }
}

TEST_F(SplashViewTest, ASplashPageRemovedDuringItsWaitDoesNotRouteLater)
{
    auto *controller = openSplash();
    ASSERT_TRUE(controller && controller->isJumpPending());
    // Something else replaces the stack before the wait is over.
    Navigator::instance().offAll(pagekit::builder<app::HomeView>());
    // Outlasts the page's own delay by 300 ms, so a jump that was still armed would have shown up
    // by now.
    QTest::qWait(int(app::SplashViewController::kJumpDelay.count()) + 300);
    EXPECT_EQ(routeNames(), QStringList{"/HomeView"});
}

TEST_F(SplashViewTest, RestartingRoutingRunsANewWaitOnTheCurrentUser)
{
    app::UserModel user;
    user.id = 5;
    user.token = QStringLiteral("t");
    user.userType = 2;
    userService->setCurrentUser(user);
    openSplash();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return Navigator::instance().currentRoute() == "/MainTabView"; }, starttest::kWaitMs));
    // A shop switch changed the user's type and restarts at the splash page.
    userService->setUserType(7);
    // Opened by its builder, the page's route is named after the view class, unlike the
    // "/splash-view" that openSplash goes to.
    Navigator::instance().offAll(pagekit::builder<app::SplashViewView>());
    frame();
    EXPECT_EQ(Navigator::instance().currentRoute(), "/SplashViewView");
    // Type 7 now decides, so the second wait read the user again instead of reusing the first
    // result.
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().currentRoute() == "/TenantModeTabView"; },
                                starttest::kWaitMs));
}

TEST_F(SplashViewTest, HomePlaceholderShowsItsTexts)
{
    Navigator::instance().toNamed(QStringLiteral("/home"));
    auto *item = Navigator::instance().topRoute()->view()->item();
    ASSERT_NE(item, nullptr);
    // findChild matches the objectName given in QML, so renaming it there breaks this lookup.
    EXPECT_EQ(item->findChild<QQuickItem *>("message")->property("text").toString(), "HomeView is working");
    EXPECT_EQ(item->findChild<QQuickItem *>("title")->property("text").toString(), "HomeView");
}
