#pragma once

#include <QDateTime>
#include <QString>

namespace app {

/// Turns dates and durations into the texts the pages show. All dates are local time: a
/// date-time given in another zone is first converted to local time.
class DateUtil
{
public:
    /// The pattern used when none is given.
    static inline const QString kDefaultPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    /// Formats by a pattern of yyyy/yy, MM/M, dd/d, HH/H, mm/m, ss/s and SSS/S (a doubled letter
    /// pads values below 10 with one "0"; a single letter gives the plain number; where a pattern
    /// holds both forms only the doubled ones are replaced). An invalid date-time gives an empty
    /// text; a null pattern means kDefaultPattern.
    static QString formatDate(const QDateTime &dateTime, const QString &pattern = QString());
    /// formatDate of the local date-time of epoch milliseconds.
    static QString formatDateMs(qint64 epochMs, const QString &format = QString());
    /// The local date-time of epoch milliseconds.
    static QDateTime getDateTimeByMs(qint64 epochMs);
    /// An ISO 8601 date or date-time ("T" or a space between them) as "yyyy-MM-dd"; an empty text
    /// when the text is no such date.
    static QString formatDateStr(const QString &text);
    /// "yyyy-MM-dd" of the first day of the date-time's month.
    static QString firstDayOfMonth(const QDateTime &dateTime);
    /// "yyyy-MM-dd" of the last day of the date-time's month.
    static QString lastDayOfMonth(const QDateTime &dateTime);
    /// "1时02分" from one hour on, else "02分05秒". A negative count counts as 0.
    static QString formatDurationInSeconds(qint64 seconds);
    /// Month and day, two digits each, joined by "-".
    static QString getStringMMdd(const QDateTime &dateTime);
};

} // namespace app
