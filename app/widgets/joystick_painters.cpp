/*
 * Paints the two layers of the joystick's face, each on the largest centred disc that fits its
 * item. Setters store a value and emit a change signal only when it differs; the constructors
 * connect that signal to update(), so a repaint is scheduled for real changes alone. Both paint
 * methods leave early on an empty disc, clip to it in item coordinates, then move the origin and
 * draw. The static path builders depend only on their arguments and work in the moved coordinates:
 * about the centre for the pointer and arrow, from the top left corner for the wave.
 */
#include "joystick_painters.h"

#include "app_theme.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

namespace app {

namespace {

/// The disc inscribed in `item`: its centre and radius.
struct Disc
{
    QPointF centre;
    qreal radius = 0;
};

Disc discOf(const QQuickItem &item)
{
    // The shorter side sets the radius: a 200 × 120 item gets a disc of radius 60 centred at (100,
    // 60).
    return {QPointF(item.width() / 2, item.height() / 2), std::min(item.width(), item.height()) / 2};
}

QColor primary(int alpha)
{
    QColor color = QColor::fromRgba(AppTheme::kPrimary);
    color.setAlpha(alpha);
    return color;
}

// Has to run before the painter is translated, since the disc's centre is in item coordinates. The
// clip lasts until the caller's restore().
void clipToDisc(QPainter *painter, const Disc &disc)
{
    QPainterPath clip;
    clip.addEllipse(disc.centre, disc.radius, disc.radius);
    painter->setClipPath(clip);
}

} // namespace

GridPainter::GridPainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &GridPainter::faceChanged, this, [this] { update(); });
}

// Shared by the setters. The comparison is exact, so even a tiny change of angle repaints the
// face.
template <typename T>
void GridPainter::assign(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT faceChanged();
}

void GridPainter::setGridSpacing(qreal spacing)
{
    assign(m_gridSpacing, spacing);
}
void GridPainter::setRingInset(qreal inset)
{
    assign(m_ringInset, inset);
}
void GridPainter::setArrow(int arrow)
{
    assign(m_arrow, arrow);
}
void GridPainter::setPointerAngle(qreal radians)
{
    assign(m_pointerAngle, radians);
}
void GridPainter::setForward(bool forward)
{
    assign(m_forward, forward);
}

QPainterPath GridPainter::pointerPath(qreal r)
{
    // Apex outward, a few points inside the edge, on the vertical axis above the centre.
    const qreal apex = -r + r * 0.04;
    // For r = 100 the apex is at y = -96 and the base at y = -87, 14 wide.
    const qreal height = r * 0.09;
    const qreal halfBase = r * 0.07;
    QPainterPath path;
    path.moveTo(0, apex);
    path.lineTo(halfBase, apex + height);
    path.lineTo(-halfBase, apex + height);
    path.closeSubpath();
    return path;
}

QPainterPath GridPainter::arrowPath(qreal r, bool up)
{
    // A broad arrow about half the disc tall: head on top, shaft below.
    const qreal top = -r * 0.32;
    const qreal bottom = r * 0.28;
    const qreal neck = -r * 0.02;
    const qreal headHalf = r * 0.26;
    const qreal shaftHalf = r * 0.1;
    QPainterPath path;
    path.moveTo(0, top);
    path.lineTo(headHalf, neck);
    path.lineTo(shaftHalf, neck);
    path.lineTo(shaftHalf, bottom);
    path.lineTo(-shaftHalf, bottom);
    path.lineTo(-shaftHalf, neck);
    path.lineTo(-headHalf, neck);
    path.closeSubpath();
    // Mirroring about the horizontal axis moves the tip from -0.32 r to +0.32 r, so the down arrow
    // reaches as far below the centre as the up arrow does above it.
    if (!up)
        path = QTransform::fromScale(1, -1).map(path);
    return path;
}

