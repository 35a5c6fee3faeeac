#pragma once

#include <QColor>
#include <QString>

namespace app {

/// Texts, colours and distances of one indicator of a pull-to-refresh list (the header above the
/// list or the footer below it). A default-built style holds the list component's own values;
/// the app replaces the ones it cares about and installs the result as the default of every list.
struct RefreshIndicatorStyle
{
    /// Shown while the list is pulled less than the trigger distance.
    QString pullingText;
    /// Shown once the pull passed the trigger distance: letting go starts the work.
    QString readyText;
    /// Shown while the work runs.
    QString processingText;
    /// Shown for a moment after the work ended well.
    QString processedText;
    /// Shown for a moment after the work failed.
    QString failedText = QStringLiteral("加载失败");
    /// Shown by a footer when there is nothing more to load.
    QString noMoreText = QStringLiteral("没有更多了");
    /// The info line under the main text; "%T" is replaced by the time of the last completion.
    QString messageText = QStringLiteral("%T");
    bool showMessage = true;
    /// Pull distance, in points, past which letting go starts the work.
    qreal triggerDistance = 70;
    /// Height, in points, the indicator keeps while the work runs.
    qreal extent = 60;
    QColor textColor = QColor::fromRgba(0xFF333333);
    QColor messageColor = QColor::fromRgba(0xFF666666);

    /// The list component's own header: pull down to refresh.
    [[nodiscard]] static RefreshIndicatorStyle componentHeader()
    {
        RefreshIndicatorStyle style;
        style.pullingText = QStringLiteral("下拉可以刷新");
        style.readyText = QStringLiteral("释放立即刷新");
        style.processingText = QStringLiteral("刷新中...");
        style.processedText = QStringLiteral("刷新成功");
        style.failedText = QStringLiteral("刷新失败");
        return style;
    }

    /// The list component's own footer: pull up to load more.
    [[nodiscard]] static RefreshIndicatorStyle componentFooter()
    {
        RefreshIndicatorStyle style;
        style.pullingText = QStringLiteral("上拉可以加载");
        style.readyText = QStringLiteral("释放立即加载");
        style.processingText = QStringLiteral("加载中...");
        style.processedText = QStringLiteral("加载成功");
        style.failedText = QStringLiteral("加载失败");
        return style;
    }

    friend bool operator==(const RefreshIndicatorStyle &, const RefreshIndicatorStyle &) = default;
};

} // namespace app
