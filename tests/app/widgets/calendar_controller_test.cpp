// The date picker's calendar: bounds, months, tap rules, the opening choice and the cell styles,
// under a pinned "now" in Asia/Shanghai.
#include "widgets/calendar_controller.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <optional>

using app::CalendarController;
using app::DayCellStyle;
using Mode = CalendarController::Mode;

namespace {

/// 2026-12-16 (a Wednesday) at `time`, local time.
QDateTime onDec16(QTime time)
{
    return QDateTime(QDate(2026, 12, 16), time);
}

// The month comes first and the year is optional, because nearly all the cases lie in 2026.
QDate d(int month, int day, int year = 2026)
{
    return QDate(year, month, day);
}

/// What the callbacks reported, as text: "day 12-10", "range 12-05..12-10", "range 12-05..-",
/// "before 09-16", "after 12-17".
struct Log
{
    QStringList lines;

    // The callbacks keep a pointer to this log, so it must outlive the calendar and must not be
    // moved. The tests declare it before the calendar for that reason.
    CalendarController::Callbacks callbacks()
    {
        // The year is left out, so the lines cannot tell the same day of two years apart.
        const auto md = [](QDate day) { return day.toString(QStringLiteral("MM-dd")); };
        return {
            [this, md](QDate day) { lines.append(QStringLiteral("day ") + md(day)); },
            [this, md](QDate start, std::optional<QDate> end) {
                lines.append(QStringLiteral("range ") + md(start) + QStringLiteral("..")
                             + (end ? md(*end) : QStringLiteral("-")));
            },
            [this, md](QDate day) { lines.append(QStringLiteral("before ") + md(day)); },
            [this, md](QDate day) { lines.append(QStringLiteral("after ") + md(day)); },
        };
    }
};

// Comparing as text makes a failure print readable dates and lets "none" stand for a missing one.
std::string text(std::optional<QDate> day)
{
    return day ? day->toString(Qt::ISODate).toStdString() : "none";
}

} // namespace

