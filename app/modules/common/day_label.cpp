/*
 * Compares the two days as yyyy-MM-dd text, so the time of day plays no part.
 */
#include "modules/common/day_label.h"

namespace app {

QString DayLabel::of(const QDateTime &day, const QDateTime &today)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    const QString text = day.toString(format);
    return text == today.toString(format) ? kToday : text;
}

} // namespace app
