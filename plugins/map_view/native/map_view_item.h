#pragma once

#include "map_view/native/map_camera.h"
#include "map_view/native/map_geometry.h"

#include <QColor>
#include <QPainter>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

#include <atomic>
#include <optional>

namespace toolkit {
class BinaryMessenger;
struct MethodCall;
class MethodResultSender;
} // namespace toolkit

namespace plugins::geolocation {
class PositionProvider;
struct Position;
} // namespace plugins::geolocation

namespace plugins::map_view {

/// The map view: a Web-Mercator world on a plain background with a latitude/longitude grid that
/// follows the zoom, with the app's markers and lines, camera moves and gestures, and the phone's
/// own position. It talks to the app on its own view channel (map_view_channel.h).
class MapViewItem : public QQuickItem
{
    Q_OBJECT
public:
    MapViewItem(int viewId, QString channelName, toolkit::BinaryMessenger *messenger,
                QQuickItem *parent = nullptr);
    ~MapViewItem() override;

    [[nodiscard]] int viewId() const { return m_viewId; }
    [[nodiscard]] const CameraState &camera() const { return m_camera.state(); }
    [[nodiscard]] const geo::ZoomRange &zoomRange() const { return m_camera.zoomRange(); }
    [[nodiscard]] int renderFps() const { return m_fps; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    /// The id of the top-most marker whose icon covers `point` (view coordinates), or empty.
    [[nodiscard]] QString markerAt(QPointF point) const;
    /// The title shown in the bubble, empty when none is shown.
    [[nodiscard]] QString bubbleTitle() const { return m_bubbleTitle; }
    /// Screen position of a point with the current camera.
    [[nodiscard]] QPointF toScreen(GeoPoint p) const;
    [[nodiscard]] int markerCount() const { return static_cast<int>(m_markers.size()); }
    [[nodiscard]] int polylineCount() const { return static_cast<int>(m_lines.size()); }
    /// How many marker and line nodes were (re)built so far: a node is rebuilt when its entry is
    /// added or changed, never when only the camera moved.
    [[nodiscard]] int markerNodeBuilds() const { return m_markerNodeBuilds.load(); }
    [[nodiscard]] int lineImageBuilds() const { return m_lineImageBuilds.load(); }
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
    struct Marker {
        GeoPoint position;
        QByteArray iconKey;
        QPointF anchor{0.5, 1.0};
        double rotation = 0;
        int zIndex = 0;
        quint64 order = 0;
        QString title;
        bool hasTitle = false;
        bool draggable = false;
        bool nodeDirty = true;
    };
    struct Line {
        QList<GeoPoint> points; // already subdivided when geodesic
        QList<QPointF> unit;    // the points in the unit world square, worked out once
        double width = 10;
        QColor color{0xFF, 0x57, 0x22};
        bool dotted = false;
        QByteArray textureKey;
        quint64 order = 0;
        bool imageDirty = true;
        QImage image;
        QPointF imagePos;
    };

    void send(const char *method, const QVariant &arguments = {});
    void onCall(const toolkit::MethodCall &call, const toolkit::MethodResultSender &result);
    void applyOptions(const QVariantMap &options);
    void applyMarkers(const QVariantMap &update);
    void applyPolylines(const QVariantMap &update);
    void applyCameraMove(const QVariantMap &move);
    void dispose();
    bool upsertMarker(const QVariantMap &entry);
    bool upsertLine(const QVariantMap &entry);
    /// Icon from {asset} or {bytes}; cached by content; a grey square when it cannot be read.
    QByteArray iconFor(const QVariant &bitmap);
    QImage iconImage(const QByteArray &key) const;
    void onPosition(const plugins::geolocation::Position &position);
    void setMyLocationEnabled(bool enabled);
    double nowMs() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e6; }
    void onTick();
    void scheduleFrame();
    void cameraChanged();
    void tapAt(QPointF point);
    void panBy(QPointF from, QPointF to);
    QImage renderBase(qreal dpr) const;
    QList<QPointF> linePath(const Line &line) const;
    void drawLine(QPainter &p, const Line &line, const QList<QPointF> &path, qreal dpr) const;
    void renderLine(Line &line, qreal dpr) const;
    QImage renderLinesLayer(qreal dpr) const;
    QImage renderBubble(qreal dpr) const;
    QVariantMap cameraToMap(const CameraState &state) const;
    QSizeF viewSize() const { return {width(), height()}; }

    int m_viewId;
    QString m_channelName;
    QPointer<toolkit::BinaryMessenger> m_messenger;
    bool m_disposed = false;
    MapCamera m_camera;
    QElapsedTimer m_clock;
    QTimer m_ticker;
    int m_fps = 30;
    bool m_frameDirty = true;
    bool m_cameraDirty = true;
    bool m_orderDirty = true;
    bool m_linesChangedWhileMoving = false;

    bool m_rotateGestures = true;
    bool m_tiltGestures = true;
    bool m_myLocationEnabled = false;
    QByteArray m_myLocationIcon;
    plugins::geolocation::PositionProvider *m_positions = nullptr;
    std::optional<GeoPoint> m_ownPosition;
    double m_ownHeading = 0;

    QHash<QString, Marker> m_markers;
    QHash<QString, Line> m_lines;
    QStringList m_removedMarkers;
    QStringList m_removedLines;
    quint64 m_nextOrder = 0;
    QHash<QByteArray, QImage> m_icons; // content key -> decoded icon (device pixel ratio set)

    QString m_bubbleMarker;
    QString m_bubbleTitle;
    bool m_bubbleDirty = false;

    // Pointer state: a press becomes a drag once it moved past the tap slop.
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    bool m_pinching = false;
    double m_pinchStartDistance = 0;
    double m_pinchStartZoom = 0;
    GeoPoint m_pinchAnchor;

    std::atomic<int> m_markerNodeBuilds{0};
    std::atomic<int> m_lineImageBuilds{0};
};

} // namespace plugins::map_view
