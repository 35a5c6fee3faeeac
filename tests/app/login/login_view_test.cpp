// The login page loaded offscreen in the app root: typing a number, tapping "获取验证码",
// reading the button, ticking the agreement, and a rendering of the page for review by eye.
#include "login_fixture.h"

#include "support/qml_warning_collector.h"
#include "support/ui_steps.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

using namespace logintest;

namespace {

// Drives the login page with simulated keys and taps in an exposed window, then compares what the
// QML items show with what the controller holds. Set-up loads the app root, opens the login page
// and keeps the window, the page item and the controller in members that the helpers and tests
// share. Items are looked up by object name beneath the current page, so a test that opens another
// login page must point these members at it first. Replies and focus changes come through the
// event loop and are awaited with a time limit before they are checked.
class LoginViewTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        auto &binding = toolkit::Binding::ensureInitialized();
        ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        window = binding.window();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        controller = openLoginPage();
        ASSERT_NE(controller, nullptr);
        page = pagekit::Navigator::instance().topRoute()->view()->item();
        ASSERT_NE(page, nullptr);
        // The page item can exist before it is attached to the window and shown; keys and taps
        // sent before then would not reach it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->window() == window && page->isVisible(); }, kWaitMs));
    }

    QQuickItem *find(const char *name) const
    {
        // A missing item is reported with its name and null is returned, because the fatal ASSERT
        // macros cannot be used in a function that returns a value. Callers that dereference the
        // result must pass a name that exists.
        auto *item = page->findChild<QQuickItem *>(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    QString textOf(const char *name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    /// Types `text` into the focused field, key by key.
    void typeText(const char *text)
    {
        // The events go to the window, which hands them to the item holding the focus, so a field
        // must be focused before this is called. Each char is sent as one key, which limits the
        // text to plain ASCII.
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window, *c);
    }

    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
    app::LoginController *controller = nullptr;
};

} // namespace

