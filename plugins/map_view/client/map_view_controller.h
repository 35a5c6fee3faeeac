#pragma once

#include "map_view/client/map_types.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace toolkit {
class BinaryMessenger;
}

namespace plugins::map_view {

/// The settings of a map view that are not sets or camera moves.
struct MapOptions
{
    double minZoom = 3;
    double maxZoom = 20;
    bool rotateGestures = true;
    bool tiltGestures = true;
    bool myLocationEnabled = false;
    MapBitmap myLocationIcon;
    bool operator==(const MapOptions &) const = default;
};

/// The app's handle on one map view. It sends the view only what changed (markers and lines by
/// id) and hands the view's events on as signals, each delivered on the event loop, never from
/// inside a call made on it. Once dispose() was called, or the controller is gone, events are
/// dropped and calls do nothing.
class MapViewController : public QObject
{
    Q_OBJECT
public:
    /// `channelName` is the view's own channel on `messenger` (the app's side).
    MapViewController(const QString &channelName, toolkit::BinaryMessenger &messenger, QObject *parent = nullptr);
    ~MapViewController() override;

    [[nodiscard]] QString channelName() const { return m_channel; }
    [[nodiscard]] bool isCreated() const { return m_created; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    Q_INVOKABLE void moveCamera(const plugins::map_view::CameraPosition &position, bool animated);
    Q_INVOKABLE void setRenderFps(int fps);
    /// Releases the view: nothing is sent or delivered afterwards.
    Q_INVOKABLE void dispose();

    void setOptions(const MapOptions &options);
    /// The whole marker set; only the difference to the last set is sent.
    void setMarkers(const QList<MapMarker> &markers);
    /// The whole line set by id; only the difference to the last set is sent.
    void setPolylines(const QMap<QString, MapPolyline> &polylines);
    [[nodiscard]] QList<MapMarker> markers() const;

Q_SIGNALS:
    void created();
    void cameraMoved(const plugins::map_view::CameraPosition &position);
    void cameraMoveEnded(const plugins::map_view::CameraPosition &position);
    void markerTapped(const QString &id);
    void locationChanged(const plugins::map_view::MapLocation &location);

private:
    void send(const char *method, const QVariant &arguments);
    void onEvent(const QString &method, const QVariant &arguments);

    QString m_channel;
    QPointer<toolkit::BinaryMessenger> m_messenger;
    bool m_created = false;
    bool m_disposed = false;
    std::optional<MapOptions> m_options;
    QList<QString> m_markerOrder;
    QHash<QString, MapMarker> m_markers;
    QMap<QString, MapPolyline> m_polylines;
};

} // namespace plugins::map_view
