// The test main pins the local time zone to Asia/Shanghai (UTC+8, no daylight saving).
#include "utils/date_util.h"


#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using app::DateUtil;

namespace {

// Takes the fields as wall-clock time in the pinned zone, so the expected texts can be read
// straight from the arguments. A time left out is midnight.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
}

} // namespace

TEST(DateUtilTest, FormatDateFollowsThePatternRules)
{
    // Month, day, hour, minute, second and millisecond are all single digits, so a missing or
    // unwanted leading zero shows in the result.
    const QDateTime may7 = local(2024, 5, 7, 9, 3, 8, 5);
    // A doubled letter is replaced first, and its single form is then left alone: "MMM" becomes
    // "05" followed by a plain M. With no doubled form present, the single letters are replaced
    // one by one, so "SS" at 45 ms gives "4545". The UTC row moves 20:30 forward by eight hours,
    // to 04:30 on the next day.
    const struct
    {
        QDateTime dateTime;
        QString pattern;
        QString expected;
    } cases[] = {
        {may7, QString(), "2024-05-07 09:03:08"}, // no pattern: the default
        {may7, "yyyy-MM-dd HH:mm:ss", "2024-05-07 09:03:08"},
        {may7, "yyyy-MM-dd", "2024-05-07"},
        {may7, "yyyy-MM-dd HH:mm", "2024-05-07 09:03"},
        {may7, "yyyyMMdd", "20240507"},
        {local(2024, 5, 7, 23, 59), "HH:mm", "23:59"},
        {local(2024, 12, 31, 0, 0), "HH:mm", "00:00"},
        {local(2024, 11, 10, 10, 10, 10), "yyyy-MM-dd HH:mm:ss", "2024-11-10 10:10:10"},
        // Years: "yyyy" wins over "yy"; without it "yy" is the last two digits; a lone y stays.
        {may7, "yy", "24"},
        {may7, "yy/M/d", "24/5/7"},
        {may7, "yyy", "24y"},
        {may7, "yyyyy", "2024y"},
        {may7, "y", "y"},
        {may7, "yyyy yy", "2024 yy"}, // with "yyyy" present a lone "yy" stays
        // Single letters give plain numbers.
        {may7, "M月d日", "5月7日"},
        {may7, "H:m:s", "9:3:8"},
        {local(2024, 5, 7, 0, 0, 0), "H时", "0时"},
        // Where doubled and single letters meet, only the doubled ones are replaced.
        {may7, "MM/M", "05/M"},
        {may7, "MMM", "05M"},
        {may7, "dd d", "07 d"},
        // Milliseconds: "SSS" pads only below 10, to two digits; a lone S repeats the value.
        {local(2024, 5, 7, 9, 3, 8, 5), "ss.SSS", "08.05"},
        {local(2024, 5, 7, 9, 3, 8, 0), "ss.SSS", "08.00"},
        {local(2024, 5, 7, 9, 3, 8, 45), "ss.SSS", "08.45"},
        {local(2024, 5, 7, 9, 3, 8, 123), "ss.SSS", "08.123"},
        {local(2024, 5, 7, 9, 3, 8, 45), "S", "45"},
        {local(2024, 5, 7, 9, 3, 8, 45), "SS", "4545"},
        // Patterns without any of the letters come back unchanged.
        {may7, "今天 ~ :/", "今天 ~ :/"},
        {may7, "", ""},
        // Another zone is shown in local time.
        {QDateTime(QDate(2024, 5, 7), QTime(20, 30), Qt::UTC), QString(), "2024-05-08 04:30:00"},
        // No date-time: an empty text whatever the pattern.
        {QDateTime(), QString(), ""},
        {QDateTime(), "yyyy", ""},
        {QDateTime(), "plain", ""},
    };
    for (const auto &c : cases) {
        // The milliseconds are part of the trace because several rows differ in nothing else.
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.dateTime.toString(Qt::ISODateWithMs), c.pattern).toStdString());
        EXPECT_EQ(DateUtil::formatDate(c.dateTime, c.pattern), c.expected);
    }
}

