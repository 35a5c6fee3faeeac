// The vehicle manager's "mine" tab: which rows a user sees, the version row before and after the
// update check (it acts only while a newer version is offered), the questionnaire, and the
// log-out it shares with the settings page.
#include "../settings/settings_fixture.h"

#include "modules/tenant_mine/controllers/tenant_mine_controller.h"

using namespace settingstest;
using app::TenantMineController;

namespace {

// Adds a scripted update server to the settings fixture. A test sets the server's answer with
// offer(), logs a user in and then opens the controller, which works here without its page.
class TenantMineTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The handler reads `offered` when a request comes in, not when the route is registered.
        // One route therefore serves all the cases, and offer() must be called before the
        // controller makes its check.
        updateServer.server.route("/v/auto.korrant.master-2.3.1.45-official-ios",
                                  [this](const FakeHttpRequest &) { return FakeHttpReply::json(offered); });
    }

    void TearDown() override
    {
        // Environment variables belong to the whole process. Clearing this one here also covers a
        // test that stopped at a failed assertion.
        qunsetenv("BOOTVANE_QUESTIONNAIRE_URL");
        SettingsFixture::TearDown();
    }

    // Puts a new controller into the container, where it stays until it is removed. The loops
    // below remove it after each case so that the next one starts from a fresh state.
    std::shared_ptr<TenantMineController> open()
    {
        return pagekit::Container::instance().put<TenantMineController>(std::make_unique<TenantMineController>());
    }

    /// The update server's answer to the bundle-form check of 2.3.1 build 45.
    void offer(const QByteArray &json) { offered = json; }

    // By default no update is on offer, so tests that don't care about the version need no set-up.
    QByteArray offered = R"({"code":0,"data":null})";
};

} // namespace

TEST_F(TenantMineTest, RowsFollowTheUsersTypeAndRestriction)
{
    struct Case
    {
        qint64 type;
        bool limited;
        QString shop;
        bool community;
        bool arrange;
        QString shopLabel;
    };
    // For type 7 both rows stay hidden, restricted or not. For type 4 the restriction takes away
    // the community row but leaves the arrange row. An empty shop name gives the "no shop" wording
    // in place of a blank.
    for (const Case &c : {Case{7, false, "望京配送站", false, false, "当前门店  望京配送站"},
                          Case{7, true, "", false, false, "当前门店  暂无门店"},
                          Case{4, false, "望京配送站", true, true, "当前门店  望京配送站"},
                          Case{4, true, "望京配送站", false, true, "当前门店  望京配送站"}}) {
        SCOPED_TRACE(QStringLiteral("type %1 limited %2").arg(c.type).arg(c.limited).toStdString());
        logInAs(c.type, c.shop, c.limited);
        auto mine = open();
        EXPECT_EQ(mine->showCommunity(), c.community);
        EXPECT_EQ(mine->showArrange(), c.arrange);
        EXPECT_EQ(mine->shopLabel(), c.shopLabel);
        pagekit::Container::instance().remove<TenantMineController>();
    }
}

TEST_F(TenantMineTest, VersionRowActsOnlyWhileANewerVersionIsOffered)
{
    struct Case
    {
        const char *name;
        QByteArray reply;
        bool flag;
        int launches;
    };
    // The flag and the launch are separate results. An equal version gives neither, even with a
    // store address. A newer version raises the flag in each of the last three cases, but tapping
    // the row launches something just when the address is a web address.
    const QList<Case> cases = {
        {"none", R"({"code":0,"data":null})", false, 0},
        {"equal", R"({"code":200,"data":{"version":"2.3.1.45","appStoreUrl":"https://apps.example.com/a"}})", false, 0},
        {"newer", R"({"code":200,"data":{"version":"2.4.0.1","appStoreUrl":"https://apps.example.com/a"}})", true, 1},
        {"newer without store page", R"({"code":200,"data":{"version":"2.4.0.1"}})", true, 0},
        {"newer, unsafe store page",
         R"J({"code":200,"data":{"version":"2.4.0.1","appStoreUrl":"javascript:alert(1)"}})J", true, 0},
    };
    logInAs(7, "望京配送站");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.reply);
        // The wait below looks for exactly one request, so those of the earlier cases must be
        // gone.
        updateServer.server.clearRequests();
        auto mine = open();
        // Checked before the first frame, while the version is still unknown and its parts are
        // blank. After frame() the check may run and these two expectations would no longer hold.
        EXPECT_EQ(mine->versionText(), "版本.");
        EXPECT_FALSE(mine->hasNewVersion());
        frame();
        ASSERT_TRUE(QTest::qWaitFor([&] { return updateServer.server.requestCount() == 1; }, kWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return mine->versionText() == "版本2.3.1.45"; }, kWaitMs));
        // The server counts a request when it arrives, which is before the controller has handled
        // the reply. The pause lets the reply take effect, and for the cases with a false flag
        // there is no change to wait for.
        QTest::qWait(100);
        EXPECT_EQ(mine->hasNewVersion(), c.flag);
        device.launched.clear();
        mine->openOffer();
        // A launch that must not happen can't be waited for, so the test gives it time to show up
        // before counting.
        QTest::qWait(100);
        EXPECT_EQ(device.launched.size(), c.launches);
        pagekit::Container::instance().remove<TenantMineController>();
    }
}

TEST_F(TenantMineTest, QuestionnaireOpensOnlyAWebAddress)
{
    logInAs(7, "望京配送站");
    auto mine = open();
    for (const auto &[url, opened] :
         {std::pair{"https://survey.example.com/q/1", true}, std::pair{"javascript:alert(1)", false},
          std::pair{"file:///etc/passwd", false}}) {
        SCOPED_TRACE(url);
        // The variable is set after the controller was opened, and it changes from case to case.
        // This requires launchUrl() to read it at the time of the call.
        qputenv("BOOTVANE_QUESTIONNAIRE_URL", url);
        device.launched.clear();
        mine->launchUrl();
        QTest::qWait(100);
        EXPECT_EQ(device.launched, opened ? QStringList{QString::fromLatin1(url)} : QStringList{});
    }
}

TEST_F(TenantMineTest, LogOutIsTheSettingsPagesLogOut)
{
    logInAs(7, "望京配送站");
    // Puts an ordinary page on the stack first. The log-out must clear it as well, which the check
    // for /LoginView as the sole route at the end confirms.
    pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    answer("/user/logout", FakeHttpReply::json(R"({"code":0,"data":{}})"));
    auto mine = open();
    mine->logout();
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(topDialog()->content(), "确定要退出登录吗?");
    topDialog()->cancelTapped();
    QTest::qWait(100);
    // Cancelling must send nothing. The second logout() below then opens a new dialog, and this
    // time it is confirmed.
    EXPECT_TRUE(requestsTo("/user/logout").isEmpty());
    mine->logout();
    topDialog()->confirmTapped();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pagekit::Navigator::instance().currentRoute() == "/LoginView"; }, kWaitMs));
    EXPECT_EQ(routeNames(), QStringList{"/LoginView"});
    EXPECT_FALSE(userService->isLoggedIn());
}
