#pragma once

#include <optional>

namespace app {

/// Scales sizes drawn for the 375-point-wide design to the present screen, with a cap: unlike
/// the screen-size adapter, getRealSize never enlarges by more than 20 % and
/// getScaleWithMaxSize never enlarges at all. The screen width is read once, at the first use,
/// and kept for the life of the process (it does not follow rotation).
class UIUtil
{
public:
    static constexpr double kDesignWidth = 375.0;
    static constexpr double kMaxRealRatio = 1.2;
    static constexpr double kMaxScaleRatio = 1.0;

    /// `size` scaled by min(w / 375, 1.2).
    [[nodiscard]] static double getRealSize(double size);
    /// `size` scaled by min(w / 375, 1.0).
    [[nodiscard]] static double getScaleWithMaxSize(double size);

    /// The latched logical screen width (reads and latches it on first use).
    [[nodiscard]] static double screenWidth();
    /// Forgets the latched width, so the next use reads the screen again (tests).
    static void resetScreenWidthForTesting();

private:
    static std::optional<double> s_screenWidth;
};

} // namespace app
