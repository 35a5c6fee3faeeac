// The phone field's input rules and the enabling rules of the two buttons.
#include "login_fixture.h"
#include "modules/login/controllers/phone_input_formatter.h"

#include "support/qstring_printer.h"

using namespace logintest;
using app::PhoneInputFormatter;

// Checks the phone formatter as a plain function of text and caret, then the controller rules that
// build on the formatted number. One table gives the formatter single edits, and a second test
// feeds each result back in as the next input, as typing does. The button rules run on a
// controller from the login fixture, which gets code and phone text directly, without going
// through the page's fields.
TEST(PhoneInputFormatter, Rules)
{
    const struct
    {
        const char *name;
        QString edited;
        // This caret counts positions in the edited text, while the expected one counts positions
        // in the regrouped text. For "138 00138" with the caret at 9, eight digits lie before it;
        // regrouped as "138 0013 8" they end at 10.
        int cursor;
        QString text;
        int expectedCursor;
    } cases[] = {
        {"empty", "", 0, "", 0},
        {"third digit: no space yet", "138", 3, "138", 3},
        {"fourth digit gets a space before it", "1380", 4, "138 0", 5},
        {"eighth digit gets the second space", "138 00138", 9, "138 0013 8", 10},
        {"complete number", "138 0013 8000", 13, "138 0013 8000", 13},
        {"a twelfth digit is dropped", "138 0013 80001", 14, "138 0013 8000", 13},
        {"letters and signs are dropped", "1a3-8 0", 7, "138 0", 5},
        {"full-width digits are not digits", "１38", 3, "38", 2},
        {"deleting the first space is undone, caret after the third digit", "1380013 8000", 3, "138 0013 8000", 3},
        {"deleting the second space is undone, caret after the seventh digit", "138 00138000", 8, "138 0013 8000", 8},
        {"deleting a digit regroups", "138 013 8000", 5, "138 0138 000", 5},
        {"inserting a digit in the middle keeps the caret behind it", "1938 0013 8000", 2, "193 8001 3800", 2},
        {"pasted +86 number keeps the first eleven digits", "+8613800138000", 14, "861 3800 1380", 13},
        {"pasted text with blanks", " 138 0013 8000 ", 15, "138 0013 8000", 13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PhoneInputFormatter::Result result = PhoneInputFormatter::format(c.edited, c.cursor);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.cursor, c.expectedCursor);
        EXPECT_LE(result.text.size(), PhoneInputFormatter::kMaxLength);
    }
}

TEST(PhoneInputFormatter, TypingDigitByDigitKeepsTheCaretAtTheEnd)
{
    QString text;
    for (const QChar digit : QStringLiteral("13800138000")) {
        // The caret passed in stands just behind the digit being added. Typing 0 after "138" gives
        // "1380" with caret 4, and the inserted space moves it to 5.
        const auto result = PhoneInputFormatter::format(text + digit, int(text.size()) + 1);
        EXPECT_EQ(result.cursor, result.text.size()) << text.toStdString();
        text = result.text;
    }
    EXPECT_EQ(text, "138 0013 8000");
}

using ButtonRulesTest = LoginFixture;

TEST_F(ButtonRulesTest, CodeAndLoginEnableOnlyForAValidNumberAndAFullCode)
{
    app::LoginController *c = openLoginPage();
    const struct
    {
        const char *name;
        QString phone;
        QString code;
        bool canGetCode;
        bool canLogin;
    } cases[] = {
        {"nothing", "", "", false, false},
        {"incomplete number", "138 0013 800", "1234", false, false},
        {"number starting 12 fails the check", "120 0013 8000", "1234", false, false},
        {"+86 paste fails the check", "861 3800 1380", "1234", false, false},
        {"valid number, three digits of code", "138 0013 8000", "123", true, false},
        {"valid number and four digits", "138 0013 8000", "1234", true, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // One controller serves all rows, so both texts are set again each time and nothing
        // carries over from the row before.
        c->codeTextChanged(k.code);
        c->phoneTextChanged(k.phone);
        EXPECT_EQ(c->canGetCode(), k.canGetCode);
        EXPECT_EQ(c->canLogin(), k.canLogin);
        EXPECT_EQ(c->loginButtonColor(), QColor::fromRgba(k.canLogin ? app::LoginController::kLoginEnabledColor
                                                                     : app::LoginController::kLoginDisabledColor));
    }
    // The code field keeps digits only, at most four.
    EXPECT_EQ(c->formatCodeInput("1a2 345"), "1234");
    // The fourth digit of the code colours the login button.
    c->codeTextChanged("123");
    EXPECT_FALSE(c->canLogin());
    // The valid number from the last row is still set and no phone change follows, so the code
    // change alone has to update the login state. In the loop above the phone is set last, which
    // could hide a missed update.
    c->codeTextChanged("1234");
    EXPECT_TRUE(c->canLogin());
}
