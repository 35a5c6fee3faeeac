#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

/// The state of the steering wheel of the control panels (the view is SteeringWheel2.qml): the
/// wheel's turn `angle` in radians (negative: turned left) and the touches down on it. One finger
/// turns it: a drag starting in the lower half snaps to a quarter turn by its side; in the upper
/// half the wheel follows the finger's direction from the centre; level with or below the centre
/// it holds the quarter turn it is at. Two or more fingers freeze it; lifting (or losing) the last
/// finger straightens it. Every turn is reported as changed(angle / (π/2)), -1 to 1.
class SteeringWheel2State : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal angle READ angle NOTIFY angleChanged)
    Q_PROPERTY(int pointers READ pointers NOTIFY pointersChanged)
    /// The side of the square the wheel fills; its centre is (size/2, size/2).
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
public:
    explicit SteeringWheel2State(QObject *parent = nullptr);

    [[nodiscard]] qreal angle() const { return m_angle; }
    [[nodiscard]] int pointers() const { return m_pointers; }
    [[nodiscard]] qreal size() const { return m_size; }
    void setSize(qreal size);

    /// A touch went down at `point` (wheel coordinates).
    Q_INVOKABLE void touchDown(QPointF point);
    /// The one touch on the wheel moved to `point`; ignored while two or more are down.
    Q_INVOKABLE void touchMoved(QPointF point);
    /// A touch lifted.
    Q_INVOKABLE void touchUp();
    /// A touch was taken away (cancelled): counted as lifted.
    Q_INVOKABLE void touchCancel();

    /// The angle a drag starting at `point` turns the wheel to (none: the upper half, unmoved).
    [[nodiscard]] static std::optional<qreal> dragStartAngle(QPointF point, QPointF centre);
    /// The angle a drag at `point` turns the wheel to, given its current angle.
    [[nodiscard]] static qreal dragUpdateAngle(QPointF point, QPointF centre, qreal current);

Q_SIGNALS:
    void angleChanged();
    void pointersChanged();
    void sizeChanged();
    /// The wheel turned: its angle / (π/2).
    void changed(qreal value);

private:
    void rotateWheel(qreal angle);
    void lift();
    [[nodiscard]] QPointF centre() const { return {m_size / 2, m_size / 2}; }

    qreal m_angle = 0;
    int m_pointers = 0;
    qreal m_size = 0;
};

} // namespace app
