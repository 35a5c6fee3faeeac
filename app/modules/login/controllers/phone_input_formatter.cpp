/*
 * Reduces an edited phone field to at most eleven digits in 3-4-4 groups. The caret is placed by
 * counting the digits before it, not the characters, so spaces that the formatting adds or removes
 * do not shift it.
 */
#include "modules/login/controllers/phone_input_formatter.h"

#include <algorithm>

namespace app {

namespace {
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

// The caret stays before a space until the next digit follows: 3 digits give 3, 4 give 5, and 8
// give 10.
int PhoneInputFormatter::cursorAfterDigits(int digitsBefore)
{
    if (digitsBefore <= 3)
        return digitsBefore;
    if (digitsBefore <= 7)
        return digitsBefore + 1;
    if (digitsBefore <= kMaxDigits)
        return digitsBefore + 2;
    return kMaxLength;
}

PhoneInputFormatter::Result PhoneInputFormatter::format(const QString &edited, int cursor)
{
    cursor = std::clamp(cursor, 0, int(edited.size()));
    // 1. digits only
    QString digits;
    // Digits past the eleventh are counted too; cursorAfterDigits then answers 13, the end of the
    // full text.
    int digitsBefore = 0;
    for (int i = 0; i < edited.size(); ++i) {
        if (!isAsciiDigit(edited.at(i)))
            continue;
        digits.append(edited.at(i));
        if (i < cursor)
            ++digitsBefore;
    }
    // 2. grouping of the first eleven digits: a space before the 4th and the 8th
    digits.truncate(kMaxDigits);
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i == 3 || i == 7)
            grouped.append(QLatin1Char(' '));
        grouped.append(digits.at(i));
    }
    // 3. length cap
    grouped.truncate(kMaxLength);
    return {grouped, std::min(cursorAfterDigits(digitsBefore), int(grouped.size()))};
}

} // namespace app
