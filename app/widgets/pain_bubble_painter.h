#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QImage;
class QPainter;

namespace app {

/// The map marker bubble: a box with curved corners and a pointer at the middle of its bottom
/// edge whose tip marks the position, a soft rim in the border colour, a round badge with one
/// character at the left and an optional label to its right. The marker-image utility paints it
/// into a picture of (label width + 52k) × 57k logical units at the device pixel ratio.
class PainBubblePainter
{
public:
    QColor fillColor = QColor::fromRgba(0xffffffff);
    QColor borderColor = QColor::fromRgba(0x0a999999);
    QString badgeText;
    QColor badgeColor;
    QString label;
    /// The screen adapter's width factor of the upright screen (upright width ÷ 375), taken when
    /// the painter is made.
    qreal k = screenFactor();

    static constexpr QRgb kBadgeTextColor = 0xffffffff;
    static constexpr QRgb kLabelColor = 0xff333333;
    /// The badge's left edge and the label's left edge past the badge's width, in design units
    /// (× k·p in device pixels): the badge ends 4 units before the label at every pixel ratio.
    static constexpr qreal kBadgeInset = 6;
    static constexpr qreal kLabelInset = 10;

    /// The screen adapter's width factor now, for the screen standing upright: its shorter side
    /// ÷ 375, the same while the window lies on its side (a drive page above the one drawing).
    [[nodiscard]] static qreal screenFactor();

    /// Paints the bubble for a picture of `logical` size at pixel ratio `p`; the painter draws
    /// in device pixels (a QImage of logical × p).
    void paint(QPainter &painter, QSizeF logical, qreal p) const;

    /// The badge's centre in device pixels, for a body `h` device pixels high at pixel ratio `p`:
    /// its left edge 6k·p from the picture's, halfway down the body.
    [[nodiscard]] QPointF badgeCentreOf(qreal h, qreal p) const;
    /// Where the label starts, in device pixels: the badge's diameter (30k·p) and 10k·p.
    [[nodiscard]] qreal labelLeft(qreal p) const;

    /// The outline for a body of `devicePixels` (W × H): corners of radius 10k·p drawn as
    /// quadratic curves, a pointer 2r wide and r deep under the middle of the bottom edge, the
    /// whole shifted by (p, p) to leave room for the rim.
    [[nodiscard]] static QPainterPath bubblePath(QSizeF devicePixels, qreal p, qreal k = 1.0);

    /// `mask`'s alpha blurred with a Gaussian of `sigma` pixels and kept solid inside: every
    /// pixel takes the larger of its own alpha and the blurred one. Colour is dropped; the
    /// result is `color` at that alpha.
    [[nodiscard]] static QImage solidBlur(const QImage &mask, qreal sigma, const QColor &color);
};

} // namespace app
