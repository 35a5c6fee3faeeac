#include "utils/ui_util.h"

#include "pagekit/screen_adapter.h"

#include <algorithm>

namespace app {

std::optional<double> UIUtil::s_screenWidth;

double UIUtil::screenWidth()
{
    if (!s_screenWidth)
        s_screenWidth = pagekit::ScreenAdapter::instance().screenWidth();
    return *s_screenWidth;
}

void UIUtil::resetScreenWidthForTesting()
{
    s_screenWidth.reset();
}

double UIUtil::getRealSize(double size)
{
    return size * std::min(screenWidth() / kDesignWidth, kMaxRealRatio);
}

double UIUtil::getScaleWithMaxSize(double size)
{
    return size * std::min(screenWidth() / kDesignWidth, kMaxScaleRatio);
}

} // namespace app
