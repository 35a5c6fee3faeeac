#pragma once

#include "map_view/native/map_camera.h"
#include "map_view/native/map_geometry.h"
#include "map_view/native/map_view_channel.h"
#include "map_view/native/map_view_gestures.h"
#include "map_view/native/map_view_painter.h"
#include "map_view/native/map_view_store.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTimer>

#include <optional>

namespace toolkit {
class BinaryMessenger;
} // namespace toolkit

namespace plugins::geolocation {
class PositionProvider;
struct Position;
} // namespace plugins::geolocation

namespace plugins::map_view {

/// The map view: a Web-Mercator world on a plain background with a latitude/longitude grid that
/// follows the zoom, with the app's markers and lines, camera moves and gestures, and the phone's
/// own position. It talks to the app on its own view channel (map_view_channel.h). Its parts:
/// the channel (MapViewChannel), the pictures, markers and lines (MapIconStore,
/// MapOverlayStore), the gestures (MapGestures) and the drawing (MapViewPainter).
class MapViewItem : public QQuickItem
{
    Q_OBJECT
public:
    MapViewItem(int viewId, QString channelName, toolkit::BinaryMessenger *messenger, QQuickItem *parent = nullptr);
    ~MapViewItem() override;

    [[nodiscard]] int viewId() const { return m_viewId; }
    [[nodiscard]] const CameraState &camera() const { return m_camera.state(); }
    [[nodiscard]] const geo::ZoomRange &zoomRange() const { return m_camera.zoomRange(); }
    [[nodiscard]] int renderFps() const { return m_fps; }
    [[nodiscard]] bool isDisposed() const { return m_channel.isClosed(); }
    /// The id of the top-most marker whose icon covers `point` (view coordinates), or empty.
    [[nodiscard]] QString markerAt(QPointF point) const;
    /// The title shown in the bubble, empty when none is shown.
    [[nodiscard]] QString bubbleTitle() const { return m_overlay.bubbleTitle(); }
    /// Screen position of a point with the current camera.
    [[nodiscard]] QPointF toScreen(GeoPoint p) const;
    [[nodiscard]] int markerCount() const { return static_cast<int>(m_overlay.markers().size()); }
    [[nodiscard]] int polylineCount() const { return static_cast<int>(m_overlay.lines().size()); }
    /// How many marker and line nodes were (re)built so far: a node is rebuilt when its entry is
    /// added or changed, never when only the camera moved.
    [[nodiscard]] int markerNodeBuilds() const { return m_painter.markerNodeBuilds.load(); }
    [[nodiscard]] int lineImageBuilds() const { return m_painter.lineImageBuilds.load(); }
    /// Logical size of a marker's icon (for tests and hit testing), invalid when unknown.
    [[nodiscard]] QSizeF markerIconSize(const QString &id) const;
    /// Handles one call from the app, as the channel would (tests call it directly).
    void handleCall(const QString &method, const QVariant &arguments);

Q_SIGNALS:
    /// Emitted after each frame's nodes were updated.
    void frameUpdated();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void applyOptions(const QVariantMap &options);
    void applyCameraMove(const QVariantMap &move);
    void dispose();
    void onPosition(const plugins::geolocation::Position &position);
    void setMyLocationEnabled(bool enabled);
    double nowMs() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e6; }
    /// The device pixel ratio new PNG icons are taken at, and the one drawn icons are made at.
    qreal iconRatio() const;
    qreal drawRatio() const;
    void onTick();
    void scheduleFrame();
    void cameraChanged();
    void tapAt(QPointF point);
    QSizeF viewSize() const { return {width(), height()}; }

    int m_viewId;
    MapViewChannel m_channel;
    MapCamera m_camera;
    MapIconStore m_icons;
    MapOverlayStore m_overlay{m_icons};
    MapGestures m_gestures;
    MapViewPainter m_painter{m_icons, m_overlay};
    QElapsedTimer m_clock;
    QTimer m_ticker;
    int m_fps = 30;
    bool m_frameDirty = true;

    bool m_rotateGestures = true;
    bool m_tiltGestures = true;
    bool m_myLocationEnabled = false;
    QByteArray m_myLocationIcon;
    plugins::geolocation::PositionProvider *m_positions = nullptr;
    std::optional<GeoPoint> m_ownPosition;
    double m_ownHeading = 0;
};

} // namespace plugins::map_view
