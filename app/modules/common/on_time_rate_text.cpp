/*
 * Turns on-time figures into display text, keeping the below-target flag apart from the rounded
 * figure.
 */
#include "modules/common/on_time_rate_text.h"

namespace app {

OnTimeRateText OnTimeRateText::of(qint64 finished, qint64 overtime)
{
    const qint64 all = finished + overtime;
    if (all == 0)
        return {QStringLiteral("100.0%"), false}; // nothing finished yet: not below the target
    // The flag uses the unrounded share: 9499 finished and 501 overtime give 0.9499, shown as
    // "95.0%" yet still low.
    const double share = double(finished) / double(all);
    return {QString::number(share * 100, 'f', 1) + QLatin1Char('%'), share < kTarget};
}

QVariantList OnTimeRateText::originCells(const QList<OnTimeRate> &rates)
{
    QVariantList cells;
    for (const OnTimeRate &rate : rates) {
        cells.append(
            QVariantMap{{QStringLiteral("name"), rate.originName.value_or(QString())},
                        {QStringLiteral("rate"), rate.rate ? *rate.rate + QLatin1Char('%') : QStringLiteral("-")}});
    }
    return cells;
}

} // namespace app