// A tap within bounds reports the day first and the range after it. A tap outside reports only the
// bound it missed and leaves the selection alone, even when a range is still open. With both ends
// set, the next tap drops them and starts again.
TEST(CalendarControllerTest, RangeTapsFollowTheirRules)
{
    struct Case
    {
        const char *name;
        QList<QDate> taps;
        std::optional<QDate> start;
        std::optional<QDate> end;
        QStringList log;
    };
    const Case cases[] = {
        {"first tap: a start without end", {d(12, 10)}, d(12, 10), std::nullopt, {"day 12-10", "range 12-10..-"}},
        {"a day before the start swaps",
         {d(12, 10), d(12, 5)},
         d(12, 5),
         d(12, 10),
         {"day 12-10", "range 12-10..-", "day 12-05", "range 12-05..12-10"}},
        {"a third tap starts a new range",
         {d(12, 5), d(12, 10), d(12, 12)},
         d(12, 12),
         std::nullopt,
         {"day 12-05", "range 12-05..-", "day 12-10", "range 12-05..12-10", "day 12-12", "range 12-12..-"}},
        {"the same day twice is a one-day range",
         {d(12, 10), d(12, 10)},
         d(12, 10),
         d(12, 10),
         {"day 12-10", "range 12-10..-", "day 12-10", "range 12-10..12-10"}},
        {"a range across months",
         {d(11, 28), d(12, 3)},
         d(11, 28),
         d(12, 3),
         {"day 11-28", "range 11-28..-", "day 12-03", "range 11-28..12-03"}},
        {"after the last day: no change",
         {d(12, 10), d(12, 17)},
         d(12, 10),
         std::nullopt,
         {"day 12-10", "range 12-10..-", "after 12-17"}},
        {"before the first day: no change", {d(9, 16)}, std::nullopt, std::nullopt, {"before 09-16"}},
        {"the first day's own date", {d(9, 17)}, d(9, 17), std::nullopt, {"day 09-17", "range 09-17..-"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        // The options are empty, so the bounds come from the fixed clock: 2026-09-17 to
        // 2026-12-16. Each case gets a fresh calendar, so no selection carries over.
        CalendarController calendar({}, log.callbacks(), [] { return onDec16(QTime(10, 0)); });
        for (const QDate &day : c.taps)
            calendar.tap(day);
        EXPECT_EQ(text(calendar.rangeStart()), text(c.start));
        EXPECT_EQ(text(calendar.rangeEnd()), text(c.end));
        // The whole log is compared, so an extra, missing or misplaced callback fails even if the
        // final range is right.
        EXPECT_EQ(log.lines, c.log);
    }
}

TEST(CalendarControllerTest, SelectionCoversBothEndsAcrossMonths)
{
    CalendarController calendar({}, {}, [] { return onDec16(QTime(10, 0)); });
    calendar.tap(d(12, 2));
    // The second tap lies before the first, so the ends swap and the range runs from 11-29 to
    // 12-02 over the turn of the month.
    calendar.tap(d(11, 29));
    for (QDate day : {d(11, 29), d(11, 30), d(12, 1), d(12, 2)})
        EXPECT_TRUE(calendar.isSelected(day)) << text(day);
    for (QDate day : {d(11, 28), d(12, 3)})
        EXPECT_FALSE(calendar.isSelected(day)) << text(day);
}

TEST(CalendarControllerTest, DefaultBoundsAreCalendarDaysWhateverTheTimeOfDay)
{
    // 90 days back from any time of 2026-12-16 is 2026-09-17; that day stays tappable.
    for (QTime time : {QTime(0, 0), QTime(23, 59, 59), QTime(10, 0)}) {
        SCOPED_TRACE(time.toString().toStdString());
        Log log;
        // Only the time of day differs between the rounds. Subtracting 90 times 24 hours and
        // comparing moments would shut out part of the first day; whole dates do not.
        CalendarController calendar({}, log.callbacks(), [time] { return onDec16(time); });
        // Going back 16 days reaches 30 November, 46 reaches 31 October, 77 reaches 30 September
        // and 90 reaches 17 September.
        EXPECT_EQ(calendar.firstDay(), d(9, 17));
        EXPECT_EQ(calendar.lastDay(), d(12, 16));
        // The result says whether the tap was accepted. The taps depend on each other: this one
        // opens a range, the refused one on 09-16 must not close it, and 12-16 then becomes its
        // end.
        EXPECT_TRUE(calendar.tap(d(9, 17)));
        EXPECT_TRUE(calendar.cell(d(9, 17)).isFirstDay);
        EXPECT_FALSE(calendar.tap(d(9, 16)));
        EXPECT_TRUE(calendar.tap(d(12, 16)));
        EXPECT_FALSE(calendar.tap(d(12, 17)));
        EXPECT_EQ(log.lines, QStringList({"day 09-17", "range 09-17..-", "before 09-16", "day 12-16",
                                          "range 09-17..12-16", "after 12-17"}));
    }
}

// The opening days go through the same rules as taps and report through the same callbacks. The
// difference is that a day outside the bounds is skipped silently: with 8-01 refused, 12-09 is the
// first accepted day and so becomes the start, and no "before" line is logged.
TEST(CalendarControllerTest, OpeningChoiceIsAppliedAsTaps)
{
    struct Case
    {
        const char *name;
        Mode mode;
        std::optional<QDate> initial;
        std::optional<QDate> initialEnd;
        std::optional<QDate> start;
        std::optional<QDate> end;
        QStringList log;
    };
    const Case cases[] = {
        {"today as both ends",
         Mode::range,
         d(12, 16),
         d(12, 16),
         d(12, 16),
         d(12, 16),
         {"day 12-16", "range 12-16..-", "day 12-16", "range 12-16..12-16"}},
        {"a range across months",
         Mode::range,
         d(11, 24),
         d(12, 5),
         d(11, 24),
         d(12, 5),
         {"day 11-24", "range 11-24..-", "day 12-05", "range 11-24..12-05"}},
        {"a start before the first day: the end becomes the start",
         Mode::range,
         d(8, 1),
         d(12, 9),
         d(12, 9),
         std::nullopt,
         {"day 12-09", "range 12-09..-"}},
        {"an end after the last day is left out",
         Mode::range,
         d(12, 1),
         d(12, 20),
         d(12, 1),
         std::nullopt,
         {"day 12-01", "range 12-01..-"}},
        {"single day",
         Mode::single,
         d(12, 14),
         std::nullopt,
         d(12, 14),
         d(12, 14),
         {"day 12-14", "range 12-14..12-14"}},
        {"nothing chosen", Mode::single, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        CalendarController::Options options;
        options.mode = c.mode;
        options.initialDay = c.initial;
        options.initialEndDay = c.initialEnd;
        // The callbacks already run while the calendar is being constructed, so the log has to
        // exist by then.
        CalendarController calendar(options, log.callbacks(), [] { return onDec16(QTime(10, 0)); });
        EXPECT_EQ(text(calendar.rangeStart()), text(c.start));
        EXPECT_EQ(text(calendar.rangeEnd()), text(c.end));
        EXPECT_EQ(log.lines, c.log);
    }
}

// In this mode a tap sets both ends to the same day, so no range is ever left open and the next
// tap replaces the day instead of extending it.
TEST(CalendarControllerTest, SingleDayModeMakesEveryTapTheDay)
{
    CalendarController::Options options;
    options.mode = Mode::single;
    options.firstDay = d(9, 17);
    options.lastDay = d(12, 22);
    // Both bounds are given, so the calendar works without a clock, and empty callbacks must be
    // tolerated by each tap. With the bounds of the fixed clock used above, 12-20 would have been
    // refused.
    CalendarController calendar(options, {}, {});
    calendar.tap(d(12, 20));
    calendar.tap(d(12, 3));
    EXPECT_EQ(text(calendar.rangeStart()), "2026-12-03");
    EXPECT_EQ(text(calendar.rangeEnd()), "2026-12-03");
    EXPECT_FALSE(calendar.isSelected(d(12, 20)));
}

TEST(CalendarControllerTest, MonthsRunFromTheFirstDaysMonthWithSundayFirstBlanks)
{
    CalendarController::Options options;
    options.firstDay = d(8, 20);
    options.lastDay = d(11, 3);
    // The lists cover whole months even though the bounds begin and end inside one, so August
    // starts with its first day and not with the 20th.
    const CalendarController calendar(options, {}, {});
    // August 2026 begins on a Saturday, November 2026 on a Sunday.
    const QList<CalendarController::Month> expected = {
        {2026, 8, 6, 31}, {2026, 9, 2, 30}, {2026, 10, 4, 31}, {2026, 11, 0, 30}};
    // A month holds its year, its number, the blanks before day 1 and its length. The blanks
    // follow from the month before: 6 + 31 = 37 leaves 2 over full weeks for September, 2 + 30
    // leaves 4 for October, and 4 + 31 leaves 0 for November.
    EXPECT_EQ(calendar.months(), expected);

    const auto august = calendar.cells(expected.at(0));
    // The blanks are empty cells at the front of the list, so day n stands at index blanks + n -
    // 1. In August the 20th is at 6 + 19 = 25.
    ASSERT_EQ(august.size(), 6 + 31);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(august.at(i).has_value());
    EXPECT_EQ(august.at(6)->day, d(8, 1));
    EXPECT_TRUE(august.at(6)->saturday);
    // Days outside the bounds still get a cell, so the grid stays complete; only the flag tells
    // them apart.
    EXPECT_FALSE(august.at(6)->inBounds);
    EXPECT_TRUE(august.at(6 + 19)->inBounds); // the 20th
    EXPECT_TRUE(august.at(6 + 19)->isFirstDay);
    EXPECT_TRUE(august.at(6 + 1)->sunday); // the 2nd

    const auto november = calendar.cells(expected.at(3));
    // November begins on a Sunday and has no blanks, so the index is simply the day minus one.
    ASSERT_EQ(november.size(), 30);
    EXPECT_TRUE(november.at(0)->sunday);
    EXPECT_TRUE(november.at(2)->inBounds);  // the 3rd, the last day
    EXPECT_FALSE(november.at(3)->inBounds); // the 4th

    // A year boundary.
    CalendarController::Options turn;
    turn.firstDay = d(12, 28);
    turn.lastDay = d(1, 3, 2027);
    // December has 2 blanks and 31 days, and 33 leaves 5 over full weeks, so the count carries on
    // correctly into January of the next year.
    const QList<CalendarController::Month> turnMonths = {{2026, 12, 2, 31}, {2027, 1, 5, 31}};
    EXPECT_EQ(CalendarController(turn, {}, {}).months(), turnMonths);
}

TEST(DayCellStyleTest, FollowsTheCaseTableInOrder)
{
    // The top byte is the opacity. P20 is P at 0x33, which is 51 of 255 or a fifth, and B50 is
    // black at about half.
    constexpr QRgb P = 0xff0855f2, P20 = 0x330855f2, W = 0xffffffff, B = 0xde000000, B50 = 0x80000000;
    struct Case
    {
        const char *name;
        Mode mode;
        std::optional<QDate> start;
        std::optional<QDate> end;
        QDate day;
        QRgb background;
        QRgb number;
        bool left;
        bool right;
        qreal margin;
    };
    // Bounds 2026-12-01 … 2026-12-16; 2026-12-06 is a Sunday, 2026-12-12 a Saturday.
    const auto none = std::nullopt;
    // An end of the range wins over the other rules, so a selected first day is drawn like any
    // start. Days inside the range are rounded only where a week's row breaks: left on a Sunday,
    // right on a Saturday. A start with a later end stays square on the right even on a Saturday,
    // while a start alone is rounded on both sides.
    const Case cases[] = {
        {"range start", Mode::range, d(12, 4), d(12, 9), d(12, 4), P, W, true, false, 0},
        {"range end", Mode::range, d(12, 4), d(12, 9), d(12, 9), P, W, false, true, 0},
        {"inside, a weekday", Mode::range, d(12, 4), d(12, 9), d(12, 8), P20, P, false, false, 0},
        {"inside, a Sunday", Mode::range, d(12, 4), d(12, 15), d(12, 6), P20, P, true, false, 0},
        {"inside, a Saturday", Mode::range, d(12, 4), d(12, 15), d(12, 12), P20, P, false, true, 0},
        {"start = end", Mode::range, d(12, 9), d(12, 9), d(12, 9), P, W, true, true, 0},
        {"start only", Mode::range, d(12, 9), none, d(12, 9), P, W, true, true, 0},
        {"start on a Saturday, the end later", Mode::range, d(12, 12), d(12, 14), d(12, 12), P, W, true, false, 0},
        {"the first day, not selected", Mode::range, d(12, 9), none, d(12, 1), W, B, false, false, 0},
        {"the first day, selected", Mode::range, d(12, 1), d(12, 3), d(12, 1), P, W, true, false, 0},
        {"before the first day", Mode::range, d(12, 9), none, d(11, 30), W, B50, false, false, 0},
        {"after the last day", Mode::range, none, none, d(12, 17), W, B50, false, false, 0},
        {"in bounds, range mode", Mode::range, none, none, d(12, 10), W, B, false, false, 0},
        {"in bounds, single-day mode", Mode::single, d(12, 9), d(12, 9), d(12, 10), P20, B, true, true, 2},
        {"the day, single-day mode", Mode::single, d(12, 9), d(12, 9), d(12, 9), P, W, true, true, 2},
        {"the first day, single-day mode", Mode::single, d(12, 9), d(12, 9), d(12, 1), W, B, true, true, 2},
        {"out of bounds, single-day mode", Mode::single, none, none, d(12, 20), W, B50, true, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarController::Options options;
        options.mode = c.mode;
        options.firstDay = d(12, 1);
        options.lastDay = d(12, 16);
        options.initialDay = c.start;
        // In single-day mode no end is passed, as the calendar sets it to the chosen day itself.
        options.initialEndDay = c.mode == Mode::range ? c.end : std::nullopt;
        const CalendarController calendar(options, {}, {});
        // If an opening day were refused, the style would be worked out for another selection than
        // the table says, so the case stops here.
        ASSERT_EQ(text(calendar.rangeStart()), text(c.start));
        const DayCellStyle style = app::dayCellStyle(calendar.cell(c.day), c.mode, calendar.rangeStart(),
                                                     calendar.rangeEnd());
        // The colour is built with its opacity, because the plain QColor constructor for a QRgb
        // ignores it and P20 would then equal P.
        EXPECT_EQ(style.background, QColor::fromRgba(c.background));
        EXPECT_EQ(style.number, QColor::fromRgba(c.number));
        EXPECT_EQ(style.curvedLeft, c.left);
        EXPECT_EQ(style.curvedRight, c.right);
        // The margin depends on the mode alone: 2 sets single days apart, while 0 lets the days of
        // a range join into one band.
        EXPECT_EQ(style.margin, c.margin);
    }
}
