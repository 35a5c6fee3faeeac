/*
 * Shows the loading car as a painted item and ties its animation to visibility and window.
 * CarLoadingState owns the pictures and loops and signals when to repaint; paint() asks it for a
 * CarPainter holding the current values and draws that inside the clipped circle.
 */
#include "car_loading_new.h"

#include "toolkit/media_data.h"

#include <QPainter>
#include <QPainterPath>

namespace app {

CarLoadingNew::CarLoadingNew(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(kDiameter, kDiameter);
    connect(&m_state, &CarLoadingState::motionTick, this, [this] { update(); });
    connect(&m_state, &CarLoadingState::picturesChanged, this, [this] {
        update();
        Q_EMIT readyChanged();
    });
    // initState() starts both loops at once, so updateRunning() follows to pause them while the
    // item has no window.
    m_state.initState();
    updateRunning(window());
}

CarLoadingNew::~CarLoadingNew()
{
    m_state.dispose();
}

QRectF CarLoadingNew::circleRect() const
{
    return QRectF((width() - kDiameter) / 2, (height() - kDiameter) / 2, kDiameter, kDiameter);
}

QRectF CarLoadingNew::paintArea() const
{
    const QRectF circle = circleRect();
    return circle.adjusted(0, kTopInset, 0, 0);
}

void CarLoadingNew::paint(QPainter *painter)
{
    if (!m_state.isReady())
        return;
    const QRectF circle = circleRect();
    QPainterPath clip;
    clip.addEllipse(circle);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(clip);
    painter->fillRect(circle, QColor::fromRgba(kCircleColor));
    const QRectF area = paintArea();
    // The painter draws from (0, 0), so the origin moves to the area's corner; the circle's clip,
    // set earlier, stays in place.
    painter->translate(area.topLeft());
    m_state.painter().paint(painter, area.size(), toolkit::MediaData::instance().devicePixelRatio());
    painter->restore();
}

void CarLoadingNew::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange)
        updateRunning(value.window);
    else if (change == ItemVisibleHasChanged)
        updateRunning(window());
}

void CarLoadingNew::updateRunning(const QQuickWindow *inWindow)
{
    const bool running = isVisible() && inWindow;
    // Passed on before the comparison because initState() starts the loops while m_running is
    // still false; returning first would leave them running without a window.
    m_state.setRunning(running);
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
}

} // namespace app
