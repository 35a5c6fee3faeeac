#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The joystick's face on the disc inscribed in the item: a grid of thin chords, an outer and an
/// inner ring, the two side sectors beyond 65° from the vertical, a faint arrow glyph and the
/// direction pointer at the top edge, swung about the centre by the pointer angle.
class GridPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// Distance between grid lines, in points.
    Q_PROPERTY(qreal gridSpacing READ gridSpacing WRITE setGridSpacing NOTIFY faceChanged)
    /// How far the inner ring lies inside the disc's edge, in points.
    Q_PROPERTY(qreal ringInset READ ringInset WRITE setRingInset NOTIFY faceChanged)
    /// 0 no arrow, 1 upward, 2 downward (JoystickState.Arrow).
    Q_PROPERTY(int arrow READ arrow WRITE setArrow NOTIFY faceChanged)
    /// Radians, clockwise on screen.
    Q_PROPERTY(qreal pointerAngle READ pointerAngle WRITE setPointerAngle NOTIFY faceChanged)
    /// Forward: the arrow turns with the pointer; backward: against it, so it leans to the knob.
    Q_PROPERTY(bool forward READ forward WRITE setForward NOTIFY faceChanged)
public:
    static constexpr QRgb kDiscColor = 0xFFF3F6FE;
    static constexpr QRgb kGridColor = 0xFFDCE1EA;
    static constexpr int kOuterRingAlpha = 0x66;
    static constexpr int kInnerRingAlpha = 0x40;
    static constexpr int kSectorAlpha = 0x1A;
    static constexpr int kArrowAlpha = 0x1F;
    /// Half the angular width of each side sector, degrees.
    static constexpr qreal kSectorHalfWidth = 25;

    explicit GridPainter(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    [[nodiscard]] qreal gridSpacing() const { return m_gridSpacing; }
    void setGridSpacing(qreal spacing);
    [[nodiscard]] qreal ringInset() const { return m_ringInset; }
    void setRingInset(qreal inset);
    [[nodiscard]] int arrow() const { return m_arrow; }
    void setArrow(int arrow);
    [[nodiscard]] qreal pointerAngle() const { return m_pointerAngle; }
    void setPointerAngle(qreal radians);
    [[nodiscard]] bool forward() const { return m_forward; }
    void setForward(bool forward);

    /// The pointer triangle for a disc of radius `r` centred at the origin, before rotation.
    [[nodiscard]] static QPainterPath pointerPath(qreal r);
    /// The arrow glyph pointing up (or down), centred at the origin.
    [[nodiscard]] static QPainterPath arrowPath(qreal r, bool up);

Q_SIGNALS:
    void faceChanged();

private:
    template <typename T>
    void assign(T &field, T value);

    qreal m_gridSpacing = 30;
    qreal m_ringInset = 30;
    int m_arrow = 0;
    qreal m_pointerAngle = 0;
    bool m_forward = true;
};

/// The joystick's wave: the disc inscribed in the item filled from the bottom to `level` with a
/// sine surface of amplitude 10 points, one period across the disc, shifted by `phase` (0 … 1).
class WaterWavePainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// 0 leaves only the crests at the bottom; 1 fills the disc to the top.
    Q_PROPERTY(qreal level READ level WRITE setLevel NOTIFY waveChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY waveChanged)
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY waveChanged)
public:
    static constexpr qreal kAmplitude = 10;

    explicit WaterWavePainter(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    [[nodiscard]] qreal level() const { return m_level; }
    void setLevel(qreal level);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &color);
    [[nodiscard]] qreal phase() const { return m_phase; }
    void setPhase(qreal phase);

    /// The filled wave for an area of `width` × `height`, sampled once per point across.
    [[nodiscard]] static QPainterPath wavePath(qreal width, qreal height, qreal level, qreal phase);

Q_SIGNALS:
    void waveChanged();

private:
    qreal m_level = 0;
    QColor m_color;
    qreal m_phase = 0;
};

} // namespace app
