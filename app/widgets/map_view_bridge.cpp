/*
 * Connects a QML element's properties to a map controller that is created late, once the element
 * is complete and has a channel name. Until then the setters only store their values; attach
 * creates the controller, wires its events to the element's signals and sends everything stored so
 * far. From then on each setter forwards its change directly. The static converters at the end
 * translate between QML's loose values and the map's own types.
 */
#include "map_view_bridge.h"

#include "toolkit/binding.h"

#include <QJSValue>

namespace app {

using plugins::map_view::CameraPosition;
using plugins::map_view::MapLocation;
using plugins::map_view::MapMarker;
using plugins::map_view::MapPolyline;
using plugins::map_view::MapViewController;

MapViewBridge::MapViewBridge(QObject *parent)
    : QObject(parent)
{
}

// The QML engine calls this after the element's initial properties are set, so the first attach
// sees them together. An instance made from C++ must call it too, or it never gets a controller.
void MapViewBridge::componentComplete()
{
    m_complete = true;
    attach();
}

void MapViewBridge::setChannelName(const QString &name)
{
    if (name == m_channelName)
        return;
    m_channelName = name;
    Q_EMIT channelNameChanged();
    attach();
}

// Called from both componentComplete and setChannelName, since either condition may be met last.
// While a controller exists the call does nothing, so a later name change is announced but keeps
// the controller made for the first name.
void MapViewBridge::attach()
{
    if (!m_complete || m_controller || m_channelName.isEmpty())
        return;
    m_controller = new MapViewController(m_channelName, toolkit::Binding::ensureInitialized().messenger(), this);
    // The signals are connected before any options or sets are sent, so events those calls cause
    // can reach QML.
    connect(m_controller, &MapViewController::created, this, [this] { Q_EMIT mapCreated(m_controller); });
    connect(m_controller, &MapViewController::cameraMoved, this,
            [this](const CameraPosition &p) { Q_EMIT cameraMoved(toQml(p)); });
    connect(m_controller, &MapViewController::cameraMoveEnded, this,
            [this](const CameraPosition &p) { Q_EMIT cameraMoveEnded(toQml(p)); });
    connect(m_controller, &MapViewController::markerTapped, this, &MapViewBridge::markerTapped);
    connect(m_controller, &MapViewController::locationChanged, this, [this](const MapLocation &l) {
        Q_EMIT locationChanged(QVariantMap{{QStringLiteral("latitude"), l.latitude},
                                           {QStringLiteral("longitude"), l.longitude},
                                           {QStringLiteral("accuracy"), l.accuracy},
                                           {QStringLiteral("heading"), l.heading}});
    });
    Q_EMIT controllerChanged();
    // Hands over what the setters stored while there was no controller.
    pushOptions();
    m_controller->setMarkers(toMarkers(m_markers));
    m_controller->setPolylines(toPolylines(m_polylines));
}

// Sends the whole option set, whichever field changed; without a controller it does nothing, as
// attach sends the set later.
void MapViewBridge::pushOptions()
{
    if (m_controller)
        m_controller->setOptions(m_options);
}

// Has no equality check, so every assignment signals and resends the full set. The value is stored
// as given and converted only on sending, so the getter returns what was assigned.
void MapViewBridge::setMarkers(const QVariant &markers)
{
    m_markers = markers;
    Q_EMIT markersChanged();
    if (m_controller)
        m_controller->setMarkers(toMarkers(m_markers));
}

void MapViewBridge::setPolylines(const QVariant &polylines)
{
    m_polylines = polylines;
    Q_EMIT polylinesChanged();
    if (m_controller)
        m_controller->setPolylines(toPolylines(m_polylines));
}

// Stamps out the setters for options that are plain fields. The parameter takes its type from the
// MapOptions field, so it must match the setter declared in the header. An unchanged value returns
// early and neither signals nor sends.
#define MAP_OPTION_SETTER(setter, field) \
    void MapViewBridge::setter(decltype(plugins::map_view::MapOptions::field) value) \
    { \
        if (m_options.field == value) \
            return; \
        m_options.field = value; \
        Q_EMIT optionsChanged(); \
        pushOptions(); \
    }
MAP_OPTION_SETTER(setMinZoom, minZoom)
MAP_OPTION_SETTER(setMaxZoom, maxZoom)
MAP_OPTION_SETTER(setRotateGesturesEnabled, rotateGestures)
MAP_OPTION_SETTER(setTiltGesturesEnabled, tiltGestures)
MAP_OPTION_SETTER(setMyLocationEnabled, myLocationEnabled)
#undef MAP_OPTION_SETTER

void MapViewBridge::setMyLocationIcon(const QString &asset)
{
    // Compared by asset path, which is kept beside the options because the getter returns the path
    // and not the bitmap. An empty path puts back the default bitmap.
    if (asset == m_myLocationIcon)
        return;
    m_myLocationIcon = asset;
    m_options.myLocationIcon = asset.isEmpty() ? plugins::map_view::MapBitmap()
                                               : plugins::map_view::MapBitmap::fromAsset(asset);
    Q_EMIT optionsChanged();
    pushOptions();
}

// A move requested before the controller exists is dropped, not remembered, unlike options,
// markers and polylines.
void MapViewBridge::moveCamera(const QVariantMap &position, bool animated)
{
    if (!m_controller)
        return;
    CameraPosition p = CameraPosition::fromMap(position);
    // Only a missing zoom gets the default; a zoom that is present, even 0, stays as fromMap read
    // it.
    if (!position.contains(QStringLiteral("zoom")))
        p.zoom = CameraPosition().zoom;
    m_controller->moveCamera(p, animated);
}

namespace {
/// What QML handed over, with script values turned into plain lists and maps.
QVariant plain(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
}
} // namespace

QList<MapMarker> MapViewBridge::toMarkers(const QVariant &given)
{
    const QVariant value = plain(given);
    // The exact type is required, not mere convertibility, so that a list of plain maps goes
    // through the loop below.
    if (value.canConvert<QList<MapMarker>>() && value.metaType() == QMetaType::fromType<QList<MapMarker>>())
        return value.value<QList<MapMarker>>();
    QList<MapMarker> out;
    // A list may mix MapMarker values and maps; entries that fromMap rejects are skipped. An
    // invalid or null value converts to an empty list, so the result is empty.
    for (const QVariant &entry : value.toList()) {
        if (entry.metaType() == QMetaType::fromType<MapMarker>())
            out.append(entry.value<MapMarker>());
        else if (const auto marker = MapMarker::fromMap(entry.toMap()))
            out.append(*marker);
    }
    return out;
}

QMap<QString, MapPolyline> MapViewBridge::toPolylines(const QVariant &given)
{
    const QVariant value = plain(given);
    using Lines = QMap<QString, MapPolyline>;
    if (value.metaType() == QMetaType::fromType<Lines>())
        return value.value<Lines>();
    Lines out;
    // The key from a surrounding map wins over the line's own id: {"a": line with id "b"} is
    // stored under "a", and the line itself keeps "b". List entries come with an empty key and use
    // their id; when two share one, the later replaces the earlier.
    const auto take = [&out](const QVariant &entry, const QString &key) {
        if (entry.metaType() == QMetaType::fromType<MapPolyline>()) {
            const MapPolyline line = entry.value<MapPolyline>();
            out.insert(key.isEmpty() ? line.id : key, line);
        } else if (auto line = MapPolyline::fromMap(entry.toMap())) {
            out.insert(key.isEmpty() ? line->id : key, *line);
        }
    };
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            take(it.value(), it.key());
    } else {
        for (const QVariant &entry : value.toList())
            take(entry, {});
    }
    return out;
}

