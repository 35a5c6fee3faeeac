// The login flow against the fake API server: routing by the reply, the stored user, the live
// counter connection, the review case, failures that keep the page, and the host rules of the
// two requests.
#include "login_fixture.h"

#include "widgets/confirm_dialog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

using namespace logintest;
using app::LoginController;

namespace {

using LoginFlowTest = LoginFixture;

// Plays whole logins and code requests through the controller of a freshly opened page, then
// checks the route, the stored user, the counter socket, the toasts and the requests the server
// recorded. A test sets codeReply or loginReply on the process-wide Api before it acts, and the
// fixture clears both between tests. loginSuccess wraps a user in the status 0 envelope, under
// data.userInfo. Replies come through the event loop, so a check on their effects has to follow a
// wait. The consent row must be ticked before loginBtnClick, or a dialog opens instead of a
// request.
FakeHttpReply loginSuccess(const QVariantMap &userInfo)
{
    const QVariantMap body{{"code", 0}, {"msg", "ok"}, {"data", QVariantMap{{"userInfo", userInfo}}}};
    return FakeHttpReply::json(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
}

QString currentRoute()
{
    return pagekit::Navigator::instance().currentRoute();
}

} // namespace

// Each row logs in on a new page. Type 7 leads to the tenant home, type 2 or no type to the main
// one, and isInReview overrides the type. The expected notLimited is the opposite of isLimited,
// and true when that field is absent.
TEST_F(LoginFlowTest, SuccessStoresTheUserStartsTheConnectionAndOpensTheHomeOfItsKind)
{
    const struct
    {
        const char *name;
        QVariantMap userInfo;
        const char *route;
        bool notLimited;
    } cases[] = {
        {"vehicle manager", {{"id", 21}, {"token", "tok-21"}, {"userType", 7}}, "/TenantModeTabView", true},
        {"station master",
         {{"id", 22}, {"token", "tok-22"}, {"userType", 2}, {"isLimited", true}},
         "/MainTabView",
         false},
        {"type absent", {{"id", 23}, {"token", "tok-23"}, {"isLimited", false}}, "/MainTabView", true},
        {"in review wins over type 7",
         {{"id", 24}, {"token", "tok-24"}, {"userType", 7}, {"isInReview", true}},
         "/InreviewPageView",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up on the shared server, so the list is emptied for the check below that
        // this row sent exactly one login.
        Api::instance().server.clearRequests();
        Api::instance().loginReply = [&](const FakeHttpRequest &) { return loginSuccess(c.userInfo); };
        // The flag starts as the opposite of what the row expects, so the later check can pass
        // only if the login itself wrote it.
        app::setNotLimited(!c.notLimited);
        LoginController *controller = openLoginPage();
        ASSERT_NE(controller, nullptr);
        fillForm(controller);
        // This toggles rather than sets, so it is called once per page; a new page starts
        // unticked.
        controller->toggleAgreed();
        controller->loginBtnClick();

        ASSERT_TRUE(QTest::qWaitFor([&] { return currentRoute() == QLatin1String(c.route); }, kWaitMs));
        EXPECT_EQ(pagekit::Navigator::instance().depth(), 1) << "the whole stack is replaced";
        EXPECT_EQ(pagekit::Navigator::instance().topRoute()->transition(), pagekit::Route::Transition::None);
        const app::UserModel user = userService->currentUser();
        EXPECT_EQ(user.id, c.userInfo.value("id").toLongLong());
        EXPECT_EQ(user.token, c.userInfo.value("token").toString());
        ASSERT_NE(socketService->currentSocket(), nullptr) << "startCon ran";
        EXPECT_EQ(app::notLimited(), c.notLimited);
        EXPECT_FALSE(userService->inReview()) << "the in-review flag is not written by the login";

        const auto logins = requestsTo(LoginController::kLoginPath);
        ASSERT_EQ(logins.size(), 1);
        // The field holds the number as "138 0013 8000", but the request carries the eleven digits
        // without spaces.
        EXPECT_EQ(formValue(logins.first(), "mobile"), "13800138000");
        EXPECT_EQ(formValue(logins.first(), "code"), "1234");
    }
}

// Code 1003 is not a success, yet it changes the page: the user lands on the review page with
// nothing stored and no socket opened.
TEST_F(LoginFlowTest, Code1003OpensTheReviewPageWithoutStoringAUser)
{
    Api::instance().loginReply = [](const FakeHttpRequest &) {
        return FakeHttpReply::json(R"({"code":1003,"msg":"账号审核中"})");
    };
    LoginController *controller = openLoginPage();
    fillForm(controller);
    controller->toggleAgreed();
    controller->loginBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([] { return currentRoute() == QLatin1String("/InreviewPageView"); }, kWaitMs));
    EXPECT_EQ(pagekit::Navigator::instance().depth(), 1);
    EXPECT_FALSE(userService->currentUser().token.has_value());
    EXPECT_EQ(socketService->currentSocket(), nullptr);
    EXPECT_EQ(toasts, QStringList{"账号审核中"}) << "only the client's toast of the server's message";
    // Unlike the failures that keep the login page, this outcome empties both inputs.
    EXPECT_EQ(controller->phoneNum(), "");
    EXPECT_EQ(controller->code(), "");
}

// The rows work inwards through the reply: first data, then userInfo, then the token and the id,
// which may be missing, null, empty or of the wrong type. Both user types appear, so neither home
// may open on a half-filled user.
TEST_F(LoginFlowTest, ASuccessWithoutAUserIdAndTokenIsAFailedLogin)
{
    // Status 0, yet nobody to log in: storing it would open the home as nobody, whose every
    // request then comes back "login expired".
    const struct
    {
        const char *name;
        const char *body;
    } cases[] = {
        {"data empty", R"({"code":0,"msg":"ok","data":{}})"},
        {"data null", R"({"code":0,"msg":"ok","data":null})"},
        {"no data", R"({"code":0,"msg":"ok"})"},
        {"userInfo null", R"({"code":0,"data":{"userInfo":null}})"},
        {"userInfo not an object", R"({"code":0,"data":{"userInfo":"u-21"}})"},
        {"userInfo empty", R"({"code":0,"data":{"userInfo":{}}})"},
        {"token missing", R"({"code":0,"data":{"userInfo":{"id":21,"userType":2}}})"},
        {"token null", R"({"code":0,"data":{"userInfo":{"id":21,"token":null,"userType":7}}})"},
        {"token empty", R"({"code":0,"data":{"userInfo":{"id":21,"token":"","userType":2}}})"},
        {"id missing", R"({"code":0,"data":{"userInfo":{"token":"tok-21","userType":7}}})"},
        {"id not a number", R"({"code":0,"data":{"userInfo":{"id":"x","token":"tok-21","userType":2}}})"},
    };
    // The fixture's temporary directory holds the saved user data, so reading this file shows what
    // would survive a restart, beyond what the service keeps in memory.
    QFile store(QDir(storage.path()).filePath("user_data.json"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Api::instance().server.clearRequests();
        // The row is captured by reference, so the responder has to be set anew in each pass.
        Api::instance().loginReply = [&](const FakeHttpRequest &) { return FakeHttpReply::json(c.body); };
        LoginController *controller = openLoginPage();
        ASSERT_NE(controller, nullptr);
        fillForm(controller);
        controller->toggleAgreed();
        app::CommonUtil::showToast(QStringLiteral("-")); // a repeated toast changes nothing
        toasts.clear();
        controller->loginBtnClick();

        // The request reaches the server before its reply is handled, hence two waits: one for the
        // request and one for the toast it leads to.
        ASSERT_TRUE(waitForRequests(LoginController::kLoginPath, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, kWaitMs));
        QTest::qWait(100); // room for a wrong home's requests and their toasts
        EXPECT_EQ(toasts, QStringList{LoginController::kNoUserMessage}) << "exactly one toast";
        EXPECT_EQ(currentRoute(), "/LoginView");
        EXPECT_EQ(pagekit::Navigator::instance().depth(), 1);
        EXPECT_EQ(userService->currentUser(), app::UserModel()) << "nobody is logged in";
        EXPECT_FALSE(userService->isLoggedIn());
        // A store that does not exist passes as well as one without the key; the && chain opens
        // the file only when it is there.
        EXPECT_FALSE(store.exists() && store.open(QIODevice::ReadOnly) && store.readAll().contains("USER_MODEL_KEY"))
            << "nothing is stored";
        // QFile refuses to open a file that is already open, so without this close the next row
        // would skip reading the contents. Closing one that was not opened does nothing.
        store.close();
        EXPECT_EQ(socketService->currentSocket(), nullptr) << "no live counter connection";
        // Counts requests to every path, so a home page that opened by mistake would show up
        // through its own calls.
        EXPECT_EQ(Api::instance().server.requests().size(), 1) << "no other request went out";
        EXPECT_EQ(controller->phoneNum(), "138 0013 8000") << "the inputs are kept";
        EXPECT_EQ(controller->code(), "1234");
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
    }
}

// Status 0 alone does not count as sent: without a usable bizId the outcome is Refused, the id
// handed over is "0" and the page's own message is shown.
TEST_F(LoginFlowTest, ACodeReplyWithoutAVerificationIdSentNoCode)
{
    const struct
    {
        const char *name;
        const char *body;
    } cases[] = {
        {"data empty", R"({"code":0,"data":{}})"},
        {"data null", R"({"code":0,"data":null})"},
        {"bizId empty", R"({"code":0,"data":{"bizId":""}})"},
        {"bizId null", R"({"code":0,"data":{"bizId":null}})"},
    };
    // One page serves all the rows, and the consent row stays unticked because asking for a code
    // does not depend on it.
    LoginController *controller = openLoginPage();
    fillForm(controller);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Api::instance().codeReply = [&](const FakeHttpRequest &) { return FakeHttpReply::json(c.body); };
        app::CommonUtil::showToast(QStringLiteral("-")); // a repeated toast changes nothing
        toasts.clear();
        // The empty optional means that the callback has not run yet, which no CodeOutcome value
        // could express.
        std::optional<LoginController::CodeOutcome> outcome;
        // Starts empty, so the "0" checked below must have come from the callback.
        QString bizId;
        // The callback writes to locals of this pass, so the wait below has to see it run before
        // they go out of scope.
        controller->getVerifyCode([&](LoginController::CodeOutcome o, const QString &id) {
            outcome = o;
            bizId = id;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
        EXPECT_EQ(*outcome, LoginController::CodeOutcome::Refused);
        EXPECT_EQ(bizId, "0");
        EXPECT_EQ(toasts, QStringList{LoginController::kNoCodeMessage});
    }
}

TEST_F(LoginFlowTest, FailuresKeepThePageAndItsInputs)
{
    LoginController *controller = openLoginPage();
    fillForm(controller);
    controller->toggleAgreed();

    // The server refuses: the client shows the envelope's message, the page the data's.
    Api::instance().loginReply = [](const FakeHttpRequest &) {
        // Two different messages, one in the envelope and one inside data, show which text comes
        // from where and in which order.
        return FakeHttpReply::json(R"({"code":2001,"msg":"验证码错误","data":{"msg":"请重新获取验证码"}})");
    };
    controller->loginBtnClick();
    ASSERT_TRUE(waitForRequests(LoginController::kLoginPath, 1));
    // The toasts come from two places, so the wait is for both; stopping at the first could
    // compare an incomplete list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 2; }, kWaitMs));
    EXPECT_EQ(toasts, QStringList({"验证码错误", "请重新获取验证码"}));

    // No connectivity: nothing is sent, the client says so.
    toasts.clear();
    connectivity = QStringLiteral("none");
    controller->loginBtnClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.isEmpty(); }, kWaitMs));
    EXPECT_EQ(toasts, QStringList{"网络故障,请检查手机网络状况"});
    // Still 1, the refused login from above: the attempt without connectivity added nothing.
    EXPECT_EQ(requestsTo(LoginController::kLoginPath).size(), 1);

