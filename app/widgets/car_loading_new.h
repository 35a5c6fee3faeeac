#pragma once

#include "car_loading_state.h"

#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The loading animation: a small delivery car driving on the spot inside a pale circle. It
/// shows nothing until its pictures are in, and runs only while visible in a window.
class CarLoadingNew : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// All pictures are in and the circle is drawn.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    /// The animation loops are running.
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    static constexpr qreal kDiameter = 104;
    /// The painter's area starts this far below the circle's top and fills the rest of it.
    static constexpr qreal kTopInset = 50;
    static constexpr QRgb kCircleColor = 0x33F0F8FC; // 0xFFF0F8FC at opacity 0.2

    explicit CarLoadingNew(QQuickItem *parent = nullptr);
    ~CarLoadingNew() override;

    void paint(QPainter *painter) override;

    [[nodiscard]] bool ready() const { return m_state.isReady(); }
    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] const CarLoadingState &state() const { return m_state; }
    /// The circle in item coordinates, centred in the item.
    [[nodiscard]] QRectF circleRect() const;
    /// The painter's area (104 × 54) in item coordinates.
    [[nodiscard]] QRectF paintArea() const;

Q_SIGNALS:
    void readyChanged();
    void runningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void updateRunning(const QQuickWindow *inWindow);

    CarLoadingState m_state;
    bool m_running = false;
};

} // namespace app
