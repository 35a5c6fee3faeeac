/*
 * Checks the page shown while an account is in review, above all what its refresh does with the
 * server's reply. A test stores a user where it needs one, scripts the reply, opens the page and
 * calls refresh, which returns once the loading overlay is gone. The results are read from the
 * shared user service and from the navigator's stack. A finished review with a user type restarts
 * the app at the splash page, and two tests follow that restart to the page it ends on.
 */
#include "support/start_fixture.h"

#include "modules/inreview_page/controllers/inreview_page_controller.h"
#include "modules/inreview_page/views/inreview_page_view.h"
#include "routes/app_pages.h"

#include <QJsonDocument>
#include <QJsonObject>

using pagekit::Navigator;

namespace {

class InreviewPageTest : public starttest::StartFixture
{
protected:
    void SetUp() override
    {
        StartFixture::SetUp();
        Navigator::instance().setRoutes(app::AppPages::routes());
    }

    app::InreviewPageController *openPage()
    {
        // Replaces the stack, so a case in a loop starts with this page alone wherever the
        // previous case ended.
        Navigator::instance().offAll(pagekit::builder<app::InreviewPageView>(), {},
                                     pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        frame();
        return pagekit::Container::instance().find<app::InreviewPageController>().get();
    }

    /// Taps "刷新" and waits until the check has ended (the loading overlay is gone again).
    void refresh(app::InreviewPageController *controller)
    {
        // Taken before the call, so requests from earlier cases cannot satisfy the wait below.
        const qsizetype before = server.requestCount();
        controller->refreshStatus();
        // ASSERT macros need a function returning void, and a failure leaves only this helper: the
        // calling test carries on with its own checks.
        ASSERT_TRUE(server.waitForRequests(before + 1, std::chrono::milliseconds(starttest::kWaitMs)));
        ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, starttest::kWaitMs));
        // Runs the event loop a little longer, so that work queued behind the end of the overlay
        // is done before the caller looks at the route.
        QTest::qWait(20);
    }

    // Stores a user of type 2 with the shop "旧店", the values the outcome table expects when a
    // reply changes nothing. The review flag is not set here; a test that needs it raises it
    // separately.
    void logInUnderReview()
    {
        app::UserModel user;
        user.id = 31;
        user.token = QStringLiteral("tok-31");
        user.userType = 2;
        user.shopName = QStringLiteral("旧店");
        userService->setCurrentUser(user);
    }
};

} // namespace

