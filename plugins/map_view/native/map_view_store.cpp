/*
 * Holds what a map view has to draw: decoded pictures under content keys, and markers and lines
 * under their ids. Channel updates reach the overlay store as maps; it checks each entry, has the
 * icon store turn pictures into keys, and keeps the result with dirty flags and lists of removed
 * ids for the frame to pick up. Markers and lines take their order numbers from one counter, and
 * hit testing ranks markers by the same z-index and order rule as the stacking. An entry that
 * fails its checks is logged and skipped, so the rest of the update still applies.
 */
#include "map_view/native/map_view_store.h"

#include "map_view/native/map_view_channel.h"
#include "map_view/native/map_view_log.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plugins::map_view {

namespace {

constexpr double kMissingIconSide = 20;
constexpr double kGreatCircleStepDeg = 1.0;

/// The "@2x"/"@3x" file beside an asset that fits the device pixel ratio best, as Qt Quick picks it.
QString assetFileFor(const QString &name, qreal dpr, int *ratio)
{
    // "qrc:/pin.png" and "pin.png" both become ":/pin.png", a form QFile can open. Names that
    // already start with a colon or a slash stay as they are.
    QString path = name;
    if (path.startsWith(QLatin1String("qrc:/")))
        path = path.mid(3);
    else if (!path.startsWith(QLatin1Char(':')) && !path.startsWith(QLatin1Char('/')))
        path = QStringLiteral(":/") + path;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    // Starts at the ratio rounded up, at most 3, and works down. At 1.5 only "@2x" is tried, at 4
    // it is "@3x" and then "@2x", and at 1 the loop is skipped and the plain file is used.
    for (int n = std::min(3, static_cast<int>(std::ceil(dpr))); n >= 2; --n) {
        const QString variant = dot > 0 ? path.left(dot) + QStringLiteral("@%1x").arg(n) + path.mid(dot)
                                        : path + QStringLiteral("@%1x").arg(n);
        if (QFile::exists(variant)) {
            *ratio = n;
            return variant;
        }
    }
    *ratio = 1;
    return path;
}

// The pixel size grows with the ratio, such as 30 by 30 at 1.5, so the square keeps its 20 logical
// units.
QImage missingIcon(qreal dpr)
{
    QImage image(QSize(kMissingIconSide, kMissingIconSide) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x9E, 0x9E, 0x9E));
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage ownPositionIcon(qreal dpr)
{
    constexpr double side = 18;
    QImage image(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter opens, so that the drawing below is in logical units.
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(0x1E, 0x88, 0xE5));
    // The pen is 3 wide and centred on the outline. With the rectangle running from 1.5 to 16.5,
    // the ring's outer edge falls on 0 and 18, just inside the picture.
    p.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    return image;
}

} // namespace

// For example, 60 by 60 pixels at ratio 3 give 20 by 20.
QSizeF logicalSize(const QImage &image)
{
    return QSizeF(image.size()) / image.devicePixelRatio();
}

// These keys have no prefix, while stored pictures are kept under "png:" or "asset:", so the two
// kinds cannot clash.
const QByteArray MapIconStore::kMissingIcon = QByteArrayLiteral("missing");
const QByteArray MapIconStore::kOwnPositionIcon = QByteArrayLiteral("own-position");

