// The settings page, shop switch and account deletion controllers against a fake API server:
// which rows a user sees, the version row, the log-out and deletion sequences in their order
// (and what a refusal or a lost reply leaves), and the shop switch's tick, search and switch.
#include "settings_fixture.h"

#include "kvstore/container.h"
#include "modules/account_deletion/controllers/account_deletion_controller.h"
#include "modules/setting_page/controllers/setting_page_controller.h"
#include "modules/shop_switch/controllers/shop_switch_controller.h"

#include <QJsonArray>

using namespace settingstest;
using app::AccountDeletionController;
using app::SettingPageController;
using app::ShopSwitchController;

namespace {

/// What the app looked like at each step of a leaving sequence.
class LeavingProbe : public QObject
{
public:
    // Puts three signals into one list, so a test can compare the order of steps across user,
    // navigation and toast. It has to exist before the sequence starts. The connections use `this`
    // as context and end with the probe.
    LeavingProbe(app::UserService *users, app::SocketIoService *socket)
        : m_users(users)
        , m_socket(socket)
    {
        connect(users, &app::UserService::currentUserChanged, this, [this] {
            // Only a change that leaves nobody logged in is recorded; setting another logged-in
            // user adds nothing.
            if (!m_users->isLoggedIn())
                events.append(QStringLiteral("cleared") + socketState());
        });
        connect(&pagekit::Navigator::instance(), &pagekit::Navigator::stackChanged, this, [this] {
            const QString route = pagekit::Navigator::instance().currentRoute();
            // stackChanged may fire more than once while the login page is on top, so "login" is
            // added only the first time.
            if (route == QLatin1String("/LoginView") && !events.contains(QStringLiteral("login")))
                events.append(QStringLiteral("login"));
        });
        connect(&app::OverlayState::instance(), &app::OverlayState::toastChanged, this, [this] {
            events.append(QStringLiteral("toast ") + app::OverlayState::instance().toastText() + socketState());
        });
    }

    // Entries look like "cleared (socket open)", "login" or "toast 操作成功", oldest first.
    QStringList events;

private:
    // The suffix appears only while a socket exists, so an entry for a cleared user or a toast
    // without it shows that the socket was already gone at that step.
    QString socketState() const { return m_socket->currentSocket() ? QStringLiteral(" (socket open)") : QString(); }

    app::UserService *m_users;
    app::SocketIoService *m_socket;
};

// Adds to the shared fixture the socket service from the container and helpers that open a
// controller, answer the confirm dialog and start a socket.
class SettingsControllerTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        // Runs first because the lookup below needs the container that the base fixture prepares.
        SettingsFixture::SetUp();
        socket = pagekit::Container::instance().find<app::SocketIoService>().get();
    }

    // Places a new controller in the container under its type and returns it. Tests that open the
    // same type in a loop remove it at the end of each round, so that the next round reads the new
    // user.
    template <class C>
    std::shared_ptr<C> open()
    {
        return pagekit::Container::instance().put<C>(std::make_unique<C>());
    }

    /// Taps "确认" on the confirm dialog on top, which must say `content`.
    void confirm(const QString &content)
    {
        app::ConfirmDialogState *dialog = topDialog();
        // A failed ASSERT returns from this helper only; the calling test goes on and fails at its
        // next wait.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title(), "提示");
        EXPECT_EQ(dialog->content(), content);
        dialog->confirmTapped();
    }

    // Uses the same token that the fixture's logged-in user carries.
    void openSocket() { socket->startCon(10001, QStringLiteral("t-10001")); }

    app::SocketIoService *socket = nullptr;
};

} // namespace

TEST_F(SettingsControllerTest, RowsFollowTheUsersTypeRestrictionAndShop)
{
    struct Case
    {
        qint64 userType;
        bool limited;
        QString shopName;
        QString shopLabel;
        bool community;
        bool arrange;
    };
    // The community row needs type 4 and no restriction, while the arrange row follows the type
    // alone: a restricted type 4 user loses the first and keeps the second. An empty shop name
    // turns the label into "暂无门店".
    const QList<Case> cases = {
        {4, false, "望京配送站", "当前门店  望京配送站", true, true},
        {4, true, "望京配送站", "当前门店  望京配送站", false, true},
        {7, false, "望京配送站", "当前门店  望京配送站", false, false},
        {7, true, "", "当前门店  暂无门店", false, false},
        {4, false, "", "当前门店  暂无门店", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1 limited %2 shop '%3'")
                         .arg(c.userType)
                         .arg(c.limited)
                         .arg(c.shopName)
                         .toStdString());
        logInAs(c.userType, c.shopName, c.limited);
        auto page = open<SettingPageController>();
        EXPECT_EQ(page->shopLabel(), c.shopLabel);
        EXPECT_EQ(page->showCommunity(), c.community);
        EXPECT_EQ(page->showArrange(), c.arrange);
        pagekit::Container::instance().remove<SettingPageController>();
    }
}