    EXPECT_EQ(currentRoute(), "/LoginView");
    EXPECT_EQ(controller->phoneNum(), "138 0013 8000");
    EXPECT_EQ(controller->code(), "1234");
    // The form stays complete, so the user can try again without typing anything.
    EXPECT_TRUE(controller->canLogin());
    EXPECT_FALSE(userService->currentUser().token.has_value());
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
}

TEST_F(LoginFlowTest, LoginDoesNothingUntilTheFormIsComplete)
{
    LoginController *controller = openLoginPage();
    controller->toggleAgreed();
    // The number is valid and the consent ticked, so the code, one digit short of four, is all
    // that blocks the login.
    fillForm(controller, "13800138000", "123");
    EXPECT_FALSE(controller->canLogin());
    controller->loginBtnClick();
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
    // wrongly sent request time to arrive.
    QTest::qWait(50);
    EXPECT_TRUE(requestsTo(LoginController::kLoginPath).isEmpty());
    EXPECT_TRUE(toasts.isEmpty()) << "no message either";
    controller->codeTextChanged("1234");
    EXPECT_TRUE(controller->canLogin());
}

// The order carries the test: a code request must pin the shared client to the first host before
// the address changes. An earlier test may have made that client already, but with the same host,
// because the API server is one per process.
TEST_F(LoginFlowTest, TheCodeRequestUsesTheSharedClientAndItsFirstHostWhileTheLoginFollowsTheCurrentHost)
{
    Api::instance().codeReply = [](const FakeHttpRequest &) {
        return FakeHttpReply::json(R"({"code":0,"data":{"bizId":"biz-77"}})");
    };
    LoginController *controller = openLoginPage();
    fillForm(controller);
    controller->toggleAgreed();

    // First code request of the run: the shared client is made now, with this host.
    std::optional<LoginController::CodeOutcome> outcome;
    controller->getVerifyCode([&](LoginController::CodeOutcome o, const QString &) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
    EXPECT_EQ(*outcome, LoginController::CodeOutcome::Sent);

    // The developer page switches the host.
    FakeHttpServer other;
    ASSERT_TRUE(other.listen());
    // A refusal is enough here, since only the address and the fields of the login matter, and it
    // keeps a home page from opening.
    other.route("POST", LoginController::kLoginPath, FakeHttpReply::json(R"({"code":2001,"msg":"no"})"));
    app::setApiBaseUrl(other.url().toString());

    // No button is passed, so nothing counts down, but the controller still takes over the bizId
    // from the reply.
    controller->requestVerifyCode(nullptr);
    ASSERT_TRUE(waitForRequests(LoginController::kVerifyCodePath, 2));
    EXPECT_EQ(formValue(requestsTo(LoginController::kVerifyCodePath).last(), "mobile"), "13800138000");
    // The server has seen the request before the controller handles the reply; logging in without
    // this wait could send an older bizId.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->bizId() == "biz-77"; }, kWaitMs));

    controller->loginBtnClick();
    ASSERT_TRUE(other.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(other.requests().first().path, LoginController::kLoginPath);
    EXPECT_EQ(formValue(other.requests().first(), "bizId"), "biz-77");
    // Together with the request found on the other server, this shows that the login moved to the
    // new host and was not sent to both.
    EXPECT_TRUE(requestsTo(LoginController::kLoginPath).isEmpty());
}

// A refused code request does not block the login: the form is sent with bizId "0", and judging
// the code is left to the server.
TEST_F(LoginFlowTest, ARefusedCodeRequestLeavesBizIdZeroAndTheLoginSendsIt)
{
    Api::instance().codeReply = [](const FakeHttpRequest &) {
        return FakeHttpReply::json(R"({"code":3001,"msg":"请求过于频繁"})");
    };
    LoginController *controller = openLoginPage();
    fillForm(controller);
    controller->toggleAgreed();
    std::optional<LoginController::CodeOutcome> outcome;
    controller->getVerifyCode([&](LoginController::CodeOutcome o, const QString &) { outcome = o; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, kWaitMs));
    EXPECT_EQ(*outcome, LoginController::CodeOutcome::Refused);
    EXPECT_EQ(toasts, QStringList{"请求过于频繁"});

    controller->requestVerifyCode(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->bizId() == "0"; }, kWaitMs));
    controller->loginBtnClick();
    ASSERT_TRUE(waitForRequests(LoginController::kLoginPath, 1));
    // formValue returns an empty string for an absent field, so "0" shows that the field really
    // was sent.
    EXPECT_EQ(formValue(requestsTo(LoginController::kLoginPath).first(), "bizId"), "0");
}

