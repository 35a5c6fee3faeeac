#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Geometry of CustomTimeLineItem.qml, one row of the trip timeline: the leading box, the dot
/// column and the card side by side, the row as tall as its tallest part.
class CustomTimeLineItemLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr qreal kLeadingMinHeight = 30;
    static constexpr qreal kLeadingInset = 8;
    static constexpr qreal kDotSize = 10;
    static constexpr qreal kDotInsetX = 1;
    static constexpr qreal kDotInsetY = 5;
    static constexpr qreal kLineWidth = 2;

    explicit CustomTimeLineItemLayout(QObject *parent = nullptr);

    /// The row's height for a leading element and a card of these heights.
    Q_INVOKABLE [[nodiscard]] static qreal rowHeight(qreal leadingHeight, qreal cardHeight);
    /// The line under the dot: the rest of the row below the dot's box; 0 on the last row.
    Q_INVOKABLE [[nodiscard]] static qreal lineHeight(qreal rowHeight, bool isLast);
};

} // namespace app