QVariantMap MapViewBridge::toQml(const CameraPosition &p)
{
    return {{QStringLiteral("target"), QVariantMap{{QStringLiteral("latitude"), p.target.latitude()},
                                                   {QStringLiteral("longitude"), p.target.longitude()}}},
            {QStringLiteral("zoom"), p.zoom},
            {QStringLiteral("bearing"), p.bearing},
            {QStringLiteral("tilt"), p.tilt}};
}

CameraPosition MapViewBridge::cameraFromQml(const QVariant &given)
{
    const QVariant value = plain(given);
    if (value.metaType() == QMetaType::fromType<CameraPosition>())
        return value.value<CameraPosition>();
    const QVariantMap map = value.toMap();
    // The nested target can still be a script value after the outer one was unwrapped, so it is
    // unwrapped separately.
    const QVariantMap target = plain(map.value(QStringLiteral("target"))).toMap();
    CameraPosition p;
    p.target = plugins::map_view::LatLng(target.value(QStringLiteral("latitude")).toDouble(),
                                         target.value(QStringLiteral("longitude")).toDouble());
    // A missing zoom keeps the default of CameraPosition, while a missing bearing, tilt or
    // coordinate reads as 0.
    p.zoom = map.value(QStringLiteral("zoom"), p.zoom).toDouble();
    p.bearing = map.value(QStringLiteral("bearing")).toDouble();
    p.tilt = map.value(QStringLiteral("tilt")).toDouble();
    return p;
}

} // namespace app