TEST_F(SettingsControllerTest, VersionRowReadsThePackageOnceReady)
{
    logInAs(4, "望京配送站");
    auto page = open<SettingPageController>();
    EXPECT_EQ(page->versionText(), "版本.");
    frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->versionText() == "版本2.3.1.45"; }, kWaitMs));
    // The quiet update server offers nothing: no flag, no offer, and a tap does nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return updateServer.server.requestCount() == 1; }, kWaitMs));
    // The request count only shows that the server was asked. The pause gives the reply time to be
    // handled before the checks that nothing was offered.
    QTest::qWait(50);
    EXPECT_FALSE(page->hasNewVersion());
    EXPECT_FALSE(page->offer().has_value());
    page->openOffer();
    QTest::qWait(50);
    EXPECT_TRUE(device.launched.isEmpty());
}

TEST_F(SettingsControllerTest, LogOutClearsThenDisconnectsThenShowsLoginThenToasts)
{
    logInAs(4, "望京配送站");
    openSocket();
    // A page below gives the sequence something to clear; otherwise the single route and the
    // failing back() at the end would prove little.
    pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    auto page = open<SettingPageController>();
    answer("/user/logout", FakeHttpReply::json(R"({"code":0,"data":{}})"));

    // Cancelling sends nothing.
    page->logout();
    ASSERT_NE(topDialog(), nullptr);
    topDialog()->cancelTapped();
    QTest::qWait(100);
    EXPECT_TRUE(requestsTo("/user/logout").isEmpty());

    // Created after the cancelled attempt, so it records the confirmed log-out alone.
    LeavingProbe probe(userService, socket);
    page->logout();
    confirm("确定要退出登录吗?");
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.events.size() >= 3; }, kWaitMs));
    // The user is cleared while the socket is still open, and the toast has no suffix, so the
    // disconnect falls between these two. The whole list is compared, so an extra or swapped step
    // fails as well.
    EXPECT_EQ(probe.events, (QStringList{"cleared (socket open)", "login", "toast 退出登录"}));
    // Exactly one request in total, since the cancelled dialog sent none.
    EXPECT_EQ(requestsTo("/user/logout").size(), 1);
    EXPECT_EQ(routeNames(), QStringList{"/LoginView"});
    EXPECT_FALSE(pagekit::Navigator::instance().back());
    EXPECT_FALSE(userService->isLoggedIn());
}

// Runs log-out and deletion through both kinds of failure, four rounds in all, and expects login,
// socket and page stack to be untouched after each.
TEST_F(SettingsControllerTest, LogOutAndDeletionKeepTheLoginWhenRefusedOrUnanswered)
{
    struct Case
    {
        const char *name;
        FakeHttpReply reply;
        QString toast;
    };
    const QList<Case> cases = {
        {"refused", FakeHttpReply::json(R"({"code":4009,"msg":"暂时不能操作"})"), "暂时不能操作"},
        {"no reply", FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply), ""},
    };
    for (const Case &c : cases) {
        for (const bool deletion : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deletion ? " deletion" : " log-out"));
            logInAs(4, "望京配送站");
            openSocket();
            pagekit::Navigator::instance().reset();
            pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
            const QString path = deletion ? "/user/delete" : "/user/logout";
            answer(path, c.reply);
            // Requests pile up over the rounds and each path is used twice, so the wait below
            // looks for one more than before, not for a fixed number.
            const qsizetype before = requestsTo(path).size();
            if (deletion) {
                auto page = open<AccountDeletionController>();
                page->deleteAccount();
                confirm("确认要注销账号吗? 注销一段时间内将不能重新注册");
            } else {
                auto page = open<SettingPageController>();
                page->logout();
                confirm("确定要退出登录吗?");
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(path).size() > before; }, kWaitMs));
            // Waited for only after the request has arrived; checked earlier, the overlay might
            // not have been shown yet and the wait would end at once.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !app::OverlayState::instance().loadingVisible(); }, kWaitMs));
            // Leaves time for a wrong clearing, disconnect or page change to show up before the
            // checks.
            QTest::qWait(100);
            EXPECT_TRUE(userService->isLoggedIn());
            EXPECT_NE(socket->currentSocket(), nullptr);
            EXPECT_EQ(routeNames(), QStringList{"/View"});
            // An empty expected text means that the toast is not checked in this case, not that
            // none may appear.
            if (!c.toast.isEmpty()) {
                EXPECT_EQ(toasts.last(), c.toast);
            }
            // Only one of the two was opened in this round; the other call finds nothing to
            // remove.
            pagekit::Container::instance().remove<SettingPageController>();
            pagekit::Container::instance().remove<AccountDeletionController>();
        }
    }
}

