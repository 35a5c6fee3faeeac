#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace plugins::map_view {

/// A point on the map in degrees: latitude held within −90 … 90, longitude brought into −180 … 180.
class LatLng
{
    Q_GADGET
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    Q_PROPERTY(double longitude READ longitude CONSTANT)
public:
    LatLng() = default;
    LatLng(double latitude, double longitude);
    [[nodiscard]] double latitude() const { return m_latitude; }
    [[nodiscard]] double longitude() const { return m_longitude; }
    [[nodiscard]] QVariantMap toMap() const;
    static std::optional<LatLng> fromMap(const QVariant &value);
    bool operator==(const LatLng &) const = default;

private:
    double m_latitude = 0;
    double m_longitude = 0;
};

/// Where the camera looks: target, zoom, bearing (degrees clockwise from north) and tilt.
class CameraPosition
{
    Q_GADGET
    Q_PROPERTY(plugins::map_view::LatLng target MEMBER target)
    Q_PROPERTY(double zoom MEMBER zoom)
    Q_PROPERTY(double bearing MEMBER bearing)
    Q_PROPERTY(double tilt MEMBER tilt)
public:
    LatLng target;
    double zoom = 10;
    double bearing = 0;
    double tilt = 0;
    [[nodiscard]] QVariantMap toMap() const;
    static CameraPosition fromMap(const QVariant &value);
    bool operator==(const CameraPosition &) const = default;
};

/// A report of the phone's own position from the map's my-location layer.
class MapLocation
{
    Q_GADGET
    Q_PROPERTY(double latitude MEMBER latitude)
    Q_PROPERTY(double longitude MEMBER longitude)
    Q_PROPERTY(double accuracy MEMBER accuracy)
    Q_PROPERTY(double heading MEMBER heading)
public:
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0; ///< metres
    double heading = 0;  ///< degrees clockwise from north
    static MapLocation fromMap(const QVariant &value);
};

/// A picture for a marker, a line texture or the my-location layer: an app asset (its natural
/// size, "@2x"/"@3x" variants picked for the screen) or PNG bytes drawn at the device pixel ratio.
class MapBitmap
{
public:
    MapBitmap() = default;
    static MapBitmap fromAsset(const QString &assetName);
    static MapBitmap fromPngBytes(const QByteArray &png);
    [[nodiscard]] bool isNull() const { return m_asset.isEmpty() && m_bytes.isEmpty(); }
    [[nodiscard]] QVariant toVariant() const;
    static MapBitmap fromVariant(const QVariant &value);
    bool operator==(const MapBitmap &) const = default;

private:
    QString m_asset;
    QByteArray m_bytes;
};

/// One marker. Markers are told apart by id: a marker set again under the same id replaces the
/// one shown. `onTap` runs when the marker is tapped (it stays in the app; only the id travels).
struct MapMarker
{
    QString id;
    LatLng position;
    MapBitmap icon;
    QPointF anchor{0.5, 1.0};
    double rotation = 0; ///< degrees clockwise, relative to north
    int zIndex = 0;
    std::optional<QString> title; ///< the information window's title; none: no window
    bool draggable = false;
    std::function<void()> onTap;

    [[nodiscard]] QVariantMap toMap() const;
    /// From a plain map (as QML writes one); id, position and icon as in toMap().
    static std::optional<MapMarker> fromMap(const QVariantMap &map);
    /// Everything the view draws; the tap handler is not compared.
    bool sameAs(const MapMarker &other) const;
};

/// One line through points, told apart by id.
struct MapPolyline
{
    QString id;
    QList<LatLng> points;
    double width = 10; ///< points
    QColor color{0xFF, 0x57, 0x22};
    bool geodesic = false;
    bool dotted = false; ///< round dots
    MapBitmap texture;   ///< repeated along the line when set

    [[nodiscard]] QVariantMap toMap() const;
    static std::optional<MapPolyline> fromMap(const QVariantMap &map);
    bool operator==(const MapPolyline &) const = default;
};

/// A fresh marker or line id, for entries the app does not name itself.
QString generateMapId(const char *prefix);

} // namespace plugins::map_view

Q_DECLARE_METATYPE(plugins::map_view::MapMarker)
Q_DECLARE_METATYPE(plugins::map_view::MapPolyline)