QByteArray MapIconStore::iconFor(const QVariant &bitmap, qreal dpr)
{
    const QVariantMap m = bitmap.toMap();
    QByteArray key;
    QImage image;
    if (m.contains(QStringLiteral("bytes"))) {
        const QByteArray bytes = m.value(QStringLiteral("bytes")).toByteArray();
        // Hashing the content lets markers that send the same bytes share one decoded picture.
        key = "png:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        if (m_icons.contains(key))
            return key;
        image = QImage::fromData(bytes, "PNG");
        if (image.isNull()) {
            qCWarning(MapViewLog) << "marker icon: PNG bytes that do not decode," << bytes.size() << "bytes";
            // Nothing is stored for the failed key, so the next request for it tries to decode
            // again.
            return kMissingIcon;
        }
        image.setDevicePixelRatio(dpr); // drawn at the ratio the page drew it at
    } else {
        const QString asset = m.value(QStringLiteral("asset")).toString();
        key = "asset:" + asset.toUtf8();
        if (m_icons.contains(key))
            return key;
        int ratio = 1;
        const QString file = assetFileFor(asset, dpr, &ratio);
        image = QImage(file);
        if (image.isNull()) {
            qCWarning(MapViewLog) << "marker icon: no picture at" << asset;
            return kMissingIcon;
        }
        // The ratio of the file that was found, not of the screen: a 40 pixel wide "@2x" file
        // measures 20 units on a ratio 3 screen too.
        image.setDevicePixelRatio(ratio);
    }
    m_icons.insert(key, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return key;
}

QImage MapIconStore::image(const QByteArray &key, qreal dpr) const
{
    if (key == kOwnPositionIcon)
        return ownPositionIcon(dpr);
    const auto it = m_icons.constFind(key);
    // kMissingIcon is never stored, so it ends here along with unknown keys.
    return it == m_icons.cend() ? missingIcon(dpr) : it.value();
}

bool MapOverlayStore::upsertMarker(const QVariantMap &entry, qreal dpr)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    if (id.isEmpty()) {
        qCWarning(MapViewLog) << "marker without id skipped";
        return false;
    }
    const auto position = channel::geoPoint(entry.value(QStringLiteral("position")));
    if (!position) {
        qCWarning(MapViewLog) << "marker" << id << "skipped: no finite position";
        return false;
    }
    auto it = m_markers.find(id);
    const bool isNew = it == m_markers.end();
    // A known marker starts from its stored copy, which keeps its order number and, when the entry
    // brings no valid anchor, its anchor. The other fields read below are set anew, so a missing
    // rotation or z-index goes back to 0.
    MapMarkerEntry marker = isNew ? MapMarkerEntry{} : *it;
    marker.position = *position;
    marker.iconKey = m_icons.iconFor(entry.value(QStringLiteral("icon")), dpr);
    const QVariantList anchor = entry.value(QStringLiteral("anchor")).toList();
    if (anchor.size() == 2 && std::isfinite(anchor[0].toDouble()) && std::isfinite(anchor[1].toDouble()))
        marker.anchor = QPointF(anchor[0].toDouble(), anchor[1].toDouble());
    const double rotation = channel::number(entry, "rotation", 0);
    marker.rotation = std::isfinite(rotation) ? rotation : 0;
    marker.zIndex = static_cast<int>(channel::number(entry, "zIndex", 0));
    const QVariant title = entry.value(QStringLiteral("title"));
    marker.hasTitle = title.isValid() && !title.isNull();
    marker.title = title.toString();
    marker.draggable = entry.value(QStringLiteral("draggable")).toBool();
    marker.nodeDirty = true;
    if (isNew)
        marker.order = ++m_nextOrder;
    m_markers.insert(id, marker);
    // An id that was removed and comes back before the removals are collected must leave the list,
    // or a live marker would be reported as gone.
    m_removedMarkers.removeAll(id);
    orderDirty = true;
    // An open bubble follows its marker's new title.
    if (id == m_bubbleMarker) {
        m_bubbleTitle = marker.hasTitle ? marker.title : QString();
        bubbleDirty = true;
    }
    return true;
}

void MapOverlayStore::applyMarkers(const QVariantMap &update, qreal dpr)
{
    for (const QVariant &id : update.value(QStringLiteral("remove")).toList()) {
        if (m_markers.remove(id.toString())) {
            m_removedMarkers.append(id.toString());
            if (id.toString() == m_bubbleMarker) {
                m_bubbleMarker.clear();
                m_bubbleTitle.clear();
                bubbleDirty = true;
            }
        }
    }
    // Runs after the removals, so an id named in both ends up present, with a new order number.
    // Both kinds share one path: a "change" for an unknown id adds it.
    for (const char *kind : {"add", "change"})
        for (const QVariant &entry : update.value(QLatin1String(kind)).toList())
            upsertMarker(entry.toMap(), dpr);
}

bool MapOverlayStore::upsertLine(const QVariantMap &entry, qreal dpr)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    if (id.isEmpty()) {
        qCWarning(MapViewLog) << "polyline without id skipped";
        return false;
    }
    QList<GeoPoint> points;
    for (const QVariant &p : entry.value(QStringLiteral("points")).toList()) {
        const auto point = channel::geoPoint(p);
        // One bad point rejects the entry before anything is stored, so a line already kept under
        // this id stays as it was.
        if (!point) {
            qCWarning(MapViewLog) << "polyline" << id << "skipped: a point is not finite";
            return false;
        }
        points.append(*point);
    }
    if (points.size() < 2) {
        qCWarning(MapViewLog) << "polyline" << id << "skipped: fewer than two points";
        // Too few points also take away the line stored under this id, and the removal is noted
        // for the frame.
        if (m_lines.remove(id))
            m_removedLines.append(id);
        return false;
    }
    // Built from scratch, unlike a marker: fields the entry leaves out return to their defaults
    // and the picture is marked for drawing again. Only the order number is carried over, further
    // down.
    MapLineEntry line;
    if (entry.value(QStringLiteral("geodesic")).toBool()) {
        // One call per pair of neighbours, all adding to the same list, so three points give two
        // arcs.
        for (qsizetype i = 1; i < points.size(); ++i)
            geo::appendGreatCircle(points[i - 1], points[i], kGreatCircleStepDeg, line.points);
    } else {
        line.points = points;
    }
    line.unit.reserve(line.points.size());
    for (const GeoPoint &p : std::as_const(line.points))
        line.unit.append(geo::toUnit(p));
    const double width = channel::number(entry, "width", 10);
    line.width = std::isfinite(width) && width > 0 ? width : 10;
    // An opaque ARGB value such as 0xFFFF5722 is 4294924066, too large for a signed 32-bit
    // integer, so it is read as 64 bits and then cut to 32.
    if (entry.contains(QStringLiteral("color")))
        line.color = QColor::fromRgba(static_cast<QRgb>(entry.value(QStringLiteral("color")).toLongLong()));
    line.dotted = entry.value(QStringLiteral("dotted")).toBool();
    const QVariant texture = entry.value(QStringLiteral("texture"));
    if (texture.isValid() && !texture.isNull())
        line.textureKey = m_icons.iconFor(texture, dpr);
    const auto it = m_lines.constFind(id);
    // Looked up before the insert replaces the old entry, so a changed line keeps its place in the
    // stack.
    line.order = it == m_lines.cend() ? ++m_nextOrder : it->order;
    m_lines.insert(id, line);
    m_removedLines.removeAll(id);
    return true;
}