TEST_F(SettingsControllerTest, DeletionClearsDisconnectsToastsThenShowsLogin)
{
    logInAs(4, "望京配送站", false, "13800000006");
    openSocket();
    pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    auto page = open<AccountDeletionController>();
    EXPECT_EQ(page->mobile(), "13800000006");
    answer("/user/delete", FakeHttpReply::json(R"({"code":0,"data":{}})"));

    page->deleteAccount();
    topDialog()->cancelTapped();
    QTest::qWait(100);
    EXPECT_TRUE(requestsTo("/user/delete").isEmpty());

    LeavingProbe probe(userService, socket);
    page->deleteAccount();
    confirm("确认要注销账号吗? 注销一段时间内将不能重新注册");
    // Here the login page is the last step, whereas log-out ends with its toast, so this wait is
    // for "login" and not for a number of events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.events.contains("login"); }, kWaitMs));
    // The toast comes without the socket suffix, so the disconnect happened after the clearing and
    // before the toast.
    EXPECT_EQ(probe.events, (QStringList{"cleared (socket open)", "toast 操作成功", "login"}));
    EXPECT_EQ(routeNames(), QStringList{"/LoginView"});
    EXPECT_FALSE(pagekit::Navigator::instance().back());
    // Looks into the store itself: the user has to be gone from there too, or the next start would
    // restore it.
    EXPECT_FALSE(userService->userDataBox()->contains(app::UserService::kUserModelKey));
}

namespace {

// Wraps the list in the success envelope, with code 0 and the shops under data.innerShops.
QByteArray shopsReply(const QJsonArray &shops)
{
    return QJsonDocument(QJsonObject{{"code", 0}, {"data", QJsonObject{{"innerShops", shops}}}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject shop(int id, const QString &name)
{
    return {{"id", id}, {"name", name}};
}

// Keeps the order in which the controller shows the shops. A shop without an id becomes -1, so it
// cannot pass for an expected one.
QList<qint64> shownIds(const ShopSwitchController &c)
{
    QList<qint64> ids;
    for (const app::InnerShopModel &s : c.shownShops())
        ids.append(s.id.value_or(-1));
    return ids;
}

} // namespace

TEST_F(SettingsControllerTest, ShopSwitchTicksByNameAndFiltersInServerOrder)
{
    // Shops 101 and 103 share a name, 104 has no name, and 102 and 105 differ in letter case,
    // which gives the tick and the filter their edge cases.
    answer(
        ShopSwitchController::kShopsPath,
        FakeHttpReply::json(shopsReply({shop(101, "望京配送站"), shop(102, "Jiuxianqiao Hub"), shop(103, "望京配送站"),
                                        QJsonObject{{"id", 104}}, shop(105, "jiuxianqiao east")})));
    struct Case
    {
        QString userShop;
        qint64 ticked;
    };
    // The tick goes to the last shop with the user's shop name, so "望京配送站" gives 103 and not 101.
    // A name not in the list gives 0, and so does an empty one, although 104 has no name either.
    for (const Case &c : {Case{"望京配送站", 103}, Case{"Jiuxianqiao Hub", 102}, Case{"朝阳站", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.userShop.toStdString());
        logInAs(4, c.userShop);
        auto page = open<ShopSwitchController>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->allShops().size() == 5; }, kWaitMs));
        EXPECT_EQ(page->selectedShopId(), c.ticked);
        pagekit::Container::instance().remove<ShopSwitchController>();
    }

    auto page = open<ShopSwitchController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->allShops().size() == 5; }, kWaitMs));
    // Matching ignores letter case and finds parts of a name: "JIUXIANQIAO" finds both 102 and
    // 105. Empty text shows all five, including the nameless 104, and a text without a match shows
    // none.
    const QList<std::pair<QString, QList<qint64>>> filters = {
        {"JIUXIANQIAO", {102, 105}},     {"hub", {102}}, {"望京", {101, 103}}, {"none", {}},
        {"", {101, 102, 103, 104, 105}},
    };
    for (const auto &[text, ids] : filters) {
        page->filterShops(text);
        EXPECT_EQ(shownIds(*page), ids) << text.toStdString();
    }
    // Ticking a shop and then hiding it keeps the tick for the switch.
    page->selectedShop(105);
    page->filterShops("hub");
    EXPECT_EQ(page->selectedShopId(), 105);
    // Of the five shops only 102 contains "hub", so the ticked 105 is not among the rows.
    EXPECT_EQ(page->shopRows().size(), 1);
}

