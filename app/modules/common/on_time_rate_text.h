#pragma once

#include <QString>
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
};

} // namespace app