void MapOverlayStore::applyPolylines(const QVariantMap &update, qreal dpr)
{
    linesChangedWhileMoving = true;
    for (const QVariant &id : update.value(QStringLiteral("remove")).toList())
        if (m_lines.remove(id.toString()))
            m_removedLines.append(id.toString());
    for (const char *kind : {"add", "change"})
        for (const QVariant &entry : update.value(QLatin1String(kind)).toList())
            upsertLine(entry.toMap(), dpr);
}

QStringList MapOverlayStore::markerIdsInOrder() const
{
    QStringList ids = m_markers.keys();
    // Order numbers are unique, so markers with equal z-index still sort the same way each time.
    // In this const method the const operator[] inserts nothing; it returns copies, which the
    // references keep alive.
    std::sort(ids.begin(), ids.end(), [this](const QString &a, const QString &b) {
        const MapMarkerEntry &ma = m_markers[a], &mb = m_markers[b];
        return ma.zIndex != mb.zIndex ? ma.zIndex < mb.zIndex : ma.order < mb.order;
    });
    return ids;
}

QStringList MapOverlayStore::lineIdsInOrder() const
{
    QStringList ids = m_lines.keys();
    std::sort(ids.begin(), ids.end(),
              [this](const QString &a, const QString &b) { return m_lines[a].order < m_lines[b].order; });
    return ids;
}

QString MapOverlayStore::markerAt(QPointF point, const CameraState &camera, QSizeF viewSize, qreal dpr) const
{
    QString best;
    int bestZ = 0;
    quint64 bestOrder = 0;
    for (auto it = m_markers.cbegin(); it != m_markers.cend(); ++it) {
        const MapMarkerEntry &m = it.value();
        const QSizeF size = logicalSize(m_icons.image(m.iconKey, dpr));
        const QPointF at = geo::toScreen(m.position, camera, viewSize);
        // Undo the icon's rotation about its anchor, then test the unrotated rectangle.
        const double r = -(m.rotation - camera.bearing) * std::numbers::pi / 180.0;
        const QPointF d = point - at;
        // The icon turns with the map, so its screen angle is rotation minus bearing. At 90
        // degrees a point 10 to the right of the anchor turns back to (0, -10). For a 20 by 20
        // icon anchored at (0.5, 1.0) the rectangle spans x -10 to 10 and y -20 to 0, so that is a
        // hit.
        const QPointF local(d.x() * std::cos(r) - d.y() * std::sin(r), d.x() * std::sin(r) + d.y() * std::cos(r));
        const QRectF rect(-m.anchor.x() * size.width(), -m.anchor.y() * size.height(), size.width(), size.height());
        if (!rect.contains(local))
            continue;
        // The hash has no useful order, so each hit is compared with the best so far. The first is
        // taken whatever its z-index, which lets a negative one win; on a tie the later added
        // marker wins.
        if (best.isEmpty() || m.zIndex > bestZ || (m.zIndex == bestZ && m.order > bestOrder)) {
            best = it.key();
            bestZ = m.zIndex;
            bestOrder = m.order;
        }
    }
    return best;
}

// An unknown id, or a marker with no title or an empty one, closes the bubble just as a tap on the
// map does.
void MapOverlayStore::showBubbleFor(const QString &id)
{
    const auto it = m_markers.constFind(id);
    if (!id.isEmpty() && it != m_markers.cend()) {
        m_bubbleMarker = it->hasTitle && !it->title.isEmpty() ? id : QString();
        m_bubbleTitle = m_bubbleMarker.isEmpty() ? QString() : it->title;
    } else {
        m_bubbleMarker.clear();
        m_bubbleTitle.clear();
    }
    bubbleDirty = true;
}

} // namespace plugins::map_view
