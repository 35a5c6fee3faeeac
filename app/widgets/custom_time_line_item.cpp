/*
 * Works out a timeline row's height and the length of the line under its dot from one shared dot
 * box, so the two stay in step.
 */
#include "custom_time_line_item.h"

#include <algorithm>

namespace app {

namespace {
constexpr qreal kDotBox = CustomTimeLineItemLayout::kDotSize + 2 * CustomTimeLineItemLayout::kDotInsetY;
}

CustomTimeLineItemLayout::CustomTimeLineItemLayout(QObject *parent)
    : QObject(parent)
{
}

qreal CustomTimeLineItemLayout::rowHeight(qreal leadingHeight, qreal cardHeight)
{
    return std::max({leadingHeight, kLeadingMinHeight, kDotBox, cardHeight});
}

qreal CustomTimeLineItemLayout::lineHeight(qreal rowHeight, bool isLast)
{
    // A row 50 high leaves 50 − 20 = 30; the clamp keeps a lower row from going negative.
    return isLast ? 0 : std::max<qreal>(rowHeight - kDotBox, 0);
}

} // namespace app
