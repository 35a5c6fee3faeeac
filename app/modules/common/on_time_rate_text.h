#pragma once

#include "data/models/board_models.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

namespace app {

/// The on-time rate as the statistics tab and the ranking page write it: of `finished` orders on
/// time against `overtime` ones, with one decimal and "%" ("100.0%" while there are none), and
/// whether it is below the target.
struct OnTimeRateText
{
    /// On-time rates below this share are shown in red.
    static constexpr double kTarget = 0.95;

    QString text;
    bool low = false;

    [[nodiscard]] static OnTimeRateText of(qint64 finished, qint64 overtime);

    /// The cells of the per-origin row, one map a rate in the list's order: "name", the origin
    /// (empty when absent), and "rate", its figure with "%" ("-" when absent). The two are shown
    /// apart, so a narrow cell cuts the name and never the figure.
    [[nodiscard]] static QVariantList originCells(const QList<OnTimeRate> &rates);
};

} // namespace app