void GridPainter::paint(QPainter *painter)
{
    const Disc disc = discOf(*this);
    const qreal r = disc.radius;
    if (r <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    clipToDisc(painter, disc);
    painter->translate(disc.centre);

    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(kDiscColor));
    painter->drawEllipse(QPointF(), r, r);

    // Grid chords through the centre and every spacing from it.
    if (m_gridSpacing > 0) {
        painter->setPen(QPen(QColor::fromRgba(kGridColor), 1));
        // Stopping short of r keeps the root's argument positive: for r = 100 and offset 60 the
        // half chord is 80. The check for a positive spacing matters too, as a step of 0 would
        // never end the loop.
        for (qreal offset = 0; offset < r; offset += m_gridSpacing) {
            const qreal half = std::sqrt(r * r - offset * offset);
            for (const qreal at : {offset, -offset}) {
                painter->drawLine(QPointF(at, -half), QPointF(at, half));
                painter->drawLine(QPointF(-half, at), QPointF(half, at));
            }
        }
    }

    // The directions more than 65° from the vertical, where the angle is at its limit.
    const QRectF box(-r, -r, 2 * r, 2 * r);
    // QPainter takes pie angles in sixteenths of a degree, counted anticlockwise from three
    // o'clock. A half width of 25° gives a start of -400 and a span of 800, and the second pie
    // covers 155° to 205° on the left.
    const int span = qRound(2 * kSectorHalfWidth * 16);
    painter->setPen(Qt::NoPen);
    painter->setBrush(primary(kSectorAlpha));
    painter->drawPie(box, qRound(-kSectorHalfWidth * 16), span);
    painter->drawPie(box, qRound((180 - kSectorHalfWidth) * 16), span);

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(primary(kOuterRingAlpha), 2));
    // The pen is centred on its path, so a radius of r - 1 keeps the whole 2-wide stroke inside
    // the clip.
    painter->drawEllipse(QPointF(), r - 1, r - 1);
    if (m_ringInset > 0 && m_ringInset < r) {
        painter->setPen(QPen(primary(kInnerRingAlpha), 1.5));
        painter->drawEllipse(QPointF(), r - m_ringInset, r - m_ringInset);
    }

    const qreal degrees = qRadiansToDegrees(m_pointerAngle);
    if (m_arrow == 1 || m_arrow == 2) {
        // The inner save and restore undo the arrow's rotation, which would otherwise add to the
        // pointer's below.
        painter->save();
        // Positive degrees turn clockwise, which moves an upward tip right but a downward tip
        // left; negating the angle when backward makes the down arrow lean right for positive x as
        // well.
        painter->rotate(m_forward ? degrees : -degrees);
        painter->setPen(Qt::NoPen);
        painter->setBrush(primary(kArrowAlpha));
        painter->drawPath(arrowPath(r, m_arrow == 1));
        painter->restore();
    }

    painter->rotate(degrees);
    painter->setPen(Qt::NoPen);
    painter->setBrush(primary(0xFF));
    painter->drawPath(pointerPath(r));
    painter->restore();
}

WaterWavePainter::WaterWavePainter(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &WaterWavePainter::waveChanged, this, [this] { update(); });
}

void WaterWavePainter::setLevel(qreal level)
{
    if (m_level == level)
        return;
    m_level = level;
    Q_EMIT waveChanged();
}

void WaterWavePainter::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT waveChanged();
}

void WaterWavePainter::setPhase(qreal phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT waveChanged();
}

QPainterPath WaterWavePainter::wavePath(qreal width, qreal height, qreal level, qreal phase)
{
    QPainterPath path;
    if (width <= 0 || height <= 0)
        return path;
    // y grows downward, so a higher level means a smaller y: height 200 at level 0.25 puts the
    // mean surface at 150, and the sine moves it by up to 10 either way.
    const qreal surface = height * (1 - level);
    path.moveTo(0, height);
    // Rounding up keeps steps at one point or less, and the last sample falls exactly on the right
    // edge: a width of 140.5 gives 141 steps.
    const int samples = std::max(1, int(std::ceil(width)));
    for (int i = 0; i <= samples; ++i) {
        const qreal x = width * i / samples;
        // Phases 0 and 1 give the same curve, so an animation can wrap from one to the other
        // without a jump.
        path.lineTo(x, surface + kAmplitude * std::sin(2 * M_PI * (x / width - phase)));
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

void WaterWavePainter::paint(QPainter *painter)
{
    const Disc disc = discOf(*this);
    if (disc.radius <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    clipToDisc(painter, disc);
    // wavePath starts at (0, 0), so the origin goes to the corner of the disc's bounding square
    // rather than its centre.
    painter->translate(disc.centre - QPointF(disc.radius, disc.radius));
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawPath(wavePath(2 * disc.radius, 2 * disc.radius, m_level, m_phase));
    painter->restore();
}

} // namespace app
