// The SMS-code button over the app clock driven by the test: its looks from idle through the
// request and the count-down back to "重新发送", the count-down after a refused request, and the
// button that comes back at once when the request got no answer.
#include "login_fixture.h"
#include "widgets/count_down_widget.h"

#include "support/qstring_printer.h"

using namespace logintest;
using app::LoginFormCodeState;

namespace {

// Drives a LoginFormCodeState against the login page's own controller and the fake API server.
// Typing goes into the controller, whose canGetCodeChanged signal sets the button's availability;
// a tap travels back as requested, and the controller's request then moves the button through
// sending and counting. Replies arrive through the event loop, so the tests wait for a label,
// while the count-down moves when advanceClock pushes the app clock on. The page must be open
// before the button is connected, and the button goes before the base class resets the app state.
class CodeButtonTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        controller = openLoginPage();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, where
        // resetting an empty button does nothing.
        ASSERT_NE(controller, nullptr);
        // The button as the page builds it: available while the number is valid, asking the
        // controller for a code on a tap.
        button = std::make_unique<LoginFormCodeState>();
        button->setCountdown(app::LoginController::kCountdownSeconds);
        // With the button as context object, destroying it also cuts this connection, so the
        // lambda is not run on an empty pointer.
        QObject::connect(controller, &app::LoginController::canGetCodeChanged, button.get(),
                         [this] { button->setAvailable(controller->canGetCode()); });
        QObject::connect(button.get(), &LoginFormCodeState::requested, controller,
                         [this] { controller->requestVerifyCode(button.get()); });
    }

    void TearDown() override
    {
        button.reset();
        LoginFixture::TearDown();
    }

    void typeValidNumber() { fillForm(controller, "13800138000", ""); }

    bool waitForLabel(const QString &label)
    {
        return QTest::qWaitFor([&] { return button->displayText() == label; }, kWaitMs);
    }

    // fromRgba keeps the alpha byte of the constant; the plain QColor(QRgb) constructor would drop
    // it and make the colour opaque.
    QColor available() const { return QColor::fromRgba(LoginFormCodeState::kAvailableColor); }
    QColor unavailable() const { return QColor::fromRgba(LoginFormCodeState::kUnavailableColor); }

    app::LoginController *controller = nullptr;
    std::unique_ptr<LoginFormCodeState> button;
};

} // namespace

TEST_F(CodeButtonTest, CountsDownSixtySecondsAfterASentCodeAndOffersAResendAfterSixtyOne)
{
    // The idle label ends in one space and the available one in two, so these exact comparisons
    // tell the two looks apart although the words are the same.
    EXPECT_EQ(button->displayText(), "  获取验证码 ");
    EXPECT_EQ(button->labelColor(), unavailable());
    EXPECT_FALSE(button->tappable());

    typeValidNumber();
    EXPECT_EQ(button->displayText(), "  获取验证码  ");
    EXPECT_EQ(button->labelColor(), available());
    ASSERT_TRUE(button->tappable());

    // The 100 ms delay keeps the request open long enough to see the sending label and to try the
    // second tap.
    Api::instance().codeReply = [](const FakeHttpRequest &) {
        return FakeHttpReply::json(R"({"code":0,"data":{"bizId":"biz-1"}})").delayed(100ms);
    };
    button->tap();
    EXPECT_EQ(button->displayText(), "  发送中...  ");
    button->tap(); // a second tap while the request runs sends nothing
    ASSERT_TRUE(waitForLabel("  已发送60s  "));
    EXPECT_EQ(requestsTo(app::LoginController::kVerifyCodePath).size(), 1);
    EXPECT_EQ(controller->bizId(), "biz-1");
    EXPECT_EQ(button->labelColor(), unavailable());
    EXPECT_FALSE(button->tappable());

    advanceClock(1s);
    EXPECT_EQ(button->displayText(), "  已发送59s  ");
    // Editing the number does not stop the count.
    controller->phoneTextChanged("138 0013 800");
    EXPECT_EQ(button->displayText(), "  已发送59s  ");
    // The number has to be valid again before the count ends, or the button would fall back to
    // idle instead of offering a resend.
    controller->phoneTextChanged("138 0013 8000");
    // The clock jumps in one step: 1 + 58 = 59 seconds have passed, which leaves 60 - 59 = 1 on
    // the label.
    advanceClock(58s);
    EXPECT_EQ(button->displayText(), "  已发送1s  ");
    advanceClock(1s);
    EXPECT_EQ(button->displayText(), "  已发送0s  ");
    EXPECT_FALSE(button->tappable());
    // Zero is shown for a full second, so the resend comes 61 seconds after the count began, not
    // 60.
    advanceClock(1s);
    EXPECT_EQ(button->displayText(), "  重新发送  ");
    EXPECT_EQ(button->labelColor(), available());
    EXPECT_TRUE(button->tappable());
    EXPECT_EQ(button->seconds(), 60);

    // An empty responder makes the server fall back to its default reply, a success with a bizId.
    Api::instance().codeReply = {};
    button->tap();
    ASSERT_TRUE(waitForLabel("  已发送60s  "));
    EXPECT_EQ(requestsTo(app::LoginController::kVerifyCodePath).size(), 2);
}

