#pragma once

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <vector>

class QPainter;

namespace app {

/// Draws one frame of the loading car: scrolling background, sliding road dashes, the shadow
/// under the car, the bobbing body and the two turning wheels. Positions work out from the
/// paint size, the device pixel ratio and the two animation values; the canvas is scaled by
/// (sx, sy) and every position below is in those scaled units.
class CarPainter
{
public:
    /// Positions that depend on the paint area, the pixel ratio and the motion value.
    struct Layout
    {
        qreal carX = 0;
        qreal bob = 0;
        qreal wobble = 0;
        qreal base = 0;
        qreal bodyBottom = 0;
        qreal axle = 0;
        qreal roadY = 0;
    };

    static constexpr qreal kDefaultScale = 0.5;
    static constexpr qreal kCarWidth = 108;
    static constexpr qreal kCarHeight = 64;
    static constexpr qreal kCarOffset = 20;
    static constexpr qreal kBobAmplitude = 2.5;
    static constexpr qreal kBackgroundHeight = 150;
    static constexpr qreal kDashPeriod = 30;
    static constexpr qreal kDashLength = 20;
    static constexpr qreal kRoadWidth = 3;
    static constexpr QRgb kRoadColor = 0xFF197DD8;
    static constexpr QRgb kShadowColor = 0xFF3E3E4F;
    static constexpr qreal kShadowHeight = 6.4;
    static constexpr qreal kWheelRadius = 15;
    static constexpr std::array<qreal, 2> kWheelOffsets = {23.76, 81};
    static constexpr qreal kWheelLift = 6;

    /// `motion` and `background` are the animation values in [0, 1); absent pictures are null.
    CarPainter(qreal motion, qreal background, QImage body, QImage shadow, QImage backgroundImage, qreal sx, qreal sy,
               QImage wheel);

    /// Draws the frame into the area (0, 0, size) of `canvas`; `ratio` is the device pixel ratio.
    void paint(QPainter *canvas, QSizeF size, qreal ratio) const;

    [[nodiscard]] Layout layout(QSizeF size, qreal ratio) const;
    /// The two copies of the background picture of `pictureSize`, left one first.
    [[nodiscard]] std::array<QRectF, 2> backgroundRects(QSizeF size, QSizeF pictureSize) const;
    /// The road's dashes at height `roadY`.
    [[nodiscard]] std::vector<QLineF> roadDashes(QSizeF size, qreal roadY) const;
    [[nodiscard]] static QRectF shadowRect(const Layout &l, qreal ratio);
    [[nodiscard]] static QRectF bodyRect(const Layout &l);
    /// Where each wheel's centre is; the wheel is drawn in (-15, -15, 30, 30) around it.
    [[nodiscard]] static std::array<QPointF, 2> wheelCentres(const Layout &l);
    /// The wheels' turn, in degrees.
    [[nodiscard]] qreal wheelAngle() const;

private:
    qreal m_motion;
    qreal m_background;
    QImage m_body;
    QImage m_shadow;
    QImage m_backgroundImage;
    qreal m_sx;
    qreal m_sy;
    QImage m_wheel;
};

} // namespace app
