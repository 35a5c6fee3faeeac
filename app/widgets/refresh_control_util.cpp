/*
 * Builds the app's header and footer styles by starting from the component styles and overwriting
 * selected fields. Whatever is not assigned keeps the component's value, such as the failure
 * texts.
 */
#include "refresh_control_util.h"

namespace app {

RefreshIndicatorStyle RefreshControlUtil::buildCustomHeader()
{
    RefreshIndicatorStyle header = RefreshIndicatorStyle::componentHeader();
    header.pullingText = QStringLiteral("下拉刷新");
    header.readyText = QStringLiteral("松开后开始刷新");
    header.processingText = QStringLiteral("正在刷新...");
    header.processedText = QStringLiteral("刷新完成");
    header.messageText = QStringLiteral("最后刷新时间 %T");
    header.showMessage = true;
    header.triggerDistance = kHeaderTriggerDistance;
    header.extent = kHeaderExtent;
    // fromRgba keeps the alpha of 0xCC; the QColor constructor taking a QRgb would ignore it and
    // give an opaque colour.
    header.textColor = QColor::fromRgba(kIndicatorTextColor);
    header.messageColor = QColor::fromRgba(kIndicatorTextColor);
    return header;
}

RefreshIndicatorStyle RefreshControlUtil::buildCustomFooter()
{
    RefreshIndicatorStyle footer = RefreshIndicatorStyle::componentFooter();
    footer.pullingText = QStringLiteral("上拉加载更多");
    footer.readyText = QStringLiteral("松开后开始加载");
    footer.processingText = QStringLiteral("正在加载...");
    footer.processedText = QStringLiteral("加载完成");
    footer.noMoreText = QStringLiteral("没有更多内容了");
    footer.messageText = QStringLiteral("加载时间 %T");
    // The message text is still set, so turning this on is enough to show it.
    footer.showMessage = false;
    footer.textColor = QColor::fromRgba(kIndicatorTextColor);
    footer.messageColor = QColor::fromRgba(kIndicatorTextColor);
    return footer;
}

} // namespace app
