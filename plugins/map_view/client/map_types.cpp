/*
 * Converts the map's value types to and from the QVariant maps used on the channel. Coordinates
 * are brought into range in LatLng's constructor, which LatLng::fromMap() also goes through, while
 * MapLocation keeps its numbers as received. Reading is lenient: absent values become zero or keep
 * the type's default, a marker without a position is refused, and a line merely skips such points.
 * Markers and lines read without an id get a generated one.
 */
#include "map_view/client/map_types.h"

#include <QAtomicInteger>

#include <algorithm>
#include <cmath>

namespace plugins::map_view {

namespace {
// Shifts by 180 so that the remainder is taken on a 0 … 360 scale, then shifts back: 190 becomes
// 370, remainder 10, result −170.
double wrapLongitude(double lng)
{
    // Values in range stay exactly as they are. This also keeps 180, which the steps below would
    // turn into −180, because 360 leaves remainder 0.
    if (lng >= -180 && lng <= 180)
        return lng;
    double wrapped = std::fmod(lng + 180.0, 360.0);
    // fmod keeps the sign of its first operand: −190 becomes −10, remainder −10, raised to 350
    // here, result 170.
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

QString text(const char *s)
{
    return QString::fromLatin1(s);
}
} // namespace

// Latitude is cut off at the poles while longitude goes round. NaN and infinity are stored as
// given, so a LatLng is not guaranteed to be finite.
LatLng::LatLng(double latitude, double longitude)
    : m_latitude(std::isfinite(latitude) ? std::clamp(latitude, -90.0, 90.0) : latitude)
    , m_longitude(std::isfinite(longitude) ? wrapLongitude(longitude) : longitude)
{
}

QVariantMap LatLng::toMap() const
{
    return {{text("lat"), m_latitude}, {text("lng"), m_longitude}};
}

std::optional<LatLng> LatLng::fromMap(const QVariant &value)
{
    const QVariantMap m = value.toMap();
    // Only the presence of both keys is checked; a value that does not convert to a number reads
    // as 0.
    if (!m.contains(text("lat")) || !m.contains(text("lng")))
        return std::nullopt;
    return LatLng(m.value(text("lat")).toDouble(), m.value(text("lng")).toDouble());
}

QVariantMap CameraPosition::toMap() const
{
    return {{text("target"), target.toMap()}, {text("zoom"), zoom}, {text("bearing"), bearing}, {text("tilt"), tilt}};
}

CameraPosition CameraPosition::fromMap(const QVariant &value)
{
    const QVariantMap m = value.toMap();
    CameraPosition p;
    p.target = LatLng::fromMap(m.value(text("target"))).value_or(LatLng());
    // An absent number reads as 0 here, so a map without "zoom" gives 0 and not the class default
    // of 10.
    p.zoom = m.value(text("zoom")).toDouble();
    p.bearing = m.value(text("bearing")).toDouble();
    p.tilt = m.value(text("tilt")).toDouble();
    return p;
}

MapLocation MapLocation::fromMap(const QVariant &value)
{
    const QVariantMap m = value.toMap();
    return {m.value(text("lat")).toDouble(), m.value(text("lng")).toDouble(), m.value(text("accuracy")).toDouble(),
            m.value(text("heading")).toDouble()};
}

MapBitmap MapBitmap::fromAsset(const QString &assetName)
{
    MapBitmap b;
    b.m_asset = assetName;
    return b;
}

MapBitmap MapBitmap::fromPngBytes(const QByteArray &png)
{
    MapBitmap b;
    b.m_bytes = png;
    return b;
}

// A null bitmap becomes an invalid QVariant, which fromVariant() turns back into a null bitmap.
QVariant MapBitmap::toVariant() const
{
    if (!m_bytes.isEmpty())
        return QVariantMap{{text("bytes"), m_bytes}};
    if (!m_asset.isEmpty())
        return QVariantMap{{text("asset"), m_asset}};
    return {};
}

MapBitmap MapBitmap::fromVariant(const QVariant &value)
{
    // A bare string is accepted as an asset name, a short form that toVariant() does not produce
    // itself.
    if (value.typeId() == QMetaType::QString)
        return fromAsset(value.toString());
    const QVariantMap m = value.toMap();
    if (m.contains(text("bytes")))
        return fromPngBytes(m.value(text("bytes")).toByteArray());
    return fromAsset(m.value(text("asset")).toString());
}

QVariantMap MapMarker::toMap() const
{
    QVariantMap m{{text("id"), id},
                  {text("position"), position.toMap()},
                  {text("icon"), icon.toVariant()},
                  {text("anchor"), QVariantList{anchor.x(), anchor.y()}},
                  {text("rotation"), rotation},
                  {text("zIndex"), zIndex},
                  {text("draggable"), draggable}};
    // The key is left out when there is no title, so an empty title stays distinct from none.
    if (title)
        m.insert(text("title"), *title);
    return m;
}

std::optional<MapMarker> MapMarker::fromMap(const QVariantMap &map)
{
    const auto position = LatLng::fromMap(map.value(text("position")));
    if (!position)
        return std::nullopt;
    MapMarker m;
    m.id = map.value(text("id")).toString();
    if (m.id.isEmpty())
        m.id = generateMapId("marker");
    m.position = *position;
    m.icon = MapBitmap::fromVariant(map.value(text("icon")));
    // A list of any other length, or none, leaves the default anchor (0.5, 1.0).
    const QVariantList anchor = map.value(text("anchor")).toList();
    if (anchor.size() == 2)
        m.anchor = QPointF(anchor[0].toDouble(), anchor[1].toDouble());
    m.rotation = map.value(text("rotation")).toDouble();
    m.zIndex = map.value(text("zIndex")).toInt();
    // A key that is present but null also means no title.
    if (map.contains(text("title")) && !map.value(text("title")).isNull())
        m.title = map.value(text("title")).toString();
    m.draggable = map.value(text("draggable")).toBool();
    return m;
}

bool MapMarker::sameAs(const MapMarker &o) const
{
    return id == o.id && position == o.position && icon == o.icon && anchor == o.anchor && rotation == o.rotation
           && zIndex == o.zIndex && title == o.title && draggable == o.draggable;
}

QVariantMap MapPolyline::toMap() const
{
    QVariantList pts;
    pts.reserve(points.size());
    for (const LatLng &p : points)
        pts.append(p.toMap());
    // The colour is an unsigned 32-bit ARGB value, and opaque colours do not fit a signed int: the
    // default line colour is 0xFFFF5722, or 4294924066. Hence the 64-bit integer.
    QVariantMap m{{text("id"), id},
                  {text("points"), pts},
                  {text("width"), width},
                  {text("color"), static_cast<qint64>(color.rgba())},
                  {text("geodesic"), geodesic},
                  {text("dotted"), dotted}};
    if (!texture.isNull())
        m.insert(text("texture"), texture.toVariant());
    return m;
}

std::optional<MapPolyline> MapPolyline::fromMap(const QVariantMap &map)
{
    MapPolyline line;
    line.id = map.value(text("id")).toString();
    if (line.id.isEmpty())
        line.id = generateMapId("polyline");
    for (const QVariant &p : map.value(text("points")).toList())
        if (const auto point = LatLng::fromMap(p))
            line.points.append(*point);
    if (map.contains(text("width")))
        line.width = map.value(text("width")).toDouble();
    const QVariant color = map.value(text("color"));
    // A QColor or a colour string converts directly; another valid value is read as the ARGB
    // number toMap() writes, with its alpha kept by fromRgba(). No value leaves the default
    // colour.
    if (color.typeId() == QMetaType::QColor || color.typeId() == QMetaType::QString)
        line.color = color.value<QColor>();
    else if (color.isValid())
        line.color = QColor::fromRgba(static_cast<QRgb>(color.toLongLong()));
    line.geodesic = map.value(text("geodesic")).toBool();
    line.dotted = map.value(text("dotted")).toBool();
    if (map.contains(text("texture")))
        line.texture = MapBitmap::fromVariant(map.value(text("texture")));
    return line;
}

// One atomic counter serves every prefix and thread, so "marker_1" may be followed by
// "polyline_2". Counting starts again with each process, so generated ids should not be stored
// across runs.
QString generateMapId(const char *prefix)
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(++counter);
}

} // namespace plugins::map_view
