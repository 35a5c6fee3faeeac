#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace app {

/// Reads "now" as local date and time.
using LocalClock = std::function<QDateTime()>;

/// The date picker's calendar: the selectable bounds, the months it lists, each month's cells
/// and the tap rules of its two modes. Everything is in local calendar days, so a bound or an
/// opening day that carries a time of day still selects and bounds its whole day.
class CalendarController
{
public:
    /// Default span before now when no first day is given: 90 days (7,776,000 s).
    static constexpr qint64 kDefaultSpanSeconds = 7'776'000;

    enum class Mode { single, range };

    struct Callbacks
    {
        /// The tapped day, after each change of the selection.
        std::function<void(QDate)> onDay;
        /// Start and end (none while only a start is chosen), right after onDay.
        std::function<void(QDate, std::optional<QDate>)> onRange;
        /// A tap on a day before the first selectable day.
        std::function<void(QDate)> onBeforeFirst;
        /// A tap on a day after the last selectable day.
        std::function<void(QDate)> onAfterLast;
    };

    struct Options
    {
        /// Defaults to now − 90 days.
        std::optional<QDate> firstDay;
        /// Defaults to now.
        std::optional<QDate> lastDay;
        Mode mode = Mode::range;
        /// Range mode: the start chosen at opening; single-day mode: the day chosen at opening.
        std::optional<QDate> initialDay;
        /// Range mode: the end chosen at opening.
        std::optional<QDate> initialEndDay;
    };

    /// One month of the list: `leadingBlanks` empty cells (the grid begins on Sunday), then the
    /// days 1 to `dayCount`.
    struct Month
    {
        int year = 0;
        int month = 0;
        int leadingBlanks = 0;
        int dayCount = 0;
        friend bool operator==(const Month &, const Month &) = default;
    };

    /// What one day cell shows.
    struct DayCell
    {
        QDate day;
        bool selected = false;
        bool sunday = false;
        bool saturday = false;
        bool inBounds = false;
        /// The first selectable day's own date.
        bool isFirstDay = false;
    };

    /// Applies the opening choice as taps (with both callbacks): the start or day when it is
    /// the first day or later, then the end when given and the last day or earlier.
    CalendarController(const Options &options, Callbacks callbacks, const LocalClock &now);

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] QDate firstDay() const { return m_firstDay; }
    [[nodiscard]] QDate lastDay() const { return m_lastDay; }
    [[nodiscard]] std::optional<QDate> rangeStart() const { return m_start; }
    [[nodiscard]] std::optional<QDate> rangeEnd() const { return m_end; }

    /// The months from the first day's month through the last day's month, oldest first.
    [[nodiscard]] QList<Month> months() const;
    /// The cells of `month`: a none for each leading blank, then one per day.
    [[nodiscard]] QList<std::optional<DayCell>> cells(const Month &month) const;
    [[nodiscard]] DayCell cell(QDate day) const;
    [[nodiscard]] bool isSelected(QDate day) const;
    [[nodiscard]] bool inBounds(QDate day) const;

    /// A tap on `day`. Returns whether the selection changed (out of bounds: no change, the
    /// matching out-of-range callback instead).
    bool tap(QDate day);

    /// The month of `day` as the list names it.
    [[nodiscard]] static Month monthOf(int year, int month);

private:
    void select(QDate day);

    Mode m_mode;
    QDate m_firstDay;
    QDate m_lastDay;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    Callbacks m_callbacks;
};

/// How a day cell is drawn: background, number colour, which side's corners are curved
/// (radius 8) and the margin on every side.
struct DayCellStyle
{
    static constexpr qreal kRadius = 8;
    static constexpr qreal kSingleDayMargin = 2;

    QColor background;
    QColor number;
    bool curvedLeft = false;
    bool curvedRight = false;
    qreal margin = 0;
    friend bool operator==(const DayCellStyle &, const DayCellStyle &) = default;
};

/// The style of `cell` under the selection `start`/`end` in `mode`, tested in this order:
/// a range end, inside the range, the first day's own date, out of bounds, in bounds.
[[nodiscard]] DayCellStyle dayCellStyle(const CalendarController::DayCell &cell, CalendarController::Mode mode,
                                        std::optional<QDate> start, std::optional<QDate> end);

} // namespace app
