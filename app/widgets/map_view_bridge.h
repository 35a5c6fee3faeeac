#pragma once

#include "map_view/client/map_view_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

namespace app {

/// The C++ side of AppMapView.qml: it owns the view's MapViewController once the platform view
/// exists, keeps the view's options and sets in step with the properties, and turns the view's
/// events into the element's signals.
///
/// `markers` takes a list of MapMarker (what page controllers publish) or of plain maps (as QML
/// writes them); `polylines` a map from id to MapPolyline, or plain maps by id or in a list.
class MapViewBridge : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString channelName READ channelName WRITE setChannelName NOTIFY channelNameChanged)
    Q_PROPERTY(QVariant markers READ markers WRITE setMarkers NOTIFY markersChanged)
    Q_PROPERTY(QVariant polylines READ polylines WRITE setPolylines NOTIFY polylinesChanged)
    Q_PROPERTY(double minZoom READ minZoom WRITE setMinZoom NOTIFY optionsChanged)
    Q_PROPERTY(double maxZoom READ maxZoom WRITE setMaxZoom NOTIFY optionsChanged)
    Q_PROPERTY(
        bool rotateGesturesEnabled READ rotateGesturesEnabled WRITE setRotateGesturesEnabled NOTIFY optionsChanged)
    Q_PROPERTY(bool tiltGesturesEnabled READ tiltGesturesEnabled WRITE setTiltGesturesEnabled NOTIFY optionsChanged)
    Q_PROPERTY(bool myLocationEnabled READ myLocationEnabled WRITE setMyLocationEnabled NOTIFY optionsChanged)
    Q_PROPERTY(QString myLocationIcon READ myLocationIcon WRITE setMyLocationIcon NOTIFY optionsChanged)
    Q_PROPERTY(plugins::map_view::MapViewController *controller READ controller NOTIFY controllerChanged)
public:
    explicit MapViewBridge(QObject *parent = nullptr);

    [[nodiscard]] QString channelName() const { return m_channelName; }
    void setChannelName(const QString &name);
    [[nodiscard]] QVariant markers() const { return m_markers; }
    void setMarkers(const QVariant &markers);
    [[nodiscard]] QVariant polylines() const { return m_polylines; }
    void setPolylines(const QVariant &polylines);
    [[nodiscard]] double minZoom() const { return m_options.minZoom; }
    void setMinZoom(double zoom);
    [[nodiscard]] double maxZoom() const { return m_options.maxZoom; }
    void setMaxZoom(double zoom);
    [[nodiscard]] bool rotateGesturesEnabled() const { return m_options.rotateGestures; }
    void setRotateGesturesEnabled(bool on);
    [[nodiscard]] bool tiltGesturesEnabled() const { return m_options.tiltGestures; }
    void setTiltGesturesEnabled(bool on);
    [[nodiscard]] bool myLocationEnabled() const { return m_options.myLocationEnabled; }
    void setMyLocationEnabled(bool on);
    [[nodiscard]] QString myLocationIcon() const { return m_myLocationIcon; }
    void setMyLocationIcon(const QString &asset);
    [[nodiscard]] plugins::map_view::MapViewController *controller() const { return m_controller; }

    /// Moves the camera from QML: {target: {lat, lng}, zoom, bearing, tilt}; absent parts keep
    /// the defaults of a camera position (zoom 10, bearing and tilt 0).
    Q_INVOKABLE void moveCamera(const QVariantMap &position, bool animated);

    /// The marker and line sets read from what QML or a page controller handed over.
    static QList<plugins::map_view::MapMarker> toMarkers(const QVariant &value);
    static QMap<QString, plugins::map_view::MapPolyline> toPolylines(const QVariant &value);
    /// A camera position as QML reads it: {target: {latitude, longitude}, zoom, bearing, tilt}.
    static QVariantMap toQml(const plugins::map_view::CameraPosition &position);
    /// The camera position QML hands back (what `toQml` made, possibly as a script value).
    static plugins::map_view::CameraPosition cameraFromQml(const QVariant &position);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void channelNameChanged();
    void markersChanged();
    void polylinesChanged();
    void optionsChanged();
    void controllerChanged();
    void mapCreated(plugins::map_view::MapViewController *controller);
    void cameraMoved(const QVariant &position);
    void cameraMoveEnded(const QVariant &position);
    void locationChanged(const QVariant &location);
    void markerTapped(const QString &id);

private:
    void attach();
    void pushOptions();

    bool m_complete = false;
    QString m_channelName;
    QVariant m_markers;
    QVariant m_polylines;
    plugins::map_view::MapOptions m_options;
    QString m_myLocationIcon;
    QPointer<plugins::map_view::MapViewController> m_controller;
};

} // namespace app