TEST_F(LoginViewTest, TypingANumberAndTappingGetCodeStartsTheCountDown)
{
    QmlWarningCollector warnings;
    EXPECT_EQ(textOf("title"), "手机验证码登录");
    // The comparison is exact down to the blanks: the idle label ends in one space, and once the
    // number is valid it ends in two.
    EXPECT_EQ(textOf("codeLabel"), "  获取验证码 ");

    QQuickItem *phone = find("phoneField");
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone->hasActiveFocus(); }, kWaitMs)) << "the phone field takes the focus";
    typeText("13800138000");
    EXPECT_EQ(phone->property("text").toString(), "138 0013 8000");
    // Eleven digits plus the two grouping spaces put the caret at 13, the end of the text.
    EXPECT_EQ(phone->property("cursorPosition").toInt(), 13);
    EXPECT_EQ(controller->phoneNum(), "138 0013 8000");
    EXPECT_EQ(textOf("codeLabel"), "  获取验证码  ");

    tap(find("codeButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf("codeLabel") == "  已发送60s  "; }, kWaitMs))
        << textOf("codeLabel").toStdString();
    ASSERT_EQ(requestsTo(app::LoginController::kVerifyCodePath).size(), 1);
    // The field shows the number in groups, but the request must carry the bare eleven digits.
    EXPECT_EQ(formValue(requestsTo(app::LoginController::kVerifyCodePath).first(), "mobile"), "13800138000");
    // The countdown follows the fixture's clock, so one step of a second turns 60 into 59 without
    // real waiting.
    advanceClock(1s);
    EXPECT_EQ(textOf("codeLabel"), "  已发送59s  ");

    // Letters typed into the code field are dropped; the fourth digit colours the button.
    QQuickItem *code = find("codeField");
    code->forceActiveFocus();
    typeText("12a34");
    EXPECT_EQ(code->property("text").toString(), "1234");
    // The agreement has not been ticked in this test, so the enabled state depends on the number
    // and the code alone.
    EXPECT_TRUE(controller->canLogin());
    EXPECT_EQ(find("loginButton")->property("color").value<QColor>(),
              QColor::fromRgba(app::LoginController::kLoginEnabledColor));
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(LoginViewTest, TappingTheRowOutsideTheLinksTogglesTheTick)
{
    QmlWarningCollector warnings;
    QQuickItem *tick = find("agreementTick");
    EXPECT_TRUE(tick->property("source").toString().endsWith("login_uncheck.png"));
    tap(tick);
    EXPECT_TRUE(controller->agreed());
    EXPECT_TRUE(tick->property("source").toString().endsWith("login_checked.png"));
    tap(tick);
    EXPECT_FALSE(controller->agreed());
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(LoginViewTest, TappingTheAgreementLinkOpensItWithoutTogglingTheTick)
{
    QQuickItem *text = find("agreementText");
    const QString agreement = app::LoginController::agreementUrl();
    // Look for a point of the link " 用户协议 " on the text's first line.
    QPointF onLink(-1, -1);
    // Probes the line every 2 pixels at height 6 until the link answers; x stays at -1 if it never
    // does. A first hit at x = 40 would store 44, so the tap lands inside the link and not on its
    // edge.
    for (qreal x = 0; x < text->width() && onLink.x() < 0; x += 2) {
        QString link;
        QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, 6.0));
        if (link == agreement)
            onLink = QPointF(x + 4, 6.0);
    }
    ASSERT_GE(onLink.x(), 0) << "the link is on the first line";
    tapAt(text, onLink);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            bool answered = false;
            QStringList urls;
            QObject context;
            toolkit::MethodChannel("bootvane/url_launcher", toolkit::Binding::ensureInitialized().messenger())
                .invokeMethod("launchedUrls", {}, &context, [&](const toolkit::MethodResult &r) {
                    for (const QVariant &u : r.value.toList())
                        urls.append(u.toString());
                    answered = true;
                });
            // The channel answers asynchronously, so each attempt runs the event loop until the
            // callback has filled the list. An attempt without an answer within a second counts as
            // not yet, and the outer wait asks again.
            if (!QTest::qWaitFor([&] { return answered; }, 1000))
                return false;
            return urls == QStringList{agreement};
        },
        kWaitMs));
    EXPECT_FALSE(controller->agreed());
}

TEST_F(LoginViewTest, ANewLoginPageAfterLeavingDuringTheCountDownStartsAfresh)
{
    typeText("13800138000");
    tap(find("codeButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf("codeLabel") == "  已发送60s  "; }, kWaitMs));
    // The helpers read through these members, so both must move to the new page; otherwise the
    // label checked below would be the old page's.
    controller = openLoginPage();
    page = pagekit::Navigator::instance().topRoute()->view()->item();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->window() == window && page->isVisible(); }, kWaitMs));
    EXPECT_EQ(textOf("codeLabel"), "  获取验证码 ");
    EXPECT_EQ(controller->phoneNum(), "");
}

TEST_F(LoginViewTest, RendersThePageAndTheConsentDialog)
{
    QmlWarningCollector warnings;
    QQuickItem *phone = find("phoneField");
    phone->forceActiveFocus();
    typeText("13800138000");
    find("codeField")->forceActiveFocus();
    typeText("1234");
    // A toast still on screen would end up in the rendered picture.
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::OverlayState::instance().toastVisible(); }, kWaitMs));
    EXPECT_EQ(render("login_page").size(), QSize(390, 844));

    tap(find("loginButton"));
    // The agreement is unticked, so tapping login opens the consent dialog, which becomes the top
    // route.
    ASSERT_TRUE(pagekit::Navigator::instance().isDialogOpen());
    QQuickItem *dialog = pagekit::Navigator::instance().topRoute()->view()->item();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->findChild<QQuickItem *>("consentText") != nullptr; }, kWaitMs));
    EXPECT_TRUE(dialog->findChild<QQuickItem *>("consentText")->property("text").toString().contains("《用户协议》"));
    EXPECT_EQ(render("login_consent").size(), QSize(390, 844));
    EXPECT_EQ(warnings.warnings(), QStringList());
}
