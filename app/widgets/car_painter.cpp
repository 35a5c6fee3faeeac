/*
 * Computes and draws a single frame from values fixed at construction, so the same inputs give the
 * same picture. paint() works out one Layout and hands it to the helpers, which keeps road,
 * shadow, body and wheels aligned. It draws from back to front: background, road, shadow, body,
 * wheels.
 */
#include "car_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace app {

CarPainter::CarPainter(qreal motion, qreal background, QImage body, QImage shadow, QImage backgroundImage, qreal sx,
                       qreal sy, QImage wheel)
    : m_motion(motion)
    , m_background(background)
    , m_body(std::move(body))
    , m_shadow(std::move(shadow))
    , m_backgroundImage(std::move(backgroundImage))
    , m_sx(sx)
    , m_sy(sy)
    , m_wheel(std::move(wheel))
{
}

// With a 104 wide area, scale 0.5, ratio 2 and motion 0.25, carX is 104 - 54 + 20 = 70 and base is
// (104 - 64) / 2 = 20. The sine is 1, so bodyBottom is 86.5, axle 85 and roadY 84. Body and axle
// swing in step but by 2.5 and 1, which moves the body against the wheels while the road stays
// still.
CarPainter::Layout CarPainter::layout(QSizeF size, qreal ratio) const
{
    const qreal w = size.width();
    const qreal phase = 2 * std::numbers::pi * m_motion;
    Layout l;
    l.carX = w - kCarWidth * m_sx * 0.5 * ratio + kCarOffset;
    l.bob = kBobAmplitude * std::sin(phase);
    l.wobble = std::sin(phase);
    // Centred on the width on purpose: the area is wider than high, which puts the car low.
    l.base = (w - kCarHeight * m_sy * ratio) / 2;
    l.bodyBottom = kCarHeight + l.bob + l.base;
    l.axle = kCarHeight + l.wobble + l.base;
    l.roadY = kCarHeight + l.base;
    return l;
}

std::array<QRectF, 2> CarPainter::backgroundRects(QSizeF size, QSizeF pictureSize) const
{
    // The picture is scaled to height 150 with its proportions kept, so its height must not be
    // zero. A 300 × 100 picture becomes 450 wide; at background 0.5 the copies start at -225 and
    // 225. Near 1 the second copy reaches the place where the first began, which hides the jump
    // back to 0.
    const qreal k = kBackgroundHeight / pictureSize.height();
    const qreal w = pictureSize.width() * k;
    const qreal left = -m_background * w;
    const qreal top = size.height() - kBackgroundHeight;
    return {QRectF(QPointF(left, top), QPointF(left + w, size.height())),
            QRectF(QPointF(left + w, top), QPointF(left + 2 * w, size.height()))};
}

std::vector<QLineF> CarPainter::roadDashes(QSizeF size, qreal roadY) const
{
    // Dividing by the scale gives the width in scaled units: 104 / 0.5 = 208, and 208 / 30 rounds
    // up to 7, so six dashes are made. They start at 30 to 180 and slide left by one period per
    // loop, so each ends where its left neighbour began.
    const int count = int(std::ceil(size.width() / m_sx / kDashPeriod));
    std::vector<QLineF> dashes;
    for (int i = 1; i < count; ++i) {
        const qreal x = kDashPeriod * i - kDashPeriod * m_motion;
        dashes.emplace_back(x, roadY, x + kDashLength, roadY);
    }
    return dashes;
}

QRectF CarPainter::shadowRect(const Layout &l, qreal ratio)
{
    // The shadow is widest when the body is lowest. At bob 2.5 it grows by 5.4 to 113.4 and its
    // left edge moves out by 2.7, half of that, so it stays centred under the car.
    return QRectF(l.carX - 0.01 * l.bob * kCarWidth, l.axle + 7.5 - ratio, kCarWidth * (1 + 0.02 * l.bob),
                  kShadowHeight);
}

QRectF CarPainter::bodyRect(const Layout &l)
{
    return QRectF(QPointF(l.carX, l.bodyBottom - kCarHeight), QPointF(l.carX + kCarWidth, l.bodyBottom));
}

std::array<QPointF, 2> CarPainter::wheelCentres(const Layout &l)
{
    // Wheels follow the axle, not the body, so they move less than the car above them.
    return {QPointF(l.carX + kWheelOffsets[0], l.axle - kWheelLift),
            QPointF(l.carX + kWheelOffsets[1], l.axle - kWheelLift)};
}

qreal CarPainter::wheelAngle() const
{
    // One full turn per motion loop, so the angle does not jump when the loop restarts.
    return 360.0 * m_motion;
}

void CarPainter::paint(QPainter *canvas, QSizeF size, qreal ratio) const
{
    const Layout l = layout(size, ratio);
    canvas->save();
    canvas->setRenderHint(QPainter::Antialiasing);
    canvas->setRenderHint(QPainter::SmoothPixmapTransform);
    canvas->scale(m_sx, m_sy);

    // Also keeps backgroundRects() from dividing by the zero height of a null picture.
    if (!m_backgroundImage.isNull()) {
        for (const QRectF &r : backgroundRects(size, m_backgroundImage.size()))
            canvas->drawImage(r, m_backgroundImage);
    }

    // Round caps add half the pen width at each end: a dash of 20 shows as 23, leaving gaps of 7.
    QPen road(QColor::fromRgba(kRoadColor), kRoadWidth, Qt::SolidLine, Qt::RoundCap);
    canvas->setPen(road);
    canvas->setBrush(Qt::NoBrush);
    for (const QLineF &dash : roadDashes(size, l.roadY)) {
        QPainterPath path(dash.p1());
        path.lineTo(dash.p2());
        canvas->drawPath(path);
    }

    if (!m_shadow.isNull()) {
        // The shadow picture only tells that all pictures are in; the shadow is a flat oval.
        canvas->save();
        canvas->setPen(Qt::NoPen);
        canvas->setBrush(QColor::fromRgba(kShadowColor));
        canvas->drawEllipse(shadowRect(l, ratio));
        canvas->restore();
    }

    if (!m_body.isNull())
        canvas->drawImage(bodyRect(l), m_body);

    for (const QPointF &centre : wheelCentres(l)) {
        // Saved for each wheel so that the second is not placed relative to the first. Translating
        // before rotating makes the wheel turn about its own centre.
        canvas->save();
        canvas->translate(centre);
        canvas->rotate(wheelAngle());
        if (!m_wheel.isNull())
            canvas->drawImage(QRectF(-kWheelRadius, -kWheelRadius, 2 * kWheelRadius, 2 * kWheelRadius), m_wheel);
        canvas->restore();
    }
    canvas->restore();
}

} // namespace app