TEST_F(InreviewPageTest, RefreshOutcomes)
{
    struct Case
    {
        const char *name;
        FakeHttpReply reply;
        bool restarts;
        bool flagAfter;
        std::optional<qint64> typeAfter;
        QString shopAfter;
    };
    // With code 0, anything but a true isInReview ends the review: false, null and a missing field
    // alike. The app restarts only if a userType comes too, and shopName replaces the stored name
    // only when it is not null. So {"userType":3,"shopName":null} clears the flag, stores type 3,
    // keeps "旧店" and restarts. While the review goes on, after an error code or without a reply,
    // the stored user and the flag stay as they were, even if the reply carries a userType.
    const Case cases[] = {
        {"still in review", FakeHttpReply::json(R"({"code":0,"data":{"isInReview":true,"userType":7}})"), false, true,
         2, "旧店"},
        {"over without a type", FakeHttpReply::json(R"({"code":0,"data":{"isInReview":false}})"), false, false, 2,
         "旧店"},
        {"over, null type", FakeHttpReply::json(R"({"code":0,"data":{"isInReview":null,"userType":null}})"), false,
         false, 2, "旧店"},
        {"over with type and shop",
         FakeHttpReply::json(R"({"code":0,"data":{"isInReview":false,"userType":7,"shopName":"新店"}})"), true, false,
         7, "新店"},
        {"over, shop null keeps the name", FakeHttpReply::json(R"({"code":0,"data":{"userType":3,"shopName":null}})"),
         true, false, 3, "旧店"},
        {"error status",
         FakeHttpReply::json(R"({"code":1002,"msg":"稍后再试","data":{"isInReview":false,"userType":7}})"), false, true,
         2, "旧店"},
        {"no reply", FakeHttpReply::withAction(FakeHttpReply::Action::reset), false, true, 2, "旧店"},
    };
    FakeHttpReply current;
    // Registered once for the whole loop. The handler captures current by reference, so assigning
    // to it changes the next reply.
    server.route(QStringLiteral("/login/get_review_status"), [&](const FakeHttpRequest &) { return current; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have changed the type, the shop or the flag, so both the user and
        // the flag are set afresh.
        logInUnderReview();
        userService->setInReview(true);
        current = c.reply;
        auto *controller = openPage();
        ASSERT_NE(controller, nullptr);
        refresh(controller);
        EXPECT_EQ(userService->inReview(), c.flagAfter);
        EXPECT_EQ(userService->currentUser().userType, c.typeAfter);
        EXPECT_EQ(userService->currentUser().shopName, c.shopAfter);
        EXPECT_EQ(Navigator::instance().currentRoute(), c.restarts ? "/SplashViewView" : "/InreviewPageView");
        if (c.restarts) {
            // The whole stack was replaced, with the default transition, and the page is gone.
            EXPECT_EQ(routeNames(), QStringList{"/SplashViewView"});
            EXPECT_EQ(Navigator::instance().topRoute()->transition(), pagekit::Route::Transition::Default);
            EXPECT_FALSE(pagekit::Container::instance().isRegistered<app::InreviewPageController>());
        }
    }
}

TEST_F(InreviewPageTest, PostsTheCheckWithTheStoredIdentityAndNoFields)
{
    logInUnderReview();
    server.route("POST", "/login/get_review_status", FakeHttpReply::json(R"({"code":0,"data":{"isInReview":true}})"));
    refresh(openPage());
    // The identity travels in the headers, while the form body stays empty.
    const FakeHttpRequest &request = server.requests().constLast();
    EXPECT_EQ(request.header("uid"), "31");
    EXPECT_EQ(request.header("token"), "tok-31");
    EXPECT_TRUE(request.form().isEmpty());
}

TEST_F(InreviewPageTest, AfterCode1003TheTypeGoesOntoTheEmptyUserAndRoutingLeadsToLogin)
{
    // No user was stored: the check goes out without an identity.
    server.route("POST", "/login/get_review_status",
                 FakeHttpReply::json(R"({"code":0,"data":{"isInReview":false,"userType":2}})"));
    refresh(openPage());
    EXPECT_TRUE(server.requests().constLast().header("uid").isNull());
    EXPECT_TRUE(server.requests().constLast().header("token").isNull());
    // The type is written even though nobody is logged in, which leaves a user with a type but no
    // token.
    EXPECT_EQ(userService->currentUser().userType, 2);
    frame();
    // The splash page needs a token before it looks at the type, so type 2 alone still ends at the
    // login page.
    ASSERT_TRUE(
        QTest::qWaitFor([] { return Navigator::instance().currentRoute() == "/LoginView"; }, starttest::kWaitMs));
}

TEST_F(InreviewPageTest, AFinishedReviewLeadsThroughTheSplashPageToTheHomeOfTheRepliedType)
{
    logInUnderReview(); // logged in as type 2; the reply's type wins
    server.route("POST", "/login/get_review_status",
                 FakeHttpReply::json(R"({"code":0,"data":{"isInReview":false,"userType":7}})"));
    refresh(openPage());
    frame();
    // Type 7 leads to this home; the stored type 2 would have led to "/MainTabView".
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().currentRoute() == "/TenantModeTabView"; },
                                starttest::kWaitMs));
    EXPECT_EQ(routeNames(), QStringList{"/TenantModeTabView"});
}

TEST_F(InreviewPageTest, TheSettingsIconOpensSettingsOverThePage)
{
    auto *controller = openPage();
    controller->openSettings();
    EXPECT_EQ(routeNames(), QStringList({"/InreviewPageView", "/SettingPageView"}));
    // Settings was pushed rather than swapped in, so going back uncovers the review page.
    Navigator::instance().back();
    EXPECT_EQ(Navigator::instance().currentRoute(), "/InreviewPageView");
}