TEST_F(CodeButtonTest, AfterTheCountWithAnInvalidNumberTheButtonIsIdle)
{
    typeValidNumber();
    button->tap();
    ASSERT_TRUE(waitForLabel("  已发送60s  "));
    controller->phoneTextChanged("138 0013");
    EXPECT_EQ(button->displayText(), "  已发送60s  ") << "counting keeps the live look";
    // The lost validity takes effect here: after 61 seconds the count is over, and seven digits
    // are not enough for a resend.
    advanceClock(61s);
    EXPECT_EQ(button->displayText(), "  获取验证码 ");
    EXPECT_FALSE(button->tappable());
}

TEST_F(CodeButtonTest, ARefusedRequestStillCountsDown)
{
    typeValidNumber();
    Api::instance().codeReply = [](const FakeHttpRequest &) {
        return FakeHttpReply::json(R"({"code":3001,"msg":"请求过于频繁"})");
    };
    button->tap();
    ASSERT_TRUE(waitForLabel("  已发送60s  "));
    EXPECT_EQ(controller->bizId(), "0");
    EXPECT_EQ(toasts, QStringList{"请求过于频繁"});
    EXPECT_FALSE(button->tappable());
}

TEST_F(CodeButtonTest, ARequestWithoutAnswerMakesTheButtonLiveAgainAtOnce)
{
    typeValidNumber();
    const struct
    {
        const char *name;
        std::function<void()> breakIt;
    } failures[] = {
        {"no connectivity", [this] { connectivity = QStringLiteral("none"); }},
        {"transport failure",
         [this] {
             // Undoes the previous row, since without connectivity the request would not get as
             // far as the server's reset.
             connectivity = QStringLiteral("wifi");
             Api::instance().codeReply = [](const FakeHttpRequest &) {
                 return FakeHttpReply::withAction(FakeHttpReply::Action::reset);
             };
         }},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        f.breakIt();
        // Showing the same toast twice changes nothing, so a different text goes first; otherwise
        // a second row with the same message would record no toast.
        app::CommonUtil::showToast(QStringLiteral("-"));
        toasts.clear();
        button->tap();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button->isSending(); }, kWaitMs));
        EXPECT_EQ(button->displayText(), "  获取验证码  ");
        EXPECT_EQ(button->labelColor(), available());
        EXPECT_TRUE(button->tappable());
        EXPECT_EQ(controller->bizId(), "0");
        EXPECT_EQ(toasts.size(), 1) << "the client told the user";
        // Two seconds would bring a running count from 60 to 58, so an unchanged label shows that
        // none was started.
        advanceClock(2s);
        EXPECT_EQ(button->displayText(), "  获取验证码  ") << "no count-down runs";
    }

    // With the network back, a tap sends at once.
    connectivity = QStringLiteral("wifi");
    Api::instance().codeReply = {};
    // The reset request may already be on the server's list, so the new tap is measured against a
    // snapshot and not a fixed number.
    const auto before = requestsTo(app::LoginController::kVerifyCodePath).size();
    button->tap();
    ASSERT_TRUE(waitForLabel("  已发送60s  "));
    EXPECT_EQ(requestsTo(app::LoginController::kVerifyCodePath).size(), before + 1);
}

TEST_F(CodeButtonTest, DestroyingTheButtonStopsItsCountDown)
{
    typeValidNumber();
    button->tap();
    ASSERT_TRUE(waitForLabel("  已发送60s  "));
    // Destroyed in mid-count while the controller and the clock live on, so the next announced
    // second would reach any subscription left behind.
    button.reset();
    advanceClock(2s); // nothing left to tick
    // A new button starts afresh.
    LoginFormCodeState fresh;
    fresh.setAvailable(true);
    EXPECT_EQ(fresh.displayText(), "  获取验证码  ");
}
