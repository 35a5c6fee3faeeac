/*
 * Formats dates by replacing pattern letters with numbers, one field after another, and parses ISO
 * texts back into dates. Nearly every date result passes through formatDate, which converts to
 * local time and answers an invalid date with an empty text; the other helpers rely on that
 * instead of checking for themselves. Durations take a separate path.
 */
#include "date_util.h"

#include <QRegularExpression>

#include <algorithm>

namespace app {

namespace {

QString twoDigits(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// One field of the pattern: a doubled form pads values below 10 with a single "0".
void replaceField(QString &out, QChar letter, const QString &doubled, int value)
{
    // Replaces every occurrence of the letter, so a pattern cannot hold these letters as literal
    // text. For 5, "MM" gives "05" and "M" gives "5". Inserted digits contain no letters, so later
    // fields leave them alone.
    if (!out.contains(letter))
        return;
    if (out.contains(doubled))
        out.replace(doubled, value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value));
    else
        out.replace(letter, QString::number(value));
}

} // namespace

QString DateUtil::formatDate(const QDateTime &dateTime, const QString &pattern)
{
    if (!dateTime.isValid())
        return {};
    const QDateTime local = dateTime.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    QString out = pattern.isNull() ? kDefaultPattern : pattern;

    if (out.contains(QLatin1String("yy"))) {
        const QString year = QString::number(date.year());
        // The four-letter form has to be tested first: replacing "yy" inside "yyyy" would turn
        // 2024 into "2424".
        if (out.contains(QLatin1String("yyyy")))
            out.replace(QLatin1String("yyyy"), year);
        else
            out.replace(QLatin1String("yy"), year.right(2));
    }
    replaceField(out, QLatin1Char('M'), QStringLiteral("MM"), date.month());
    replaceField(out, QLatin1Char('d'), QStringLiteral("dd"), date.day());
    replaceField(out, QLatin1Char('H'), QStringLiteral("HH"), time.hour());
    replaceField(out, QLatin1Char('m'), QStringLiteral("mm"), time.minute());
    replaceField(out, QLatin1Char('s'), QStringLiteral("ss"), time.second());
    replaceField(out, QLatin1Char('S'), QStringLiteral("SSS"), time.msec());
    return out;
}

QString DateUtil::formatDateMs(qint64 epochMs, const QString &format)
{
    return formatDate(getDateTimeByMs(epochMs), format);
}

QDateTime DateUtil::getDateTimeByMs(qint64 epochMs)
{
    return QDateTime::fromMSecsSinceEpoch(epochMs, Qt::LocalTime);
}

QString DateUtil::formatDateStr(const QString &text)
{
    // Extended (2024-05-07T09:03:08.123+08:00) or basic (20240507T090308Z) form; the time, its
    // seconds and fraction and the zone are optional.
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})(-?)(\d\d)\2(\d\d))"
                                                       R"((?:[T ](\d\d)(?:(:?)(\d\d)(?:\6(\d\d)(?:[.,](\d+))?)?)?)"
                                                       R"((?: ?([zZ])| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    // The back-references demand consistent separators: "2024-0507" does not match, because the
    // first "-" must come again.
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    // Parts left out read as 0, so a bare date means midnight. The fraction is cut or filled to
    // three digits: "5" becomes 500 ms, "123456" becomes 123 ms.
    const QTime time(m.captured(5).toInt(), m.captured(7).toInt(), m.captured(8).toInt(),
                     m.captured(9).left(3).leftJustified(3, QLatin1Char('0')).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    // Without a zone the text counts as local time. With one, the day may shift on conversion:
    // 23:30 at "Z" falls on the next day where local time is eight hours ahead.
    QDateTime dateTime(date, time, Qt::LocalTime);
    if (m.hasCaptured(10)) {
        dateTime = QDateTime(date, time, Qt::UTC);
    } else if (m.hasCaptured(11)) {
        const int hours = m.captured(12).toInt();
        const int minutes = m.captured(13).toInt();
        if (hours > 23 || minutes > 59)
            return {};
        const int sign = m.captured(11) == QLatin1String("-") ? -1 : 1;
        dateTime = QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60));
    }
    return formatDate(dateTime, QStringLiteral("yyyy-MM-dd"));
}

QString DateUtil::firstDayOfMonth(const QDateTime &dateTime)
{
    const QDate date = dateTime.toLocalTime().date();
    return formatDate(QDateTime(QDate(date.year(), date.month(), 1), QTime(0, 0)), QStringLiteral("yyyy-MM-dd"));
}

QString DateUtil::lastDayOfMonth(const QDateTime &dateTime)
{
    const QDate date = dateTime.toLocalTime().date();
    // Going back one day from the first of the next month handles every month length and the turn
    // of the year: February 2024 goes to 1 March, then 29 February.
    const QDate lastDay = QDate(date.year(), date.month(), 1).addMonths(1).addDays(-1);
    return formatDate(QDateTime(lastDay, QTime(0, 0)), QStringLiteral("yyyy-MM-dd"));
}

QString DateUtil::formatDurationInSeconds(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    const qint64 hours = seconds / 3600;
    const qint64 rest = seconds % 3600;
    // From one hour on the seconds are dropped: 3725 leaves a rest of 125 and shows "1时02分".
    if (hours > 0)
        return QString::number(hours) + QStringLiteral("时") + twoDigits(rest / 60) + QStringLiteral("分");
    return twoDigits(rest / 60) + QStringLiteral("分") + twoDigits(rest % 60) + QStringLiteral("秒");
}

QString DateUtil::getStringMMdd(const QDateTime &dateTime)
{
    return formatDate(dateTime, QStringLiteral("MM-dd"));
}

} // namespace app
