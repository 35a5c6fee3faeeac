#pragma once

#include <QString>

namespace app {

/// A trip's status as the trip records and the trip detail show it: 0 in progress, 1 finished,
/// 2 cancelled.
class TripStatus
{
public:
    TripStatus() = delete;

    /// The status text of a card and of the trip detail's title ("" for -1 and unknown codes).
    [[nodiscard]] static QString text(int status);
    /// The colour of that text ("#333333" for -1 and unknown codes).
    [[nodiscard]] static QString color(int status);
};

} // namespace app
