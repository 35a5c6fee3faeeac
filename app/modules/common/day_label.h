#pragma once

#include <QDateTime>
#include <QString>

namespace app {

/// The day label of the staff pages (the shift schedule and the attendance record).
class DayLabel
{
public:
    DayLabel() = delete;

    static inline const QString kToday = QStringLiteral("今日");

    /// "今日" when `day` is `today`'s date, else the day as yyyy-MM-dd.
    [[nodiscard]] static QString of(const QDateTime &day, const QDateTime &today);
};

} // namespace app
