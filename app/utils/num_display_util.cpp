/*
 * Builds short display texts from plain values, with no state kept between calls. Durations are
 * split with integer arithmetic, and only the day form is rounded. Large counts are divided as
 * doubles and pass through formatNum, which cuts the decimal text instead of rounding it. Phone
 * texts are reduced by one pattern that is compiled once.
 */
#include "num_display_util.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr qint64 kSecondsPerHour = 3600;
constexpr qint64 kHoursPerDay = 24;
constexpr qint64 kThousand = 1000;
constexpr qint64 kTenThousand = 10000;
constexpr qint64 kLastPlainCount = 9999;

} // namespace

QString NumDisplayUtil::durationSecondDisPlay(qint64 seconds, bool useHours)
{
    seconds = std::max<qint64>(seconds, 0);
    const qint64 hours = seconds / kSecondsPerHour;
    const qint64 minutes = seconds % kSecondsPerHour / 60;
    // From one hour on the seconds are dropped, so 7505 gives 2 hours and 5 minutes.
    const qint64 secs = seconds % 60;
    QString out = QStringLiteral(" ");
    if (hours == 0) {
        if (minutes > 0)
            out += QString::number(minutes) + QStringLiteral("分");
        return out + QString::number(secs) + QStringLiteral("秒");
    }
    // Adding half the divisor before dividing rounds to the nearest tenth: 30 hours give (600 +
    // 24) / 48 = 13, shown as 1.3.
    if (hours >= kHoursPerDay && !useHours) {
        // Tenths of a day, a half rounded up, in integers so that no binary fraction decides.
        const qint64 tenths = (hours * 10 * 2 + kHoursPerDay) / (kHoursPerDay * 2);
        return out + QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10)
               + QStringLiteral("天");
    }
    out += QString::number(hours) + QStringLiteral("时");
    if (minutes > 0)
        out += QString::number(minutes) + QStringLiteral("分");
    return out;
}

QString NumDisplayUtil::getDisplay(qint64 count)
{
    if (count >= kThousand && count < kLastPlainCount)
        return formatNum(double(count) / kThousand) + QLatin1Char('k');
    if (count >= kTenThousand)
        return formatNum(double(count) / kTenThousand) + QLatin1Char('w');
    // Counts below 1000, negative ones included, come out unchanged.
    return QString::number(count);
}

QString NumDisplayUtil::formatNum(double number)
{
    // Infinity and NaN have no decimals to cut.
    if (!std::isfinite(number))
        return QString::number(number);
    // The shortest text that reads back as the same number; whole numbers get ".0".
    QString shortest = QString::number(number, 'f', QLocale::FloatingPointShortest);
    if (!shortest.contains(QLatin1Char('.')))
        shortest += QStringLiteral(".0");
    // Cutting the text keeps 9998 at "9.99k", where rounding would show "10.00k".
    const qsizetype point = shortest.lastIndexOf(QLatin1Char('.'));
    if (shortest.size() - point - 1 >= 2)
        return shortest.left(point + 3);
    // Reached with a single decimal, so this only pads: 1.2 becomes "1.20".
    return QString::number(number, 'f', 2).left(point + 3);
}

QString NumDisplayUtil::getPhoneNum(const QString &text)
{
    // The blanks of the pattern are those of the JavaScript class \s; word boundaries are ASCII.
    static const QRegularExpression blanks(QStringLiteral(
        "[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]+\\b"
        "|\\b[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"));
    // Removal edits in place, hence the copy of the caller's text.
    return QString(text).remove(blanks);
}

} // namespace app