TEST_F(SettingsControllerTest, ShopSwitchFailureChangesNothing)
{
    logInAs(4, "望京配送站");
    openSocket();
    pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    answer(ShopSwitchController::kShopsPath,
           FakeHttpReply::json(shopsReply({shop(101, "望京配送站"), shop(102, "酒仙桥配送站")})));
    answer(ShopSwitchController::kSwitchPath, FakeHttpReply::json(R"({"code":4009,"msg":"您不属于该门店"})"));
    auto page = open<ShopSwitchController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->allShops().size() == 2; }, kWaitMs));
    page->selectedShop(102);
    page->switchToSelected();
    // The toast carries the server's message, so once it is there the refusal has been handled and
    // the checks below are not too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.contains("您不属于该门店"); }, kWaitMs));
    EXPECT_EQ(requestsTo(ShopSwitchController::kSwitchPath).first().form(),
              (QList<QPair<QString, QString>>{{"shopId", "102"}}));
    // After a refusal the old shop name, the open socket and the page all have to remain; the tick
    // on 102 alone must not change the user.
    EXPECT_EQ(userService->currentUser().shopName, "望京配送站");
    EXPECT_NE(socket->currentSocket(), nullptr);
    EXPECT_EQ(routeNames(), QStringList{"/View"});
}

TEST_F(SettingsControllerTest, ShopSwitchRecordsTheShopPersistsTheUserAndRestartsAtSplash)
{
    struct Case
    {
        const char *name;
        qint64 ticked;
        QString sent;
        QString shopName;
        qint64 shopId;
    };
    // With no shop ticked the request still goes out with 0; a shop id the list does not hold
    // leaves the user's shop as it was.
    for (const Case &c :
         {Case{"listed shop", 102, "102", "酒仙桥配送站", 102}, Case{"nothing ticked", 0, "0", "朝阳站", 101}}) {
        SCOPED_TRACE(c.name);
        // "朝阳站" is not in the list, so the page ticks nothing by itself and sends 0. With "望京配送站"
        // it would have ticked 101 on loading, and the second case would not test an empty choice.
        logInAs(4, c.ticked ? "望京配送站" : "朝阳站");
        openSocket();
        pagekit::Navigator::instance().reset();
        pagekit::Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
        // The check below takes the first recorded switch request; without this the second round
        // would see the "102" sent in the first.
        server.clearRequests();
        answer(ShopSwitchController::kShopsPath,
               FakeHttpReply::json(shopsReply({shop(101, "望京配送站"), shop(102, "酒仙桥配送站")})));
        answer(ShopSwitchController::kSwitchPath, FakeHttpReply::json(R"({"code":0,"data":{}})"));
        auto page = open<ShopSwitchController>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->allShops().size() == 2; }, kWaitMs));
        // Zero stands for leaving the list alone, so selectedShop is not called with it.
        if (c.ticked)
            page->selectedShop(c.ticked);
        page->switchToSelected();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().currentRoute() == "/SplashViewView"; },
                                    kWaitMs));
        EXPECT_EQ(requestsTo(ShopSwitchController::kSwitchPath).first().form(),
                  (QList<QPair<QString, QString>>{{"shopId", c.sent}}));
        EXPECT_EQ(routeNames(), QStringList{"/SplashViewView"});
        // A successful switch closes the socket, unlike the refused one above.
        EXPECT_EQ(socket->currentSocket(), nullptr);
        const app::UserModel user = userService->currentUser();
        EXPECT_EQ(user.shopName, c.shopName);
        EXPECT_EQ(user.shopId, c.shopId);
        // The token is still the old one: switching shops changes the shop fields and does not end
        // the login.
        EXPECT_EQ(user.token, "t-10001");
        // Reads the stored copy, because the restart at the splash page is only useful if the new
        // shop was saved and not just changed in memory.
        const QJsonObject stored = userService->userDataBox()->read(app::UserService::kUserModelKey).toObject();
        EXPECT_EQ(stored.value("shopName").toString(), c.shopName);
        // Removes the splash route, which would otherwise satisfy the next round's wait before its
        // switch had happened.
        pagekit::Navigator::instance().reset();
        pagekit::Container::instance().remove<ShopSwitchController>();
    }
}
