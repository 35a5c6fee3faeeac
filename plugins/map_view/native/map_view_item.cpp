/*
 * Joins the app's channel, the camera, the gestures, the overlay and the painter into one Qt Quick
 * item. App calls enter through handleCall and pointer events through the gestures; camera changes
 * come back through two listeners that request a frame and send an event. Drawing is paced by a
 * timer: scheduleFrame() sets a flag, onTick() advances the camera and calls update(), and
 * updatePaintNode() hands the painter the current frame. After dispose() the channel is closed and
 * the timer can no longer be started.
 */
#include "map_view/native/map_view_item.h"

#include "geolocation/native/position_provider.h"
#include "map_view/map_view_channel.h"
#include "map_view/native/map_view_log.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>

namespace plugins::map_view {

// map_view_channel.cpp logs to this category as well.
Q_LOGGING_CATEGORY(MapViewLog, "plugins.map_view")

MapViewItem::MapViewItem(int viewId, QString channelName, toolkit::BinaryMessenger *messenger, QQuickItem *parent)
    : QQuickItem(parent)
    , m_viewId(viewId)
    , m_channel(std::move(channelName), messenger)
    , m_camera(
          [this](const CameraState &s) {
              // Events leave on each camera step, while drawing waits for the ticker, so fast
              // pointer input can send more events than there are frames.
              cameraChanged();
              m_channel.send(kCameraMoving, channel::cameraToMap(s));
          },
          [this](const CameraState &s) {
              cameraChanged(); // the settled frame draws the lines smooth
              m_channel.send(kCameraMoveEnded, channel::cameraToMap(s));
          })
    , m_gestures(
          m_camera, [this] { return viewSize(); }, [this](QPointF point) { tapAt(point); })
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setClip(true);
    m_clock.start();
    m_fps = kDefaultRenderFps;
    m_ticker.setTimerType(Qt::PreciseTimer);
    // Whole milliseconds: 30 frames per second gives 33 ms.
    m_ticker.setInterval(1000 / m_fps);
    connect(&m_ticker, &QTimer::timeout, this, &MapViewItem::onTick);
    // The handler is in place before kCreated goes out, so calls the app makes in reply are
    // received.
    m_channel.listen([this](const QString &method, const QVariant &arguments) { handleCall(method, arguments); });
    m_channel.send(kCreated);
    scheduleFrame();
}

MapViewItem::~MapViewItem()
{
    // The handler captures this item, so it must not stay registered after the item is gone.
    m_channel.detach();
}

qreal MapViewItem::iconRatio() const
{
    // Without a window this uses the application's ratio, whereas drawRatio() falls back to 1.0.
    return window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
}

