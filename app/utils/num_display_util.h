#pragma once

#include <QString>

namespace app {

/// Elapsed-time texts, short forms of large counts and phone numbers without blanks.
class NumDisplayUtil
{
public:
    /// Elapsed time with a leading space: " 5分3秒", " 3秒" under an hour; " 1.5天" (days to one
    /// decimal, a half rounded up) from 24 hours on unless `useHours`; else " 2时5分". Numbers are
    /// not padded. A negative count counts as 0.
    static QString durationSecondDisPlay(qint64 seconds, bool useHours = false);
    /// The count, or "1.23k" for 1000 to 9998, "12.34w" from 10000 on (two decimals, cut).
    /// 9999 stays "9999".
    static QString getDisplay(qint64 count);
    /// The number with exactly two decimals, cut rather than rounded: 9.998 gives "9.99".
    static QString formatNum(double number);
    /// The text without the blank characters around and between its words (a run of blanks
    /// ending at a word boundary, and a single blank right after a word).
    static QString getPhoneNum(const QString &text);
};

} // namespace app