TEST_F(LoginFlowTest, WithoutTheTickTheConsentDialogAsksFirst)
{
    Api::instance().loginReply = [](const FakeHttpRequest &) {
        return loginSuccess({{"id", 5}, {"token", "tok-5"}, {"userType", 2}});
    };
    LoginController *controller = openLoginPage();
    fillForm(controller);
    auto &navigator = pagekit::Navigator::instance();
    // Taps login and returns the state of the dialog that opens, or null when there is none or the
    // top view is of another type. The return type is spelled out because the lambda returns both
    // nullptr and a typed pointer, which deduction would reject.
    auto openDialog = [&]() -> app::ConfirmDialogState * {
        controller->loginBtnClick();
        if (!navigator.isDialogOpen())
            return nullptr;
        auto *view = qobject_cast<app::ConfirmDialogView *>(navigator.topRoute()->view());
        return view ? view->state() : nullptr;
    };

    app::ConfirmDialogState *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "提示");
    EXPECT_EQ(dialog->cancelBtnTitle(), "不同意");
    EXPECT_EQ(dialog->confirmBtnTitle(), "同意并登录");
    // The dialog's content gets the very controller of the page, so both work on the same consent
    // state.
    EXPECT_EQ(dialog->contentWidgetProperties().value("controller").value<QObject *>(), controller);

    // "不同意" only closes the dialog.
    dialog->cancelTapped();
    EXPECT_FALSE(navigator.isDialogOpen());
    EXPECT_FALSE(controller->agreed());
    QTest::qWait(50);
    EXPECT_TRUE(requestsTo(LoginController::kLoginPath).isEmpty());

    // "同意并登录" ticks the row, closes the dialog and logs in.
    dialog = openDialog();
    // Declining closed the first dialog, so the pointer was fetched again; the old state must not
    // be used after that.
    ASSERT_NE(dialog, nullptr);
    // No further loginBtnClick follows, so the login checked below comes from the confirmation
    // itself.
    dialog->confirmTapped();
    EXPECT_TRUE(controller->agreed());
    ASSERT_TRUE(QTest::qWaitFor([] { return currentRoute() == QLatin1String("/MainTabView"); }, kWaitMs));
    EXPECT_EQ(navigator.depth(), 1);
    // One request in total: the declined round sent none and the confirmed one did not send twice.
    EXPECT_EQ(requestsTo(LoginController::kLoginPath).size(), 1);
}
