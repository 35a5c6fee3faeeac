#include "utils/reg_util.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using app::RegUtil;

TEST(RegUtilTest, IsPhoneAcceptsMainlandMobileNumbersOnly)
{
    const struct
    {
        QString text;
        bool expected;
    } cases[] = {
        {"13812345678", true},
        {"138 1234 5678", true},
        {" 138 1234 5678 ", true},
        {"19912345678", true},
        {"14012345678", true},
        {"13812345678\n", true},   // the line break is a blank and goes
        {"13812345678 \n", false}, // here it stays, and a final line break is no end
        {"12812345678", false},    // second digit below 3
        {"10012345678", false},
        {"23812345678", false},
        {"1381234567", false},   // ten digits
        {"138123456789", false}, // twelve digits
        {"+8613812345678", false},
        {"1381234567a", false},
        {QStringLiteral("１３８１２３４５６７８"), false}, // full-width digits
        {"13812345678  ", false},                          // a second trailing blank is not stripped
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(RegUtil::isPhone(c.text), c.expected);
    }
}
