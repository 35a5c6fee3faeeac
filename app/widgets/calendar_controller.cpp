/*
 * Keeps a day selection within two bounds and derives from it what a calendar grid shows. The
 * constructor settles the bounds first, then sends the opening days through select(), the same
 * path an accepted tap() takes. cells() and cell() read the current selection into plain values,
 * so they have to be fetched again after a change. dayCellStyle() keeps no state and must be given
 * the same start and end that the cell was built from.
 */
#include "widgets/calendar_controller.h"

namespace app {

namespace {

constexpr QRgb kPrimary = 0xff0855f2;
/// The primary colour at alpha 51 of 255.
constexpr QRgb kPrimaryTint = 0x330855f2;
/// Day numbers: black at 87 %.
constexpr QRgb kNumber = 0xde000000;
constexpr QRgb kDimmedNumber = 0x80000000;
constexpr QRgb kWhite = 0xffffffff;

} // namespace

// The callbacks are stored before the body runs because select() calls them; they can therefore
// fire before the constructor has returned.
CalendarController::CalendarController(const Options &options, Callbacks callbacks, const LocalClock &now)
    : m_mode(options.mode)
    , m_callbacks(std::move(callbacks))
{
    const QDateTime present = now ? now() : QDateTime::currentDateTime();
    // Seconds are subtracted before the date is taken: noon on 31 March of a common year gives 31
    // December. A clock change within the span can move the result by a day when now is close to
    // midnight.
    m_firstDay = options.firstDay.value_or(present.addSecs(-kDefaultSpanSeconds).date());
    m_lastDay = options.lastDay.value_or(present.date());

    // The start has to go first: in range mode the second select() closes the range that the first
    // one opened.
    if (options.initialDay && options.initialDay->isValid() && *options.initialDay >= m_firstDay)
        select(*options.initialDay);
    if (options.initialEndDay && options.initialEndDay->isValid() && *options.initialEndDay <= m_lastDay)
        select(*options.initialEndDay);
}

CalendarController::Month CalendarController::monthOf(int year, int month)
{
    const QDate first(year, month, 1);
    // Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0 blanks and leaves the
    // rest: a month starting on Wednesday gets 3.
    return {year, month, first.dayOfWeek() % 7, first.daysInMonth()};
}

QList<CalendarController::Month> CalendarController::months() const
{
    QList<Month> out;
    if (!m_firstDay.isValid() || !m_lastDay.isValid() || m_lastDay < m_firstDay)
        return out;
    // Stepping from the 1st keeps addMonths() from shortening the day and lets the last month
    // compare equal: 20 January to 5 March lists three months.
    QDate cursor(m_firstDay.year(), m_firstDay.month(), 1);
    const QDate end(m_lastDay.year(), m_lastDay.month(), 1);
    for (; cursor <= end; cursor = cursor.addMonths(1))
        out.append(monthOf(cursor.year(), cursor.month()));
    return out;
}

QList<std::optional<CalendarController::DayCell>> CalendarController::cells(const Month &month) const
{
    // Sizing the list fills it with empty optionals. With 3 blanks and 31 days it ends at 34
    // entries; the last week is not padded.
    QList<std::optional<DayCell>> out(month.leadingBlanks);
    for (int day = 1; day <= month.dayCount; ++day)
        out.append(cell(QDate(month.year, month.month, day)));
    return out;
}

bool CalendarController::isSelected(QDate day) const
{
    if (!m_start)
        return false;
    if (!m_end)
        return day == *m_start;
    return day >= *m_start && day <= *m_end;
}

bool CalendarController::inBounds(QDate day) const
{
    return day >= m_firstDay && day <= m_lastDay;
}

CalendarController::DayCell CalendarController::cell(QDate day) const
{
    const int weekday = day.dayOfWeek();
    return {day, isSelected(day), weekday == 7, weekday == 6, inBounds(day), day == m_firstDay};
}

bool CalendarController::tap(QDate day)
{
    // An invalid date sorts before valid ones and would otherwise be reported as a tap before the
    // first day.
    if (!day.isValid())
        return false;
    if (day < m_firstDay) {
        if (m_callbacks.onBeforeFirst)
            m_callbacks.onBeforeFirst(day);
        return false;
    }
    if (day > m_lastDay) {
        if (m_callbacks.onAfterLast)
            m_callbacks.onAfterLast(day);
        return false;
    }
    select(day);
    return true;
}

// In range mode a tap opens a range when none is open and closes it otherwise. Taps on 10, 5 and 7
// give 10 with no end, then 5 to 10, then 7 with no end; tapping one day twice gives a one-day
// range. Bounds are not tested here, so callers test them first.
void CalendarController::select(QDate day)
{
    if (m_mode == Mode::single) {
        m_start = day;
        m_end = day;
    } else if (!m_start || m_end) {
        m_start = day;
        m_end.reset();
    } else if (day < *m_start) {
        // The old start must move to the end before it is overwritten.
        m_end = m_start;
        m_start = day;
    } else {
        m_end = day;
    }
    if (m_callbacks.onDay)
        m_callbacks.onDay(day);
    if (m_callbacks.onRange && m_start)
        m_callbacks.onRange(*m_start, m_end);
}

DayCellStyle dayCellStyle(const CalendarController::DayCell &cell, CalendarController::Mode mode,
                          std::optional<QDate> start, std::optional<QDate> end)
{
    DayCellStyle style;
    const bool isEnd = (start && cell.day == *start) || (end && cell.day == *end);
    if (cell.selected && isEnd) {
        style.background = QColor::fromRgba(kPrimary);
        style.number = QColor::fromRgba(kWhite);
    } else if (cell.selected) {
        style.background = QColor::fromRgba(kPrimaryTint);
        style.number = QColor::fromRgba(kPrimary);
    } else if (cell.isFirstDay) {
        // Tested ahead of the in-bounds case so that in single mode the first day stays white
        // while other unselected days in bounds are tinted.
        style.background = QColor::fromRgba(kWhite);
        style.number = QColor::fromRgba(kNumber);
    } else if (!cell.inBounds) {
        style.background = QColor::fromRgba(kWhite);
        style.number = QColor::fromRgba(kDimmedNumber);
    } else if (mode == CalendarController::Mode::range) {
        style.background = QColor::fromRgba(kWhite);
        style.number = QColor::fromRgba(kNumber);
    } else {
        style.background = QColor::fromRgba(kPrimaryTint);
        style.number = QColor::fromRgba(kNumber);
    }

    if (mode == CalendarController::Mode::single) {
        style.curvedLeft = style.curvedRight = true;
        style.margin = DayCellStyle::kSingleDayMargin;
        return style;
    }
    if (!cell.selected)
        return style;
    const bool isStart = start && cell.day == *start;
    const bool isLast = end && cell.day == *end;
    if (isStart && isLast) {
        style.curvedLeft = style.curvedRight = true;
    } else if (isStart) {
        style.curvedLeft = true;
        // A start without an end stands alone and is curved on both sides; once there is an end,
        // its right side stays square to join the strip.
        style.curvedRight = !end.has_value();
    } else if (isLast) {
        style.curvedRight = true;
    } else {
        // Inside a range the strip is rounded only where a week row begins or ends.
        style.curvedLeft = cell.sunday;
        style.curvedRight = cell.saturday;
    }
    return style;
}

} // namespace app
