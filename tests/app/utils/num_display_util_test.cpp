/*
 * Turns durations, counts, decimals and phone text into display strings and compares them with
 * exact expected text. Each test walks a table of independent rows through one static call, and
 * the trace names the row, so a failing row is identified while the later rows still run. Numbers
 * are cut to their decimals in two of the formats, while days are rounded, so the tables lean on
 * values where the two differ.
 */
#include "utils/num_display_util.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <limits>

using app::NumDisplayUtil;

TEST(NumDisplayUtilTest, DurationSecondDisPlay)
{
    constexpr qint64 kHour = 3600;
    // The rows from 24 hours on show that days come from whole hours: 25 h 59 min 59 s counts as
    // 25, and 25 / 24 = 1.04 gives 1.0, where the full time would give 1.08 and so 1.1.
    const struct
    {
        qint64 seconds;
        bool useHours;
        QString expected;
    } cases[] = {
        // Under an hour: minutes only when there are some, seconds always.
        {0, false, " 0秒"},
        {3, false, " 3秒"},
        {59, false, " 59秒"},
        {60, false, " 1分0秒"},
        {303, false, " 5分3秒"},
        {3599, false, " 59分59秒"},
        {59, true, " 59秒"},
        // 1 to 23 hours: hours, then minutes when there are some; seconds dropped.
        {kHour, false, " 1时"},
        {kHour + 59, false, " 1时"},
        {kHour + 60, false, " 1时1分"},
        {kHour + 61, false, " 1时1分"},
        {2 * kHour + 300, false, " 2时5分"},
        {24 * kHour - 1, false, " 23时59分"},
        // From 24 hours: days to one decimal, a half rounded up.
        {24 * kHour, false, " 1.0天"},
        {25 * kHour, false, " 1.0天"},
        {25 * kHour + 59 * 60 + 59, false, " 1.0天"},
        {27 * kHour, false, " 1.1天"}, // 1.125
        {30 * kHour, false, " 1.3天"}, // 1.25 exactly
        {36 * kHour, false, " 1.5天"},
        {66 * kHour, false, " 2.8天"}, // 2.75 exactly
        {47 * kHour + 59 * 60, false, " 2.0天"},
        {240 * kHour, false, " 10.0天"},
        // With useHours, any number of hours.
        {24 * kHour, true, " 24时"},
        {30 * kHour, true, " 30时"},
        {30 * kHour + 300, true, " 30时5分"},
        // Negative counts count as none.
        {-1, false, " 0秒"},
        {-100000, true, " 0秒"},
    };
    for (const auto &c : cases) {
        // The count 59 is listed with and without useHours, so the trace needs both inputs to name
        // a row.
        SCOPED_TRACE(QStringLiteral("%1 s, useHours %2").arg(c.seconds).arg(c.useHours).toStdString());
        EXPECT_EQ(NumDisplayUtil::durationSecondDisPlay(c.seconds, c.useHours), c.expected);
    }
    EXPECT_EQ(NumDisplayUtil::durationSecondDisPlay(3660), " 1时1分"); // useHours defaults to false
}

// The two decimals are cut, not rounded: 1999 / 1000 = 1.999 gives 1.99k and 123456 / 10000 =
// 12.3456 gives 12.34w. The count 9999 stands plain between the two units, although 9998 still
// gives 9.99k. Negative rows stay plain, even -20000.
TEST(NumDisplayUtilTest, GetDisplayShortensLargeCounts)
{
    const struct
    {
        qint64 count;
        QString expected;
    } cases[] = {
        {0, "0"},         {999, "999"},     {1000, "1.00k"},    {1005, "1.00k"},    {1010, "1.01k"},
        {1100, "1.10k"},  {1234, "1.23k"},  {1999, "1.99k"},    {9998, "9.99k"},    {9999, "9999"},
        {10000, "1.00w"}, {10500, "1.05w"}, {99999, "9.99w"},   {123456, "12.34w"}, {1000000, "100.00w"},
        {-5, "-5"},       {-1000, "-1000"}, {-20000, "-20000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(NumDisplayUtil::getDisplay(c.count), c.expected);
    }
}

// The cut goes toward zero, so -1.239 gives -1.23 where a floor would give -1.24, and 9.998 must
// not become 10.00. The row 1e-7 shows that no exponent form appears.
TEST(NumDisplayUtilTest, FormatNumCutsToTwoDecimals)
{
    const struct
    {
        double number;
        QString expected;
    } cases[] = {
        {1.0, "1.00"},      {1.5, "1.50"},       {1.234, "1.23"},   {9.998, "9.99"},
        {12.3456, "12.34"}, {1.999, "1.99"},     {2.675, "2.67"},   {0.0, "0.00"},
        {0.005, "0.00"},    {0.1 + 0.2, "0.30"}, {100.0, "100.00"}, {123456789.0, "123456789.00"},
        {-1.239, "-1.23"},  {-2.5, "-2.50"},     {1e-7, "0.00"},    {1.01, "1.01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(NumDisplayUtil::formatNum(c.number), c.expected);
    }
}

// A run of blanks that ends at a word character goes whole, such as the three in the middle of
// "138   1234" or the two leading ones. A trailing run has no word character after it, so just the
// blank touching the last digit goes.
TEST(NumDisplayUtilTest, GetPhoneNumRemovesBlanksAtWordBoundaries)
{
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {"138 1234 5678", "13812345678"},
        {"  138 1234 5678", "13812345678"},
        {"138\t1234\n5678", "13812345678"},
        {"138   1234", "1381234"},
        {QStringLiteral("138\u00a01234\u30005678"), "13812345678"}, // no-break and ideographic spaces
        {"13812345678 ", "13812345678"},
        {"+86 138", "+86138"},
        {"", ""},
        // Only the first of several trailing blanks follows a word boundary.
        {"13812345678  ", "13812345678 "},
        // Blanks between two non-word characters stay.
        {"- -", "- -"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(NumDisplayUtil::getPhoneNum(c.text), c.expected);
    }
}