qreal MapViewItem::drawRatio() const
{
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

void MapViewItem::handleCall(const QString &method, const QVariant &arguments)
{
    if (m_channel.isClosed())
        return;
    // Arguments that are not a map become an empty one, so each key counts as missing.
    const QVariantMap args = arguments.toMap();
    if (method == QLatin1String(kOptions)) {
        applyOptions(args);
    } else if (method == QLatin1String(kMarkers)) {
        m_overlay.applyMarkers(args, iconRatio());
        scheduleFrame();
    } else if (method == QLatin1String(kPolylines)) {
        m_overlay.applyPolylines(args, iconRatio());
        scheduleFrame();
    } else if (method == QLatin1String(kMoveCamera)) {
        applyCameraMove(args);
    } else if (method == QLatin1String(kRenderFps)) {
        // A missing fps restores the default. The range of 1 to 120 gives intervals from 1000 ms
        // down to 8 ms, and it keeps the division from meeting zero.
        const int fps = static_cast<int>(channel::number(args, "fps", kDefaultRenderFps));
        m_fps = std::clamp(fps, 1, 120);
        m_ticker.setInterval(std::max(1, 1000 / m_fps));
    } else if (method == QLatin1String(kDispose)) {
        dispose();
    } else {
        qCWarning(MapViewLog) << "unknown map view call" << method;
    }
}

void MapViewItem::applyOptions(const QVariantMap &options)
{
    if (options.contains(QStringLiteral("minZoom")) || options.contains(QStringLiteral("maxZoom"))) {
        // A bound that is not given falls back to the view's own limit, not to the one set before:
        // {minZoom: 5} alone means 5 to 20.
        const double min = channel::number(options, "minZoom", kOwnMinZoom);
        const double max = channel::number(options, "maxZoom", kOwnMaxZoom);
        // Changing the bounds can shift the zoom without a camera event, so the redraw is
        // requested here.
        if (m_camera.setZoomBounds(min, max))
            cameraChanged();
        else
            qCWarning(MapViewLog) << "zoom bounds ignored: least" << min << "above most" << max;
    }
    if (options.contains(QStringLiteral("rotateGestures")))
        m_rotateGestures = options.value(QStringLiteral("rotateGestures")).toBool();
    if (options.contains(QStringLiteral("tiltGestures")))
        m_tiltGestures = options.value(QStringLiteral("tiltGestures")).toBool();
    if (options.contains(QStringLiteral("myLocationIcon"))) {
        const QVariant icon = options.value(QStringLiteral("myLocationIcon"));
        // A null or empty icon clears the key; otherwise the icon is prepared for the present
        // pixel ratio.
        m_myLocationIcon = icon.isNull() || icon.toMap().isEmpty() ? QByteArray() : m_icons.iconFor(icon, iconRatio());
        // The location icon is drawn from the same frame data as the camera, so the painter must
        // refresh although the camera stood still.
        m_painter.cameraDirty = true;
    }
    if (options.contains(QStringLiteral("myLocationEnabled")))
        setMyLocationEnabled(options.value(QStringLiteral("myLocationEnabled")).toBool());
    scheduleFrame();
}

void MapViewItem::setMyLocationEnabled(bool enabled)
{
    // Options may repeat the same value; returning here keeps the provider from being started
    // again.
    if (enabled == m_myLocationEnabled)
        return;
    m_myLocationEnabled = enabled;
    if (enabled) {
        // The provider is created on first use and then kept as a child, so its signal is
        // connected once however often the option is switched.
        if (!m_positions) {
            m_positions = new geolocation::PositionProvider(this);
            connect(m_positions, &geolocation::PositionProvider::positionChanged, this, &MapViewItem::onPosition);
        }
        m_positions->start();
    } else {
        if (m_positions)
            m_positions->stop();
        // Forgetting the position keeps an old spot from showing when the option is turned on
        // again, before a new position arrives.
        m_ownPosition.reset();
    }
    m_painter.cameraDirty = true;
    scheduleFrame();
}

void MapViewItem::onPosition(const geolocation::Position &position)
{
    // A position that comes in after switching off must not bring the marker back.
    if (!m_myLocationEnabled)
        return;
    m_ownPosition = GeoPoint{position.lat, position.lng};
    m_ownHeading = position.heading;
    m_painter.cameraDirty = true;
    scheduleFrame();
    m_channel.send(kLocation, QVariantMap{{QStringLiteral("lat"), position.lat},
                                          {QStringLiteral("lng"), position.lng},
                                          {QStringLiteral("accuracy"), position.accuracy},
                                          {QStringLiteral("heading"), position.heading}});
}

QSizeF MapViewItem::markerIconSize(const QString &id) const
{
    // An unknown id yields an invalid size rather than an error.
    const auto it = m_overlay.markers().constFind(id);
    return it == m_overlay.markers().cend() ? QSizeF() : logicalSize(m_icons.image(it->iconKey, drawRatio()));
}

void MapViewItem::applyCameraMove(const QVariantMap &move)
{
    // Fields the move leaves out come from the camera as it stands. During an animation that is
    // the position reached so far, not the one it was heading for.
    const std::optional<CameraState> target = channel::cameraMove(move, m_camera.state());
    if (!target)
        return;
    m_camera.moveTo(*target, move.value(QStringLiteral("animated")).toBool(), nowMs());
    // An animated move has reported nothing yet, so this call starts the ticker that will advance
    // it.
    scheduleFrame();
}

void MapViewItem::dispose()
{
    // Closing comes first, because scheduleFrame() checks the closed channel before it starts the
    // ticker; from here on nothing can restart it.
    m_channel.close();
    m_ticker.stop();
    if (m_positions)
        m_positions->stop();
}

void MapViewItem::cameraChanged()
{
    m_painter.cameraDirty = true;
    scheduleFrame();
}

void MapViewItem::scheduleFrame()
{
    m_frameDirty = true;
    // Starting a running QTimer would begin its interval anew, and a steady stream of events could
    // put off the frame again and again. So it is started only when idle.
    if (!m_ticker.isActive() && !m_channel.isClosed())
        m_ticker.start();
}

void MapViewItem::onTick()
{
    // The camera advances before the flag is checked, so a step made here is drawn in the same
    // tick.
    m_camera.tick(nowMs());
    if (m_frameDirty) {
        m_frameDirty = false;
        update();
    }
    // With no animation or wheel burst left the ticker stops, and an idle map costs no wake-ups.
    // The next scheduleFrame() starts it again.
    if (!m_camera.needsTicks() && !m_frameDirty)
        m_ticker.stop();
}

QPointF MapViewItem::toScreen(GeoPoint p) const
{
    return geo::toScreen(p, m_camera.state(), viewSize());
}

QString MapViewItem::markerAt(QPointF point) const
{
    return m_overlay.markerAt(point, m_camera.state(), viewSize(), drawRatio());
}

void MapViewItem::tapAt(QPointF point)
{
    const QString id = markerAt(point);
    // This also runs with an empty id when the tap hits no marker; only the event to the app needs
    // a hit.
    m_overlay.showBubbleFor(id);
    if (!id.isEmpty())
        m_channel.send(kMarkerTapped, QVariantMap{{QStringLiteral("id"), id}});
    scheduleFrame();
}

void MapViewItem::mousePressEvent(QMouseEvent *event)
{
    m_gestures.press(event->position());
    // Qt Quick sends the moves and the release only to an item that accepted the press.
    event->accept();
}

void MapViewItem::mouseMoveEvent(QMouseEvent *event)
{
    m_gestures.move(event->position());
}

void MapViewItem::mouseReleaseEvent(QMouseEvent *event)
{
    m_gestures.release(event->position());
}

void MapViewItem::touchEvent(QTouchEvent *event)
{
    if (m_gestures.touch(event))
        event->accept();
}

void MapViewItem::wheelEvent(QWheelEvent *event)
{
    if (!m_gestures.wheel(event->angleDelta().y(), event->position(), nowMs()))
        return;
    scheduleFrame();
    event->accept();
}

void MapViewItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The projection is centred on the view's middle, so a new size shifts each point on screen. A
    // mere change of position does not.
    if (newGeometry.size() != oldGeometry.size())
        cameraChanged();
}

QSGNode *MapViewItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // With Qt's threaded render loop this runs on the render thread while the GUI thread is
    // blocked, which is what allows reading the item's members here. Nothing in this method should
    // change GUI state directly.
    QQuickWindow *win = window();
    // Returning the old node keeps the existing scene graph nodes until there is something to draw
    // on.
    if (!win || width() <= 0 || height() <= 0)
        return oldNode;
    MapFrame frame{m_camera.state(), viewSize(), m_camera.isMoving(), std::nullopt, m_myLocationIcon};
    // The position stays unset while the option is off, and also until the first one arrives.
    if (m_myLocationEnabled)
        frame.ownPosition = m_ownPosition;
    QSGNode *root = m_painter.update(oldNode, win, frame);
    // The queued call reaches the item's own thread later, outside the scene graph update.
    QMetaObject::invokeMethod(this, &MapViewItem::frameUpdated, Qt::QueuedConnection);
    return root;
}

} // namespace plugins::map_view
