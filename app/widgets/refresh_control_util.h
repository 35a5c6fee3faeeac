#pragma once

#include "widgets/refresh_indicator_style.h"

namespace app {

/// The app's own look of the pull-to-refresh header and the load-more footer, which every
/// refreshable list of the app shows (installed as the lists' default at start).
class RefreshControlUtil
{
public:
    /// Colour of the indicators' texts and info lines: #333333 at alpha 204.
    static constexpr QRgb kIndicatorTextColor = 0xCC333333;
    static constexpr qreal kHeaderTriggerDistance = 50;
    static constexpr qreal kHeaderExtent = 50;

    /// The pull-to-refresh header, with its info line "最后刷新时间 %T" shown.
    [[nodiscard]] static RefreshIndicatorStyle buildCustomHeader();
    /// The load-more footer; its info line is not shown, and its distances are the list's own.
    [[nodiscard]] static RefreshIndicatorStyle buildCustomFooter();
};

} // namespace app