TEST(DateUtilTest, EpochMillisecondsAreLocalTime)
{
    // Local time is eight hours ahead of the UTC time given here, hence 09:03 in the expected
    // texts.
    constexpr qint64 kMay7At0903 = 1715043788005; // 2024-05-07 01:03:08.005 UTC
    EXPECT_EQ(DateUtil::formatDateMs(kMay7At0903), "2024-05-07 09:03:08");
    // The 5 ms are padded to two digits, not three, as in the pattern rules above.
    EXPECT_EQ(DateUtil::formatDateMs(kMay7At0903, "HH:mm SSS"), "09:03 05");
    // The epoch itself is a valid time, not a missing one, and reads 08:00 in the pinned zone.
    EXPECT_EQ(DateUtil::formatDateMs(0, "yyyy-MM-dd HH:mm"), "1970-01-01 08:00");

    const QDateTime dateTime = DateUtil::getDateTimeByMs(kMay7At0903);
    // The spec is checked separately because the epoch value compared below would be the same for
    // a date-time held in UTC.
    EXPECT_EQ(dateTime.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(dateTime.date(), QDate(2024, 5, 7));
    EXPECT_EQ(dateTime.time(), QTime(9, 3, 8, 5));
    EXPECT_EQ(dateTime.toMSecsSinceEpoch(), kMay7At0903);
}

TEST(DateUtilTest, FormatDateStrReadsIsoDatesOnly)
{
    // Accepted are dates with both hyphens or with none, followed by an optional time after a
    // space or a T. A text without an offset keeps its own date, while one with an offset is
    // converted first: 12:00 at -0500 is 17:00 UTC, so 01:00 on May 8. Unpadded fields, mixed
    // hyphens, impossible dates and a leading space give an empty text. So does an invalid time
    // such as 24:00:00 or 09:60, although the time is not part of the result.
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"2024-05-07", "2024-05-07"},
        {"2024-05-07 09:03:08", "2024-05-07"},
        {"2024-05-07T09:03:08", "2024-05-07"},
        {"2024-05-07T09:03", "2024-05-07"},
        {"2024-05-07 09", "2024-05-07"},
        {"2024-05-07T09:03:08.123456", "2024-05-07"},
        {"20240507", "2024-05-07"},
        {"20240507T090308", "2024-05-07"},
        {"2024-05-07T23:30:00+08:00", "2024-05-07"},
        {"2024-05-07T20:00:00Z", "2024-05-08"}, // 04:00 the next day in local time
        {"2024-05-07T12:00:00-0500", "2024-05-08"},
        {"", ""},
        {"not a date", ""},
        {"2024/05/07", ""},
        {"2024-5-7", ""},
        {"2024-0507", ""},
        {"2024-13-01", ""},
        {"2023-02-29", ""},
        {"2024-05-07T24:00:00", ""},
        {"2024-05-07T09:60", ""},
        {" 2024-05-07", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateUtil::formatDateStr(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(DateUtilTest, MonthBounds)
{
    // February 2024 has 29 days, and the last second of the day must not push the result into
    // another month.
    for (int day : {1, 15, 28, 29}) {
        SCOPED_TRACE(day);
        EXPECT_EQ(DateUtil::lastDayOfMonth(local(2024, 2, day, 23, 59, 59)), "2024-02-29");
        EXPECT_EQ(DateUtil::firstDayOfMonth(local(2024, 2, day, 23, 59, 59)), "2024-02-01");
    }
    // 2023 is not a leap year, so the same month ends a day earlier.
    EXPECT_EQ(DateUtil::lastDayOfMonth(local(2023, 2, 10)), "2023-02-28");
    EXPECT_EQ(DateUtil::lastDayOfMonth(local(2023, 12, 1)), "2023-12-31"); // rolls over the year
    EXPECT_EQ(DateUtil::lastDayOfMonth(local(2023, 12, 31, 23, 59, 59)), "2023-12-31");
    // Starting on the last day of a 30-day month must not spill into May.
    EXPECT_EQ(DateUtil::lastDayOfMonth(local(2024, 4, 30)), "2024-04-30");
    EXPECT_EQ(DateUtil::firstDayOfMonth(local(2024, 3, 31)), "2024-03-01");
    EXPECT_EQ(DateUtil::firstDayOfMonth(local(2024, 1, 1)), "2024-01-01");
}

TEST(DateUtilTest, FormatDurationInSeconds)
{
    // Below 3600 the text shows minutes and seconds, from there on hours and minutes with the
    // seconds dropped, not rounded: 3659 is 1 hour and 59 seconds and reads "1时00分". Hours do not
    // wrap into days, so 90061 gives 25 hours and 1 minute. A negative duration is shown as zero.
    const struct
    {
        qint64 seconds;
        QString expected;
    } cases[] = {
        {0, "00分00秒"},   {5, "00分05秒"},   {59, "00分59秒"},  {125, "02分05秒"},   {3599, "59分59秒"},
        {3600, "1时00分"}, {3725, "1时02分"}, {3659, "1时00分"}, {90061, "25时01分"}, {-5, "00分00秒"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DateUtil::formatDurationInSeconds(c.seconds), c.expected);
    }
}

TEST(DateUtilTest, GetStringMMdd)
{
    // The time of day has no influence, even a minute before midnight.
    EXPECT_EQ(DateUtil::getStringMMdd(local(2024, 5, 7, 23, 59)), "05-07");
    EXPECT_EQ(DateUtil::getStringMMdd(local(2024, 12, 25)), "12-25");
    // An invalid date-time gives an empty text, as it does in formatDate.
    EXPECT_EQ(DateUtil::getStringMMdd(QDateTime()), "");
}
