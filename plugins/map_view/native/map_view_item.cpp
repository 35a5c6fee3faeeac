#include "map_view/native/map_view_item.h"

#include "geolocation/native/position_provider.h"
#include "map_view/map_view_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/method_channel.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QSGTransformNode>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plugins::map_view {

Q_LOGGING_CATEGORY(MapViewLog, "plugins.map_view")

namespace {

constexpr double kTapSlop = 8;
constexpr double kWheelZoomPerStep = 0.5;
constexpr double kMissingIconSide = 20;
constexpr double kGreatCircleStepDeg = 1.0;
const QColor kBackground(0xF4, 0xF1, 0xEA);
const QColor kGridLine(0xDD, 0xD8, 0xCC);
const QColor kGridAxis(0xC8, 0xC0, 0xB0);
const QByteArray kMissingIcon = QByteArrayLiteral("missing");
const QByteArray kOwnPositionIcon = QByteArrayLiteral("own-position");

double number(const QVariantMap &map, const char *key, double fallback)
{
    const QVariant v = map.value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toDouble() : fallback;
}

std::optional<GeoPoint> geoPoint(const QVariant &value)
{
    const QVariantMap m = value.toMap();
    if (!m.contains(QStringLiteral("lat")) || !m.contains(QStringLiteral("lng")))
        return std::nullopt;
    const GeoPoint p{m.value(QStringLiteral("lat")).toDouble(), m.value(QStringLiteral("lng")).toDouble()};
    if (!geo::isFinite(p))
        return std::nullopt;
    return geo::normalized(p);
}

/// The "@2x"/"@3x" file beside an asset that fits the device pixel ratio best, as Qt Quick picks it.
QString assetFileFor(const QString &name, qreal dpr, int *ratio)
{
    QString path = name;
    if (path.startsWith(QLatin1String("qrc:/")))
        path = path.mid(3);
    else if (!path.startsWith(QLatin1Char(':')) && !path.startsWith(QLatin1Char('/')))
        path = QStringLiteral(":/") + path;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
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
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(QColor(0x1E, 0x88, 0xE5));
    p.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    return image;
}

QSizeF logicalSize(const QImage &image)
{
    return QSizeF(image.size()) / image.devicePixelRatio();
}

/// Screen points of a line (given in the unit world square), continuous across the
/// antimeridian, thinned to steps of at least `minStep` points.
QList<QPointF> screenPath(const QList<QPointF> &unit, const CameraState &camera, QSizeF size, double minStep)
{
    QList<QPointF> out;
    out.reserve(unit.size());
    const double w = geo::worldSize(camera.zoom);
    const QPointF centre = geo::toUnit(camera.target) * w;
    const double b = camera.bearing * std::numbers::pi / 180.0;
    const double cb = std::cos(b), sb = std::sin(b);
    double prevX = 0;
    QPointF lastKept;
    for (qsizetype i = 0; i < unit.size(); ++i) {
        QPointF d = unit[i] * w - centre;
        d.setX(d.x() - std::round((d.x() - prevX) / w) * w); // the first point: the copy nearest the target
        prevX = d.x();
        const QPointF s(size.width() / 2 + d.x() * cb + d.y() * sb, size.height() / 2 - d.x() * sb + d.y() * cb);
        if (i == 0 || i == unit.size() - 1 || std::abs(s.x() - lastKept.x()) + std::abs(s.y() - lastKept.y()) >= minStep) {
            out.append(s);
            lastKept = s;
        }
    }
    return out;
}

/// The path with the points dropped that lie within `tolerance` points of the line through
/// their neighbours that stay (Douglas-Peucker), so long lines cost what they show.
QList<QPointF> simplified(const QList<QPointF> &path, double tolerance)
{
    if (path.size() < 3)
        return path;
    QList<bool> keep(path.size(), false);
    keep.first() = keep.last() = true;
    QList<std::pair<qsizetype, qsizetype>> stack{{0, path.size() - 1}};
    const double tol2 = tolerance * tolerance;
    while (!stack.isEmpty()) {
        const auto [a, b] = stack.takeLast();
        const QPointF pa = path[a], pb = path[b];
        const QPointF ab = pb - pa;
        const double len2 = QPointF::dotProduct(ab, ab);
        double worst = -1;
        qsizetype worstAt = -1;
        for (qsizetype i = a + 1; i < b; ++i) {
            const QPointF ap = path[i] - pa;
            double d2;
            if (len2 <= 0) {
                d2 = QPointF::dotProduct(ap, ap);
            } else {
                const double cross = ab.x() * ap.y() - ab.y() * ap.x();
                d2 = cross * cross / len2;
            }
            if (d2 > worst) {
                worst = d2;
                worstAt = i;
            }
        }
        if (worstAt >= 0 && worst > tol2) {
            keep[worstAt] = true;
            stack.append({a, worstAt});
            stack.append({worstAt, b});
        }
    }
    QList<QPointF> out;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (keep[i])
            out.append(path[i]);
    return out;
}

/// The root of a view's nodes; owns the shared marker textures.
class MapRootNode : public QSGNode
{
public:
    ~MapRootNode() override
    {
        // The picture nodes not in the tree at the moment are this node's to delete.
        if (!lines->parent())
            delete lines;
        if (!linesLayer->parent())
            delete linesLayer;
        qDeleteAll(textures);
        delete blank;
    }
    QSGImageNode *linesLayer = nullptr;
    QSGTexture *blank = nullptr;
    QSGImageNode *base = nullptr;
    QSGNode *lines = nullptr;
    QSGNode *markers = nullptr;
    QSGTransformNode *ownPosition = nullptr;
    QSGImageNode *ownPositionImage = nullptr;
    QSGImageNode *bubble = nullptr;
    QHash<QString, QSGImageNode *> lineNodes;
    struct MarkerNode {
        QSGTransformNode *transform = nullptr;
        QSGImageNode *image = nullptr;
    };
    QHash<QString, MarkerNode> markerNodes;
    QHash<QByteArray, QSGTexture *> textures;
};

} // namespace

MapViewItem::MapViewItem(int viewId, QString channelName, toolkit::BinaryMessenger *messenger, QQuickItem *parent)
    : QQuickItem(parent), m_viewId(viewId), m_channelName(std::move(channelName)), m_messenger(messenger),
      m_camera([this](const CameraState &s) {
                   cameraChanged();
                   send(kCameraMoving, cameraToMap(s));
               },
               [this](const CameraState &s) {
                   cameraChanged(); // the settled frame draws the lines smooth
                   send(kCameraMoveEnded, cameraToMap(s));
               })
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setClip(true);
    m_clock.start();
    m_fps = kDefaultRenderFps;
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(1000 / m_fps);
    connect(&m_ticker, &QTimer::timeout, this, &MapViewItem::onTick);
    if (m_messenger) {
        toolkit::MethodChannel(m_channelName, *m_messenger)
            .setMethodCallHandler([this](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                onCall(call, result);
            });
    }
    send(kCreated);
    scheduleFrame();
}

MapViewItem::~MapViewItem()
{
    if (m_messenger && !m_disposed)
        toolkit::MethodChannel(m_channelName, *m_messenger).setMethodCallHandler({});
}

void MapViewItem::send(const char *method, const QVariant &arguments)
{
    if (m_disposed || !m_messenger)
        return;
    toolkit::MethodChannel(m_channelName, *m_messenger).invokeMethod(QString::fromLatin1(method), arguments);
}

void MapViewItem::onCall(const toolkit::MethodCall &call, const toolkit::MethodResultSender &result)
{
    handleCall(call.method, call.arguments);
    result.success();
}

void MapViewItem::handleCall(const QString &method, const QVariant &arguments)
{
    if (m_disposed)
        return;
    const QVariantMap args = arguments.toMap();
    if (method == QLatin1String(kOptions))
        applyOptions(args);
    else if (method == QLatin1String(kMarkers))
        applyMarkers(args);
    else if (method == QLatin1String(kPolylines))
        applyPolylines(args);
    else if (method == QLatin1String(kMoveCamera))
        applyCameraMove(args);
    else if (method == QLatin1String(kRenderFps)) {
        const int fps = static_cast<int>(number(args, "fps", kDefaultRenderFps));
        m_fps = std::clamp(fps, 1, 120);
        m_ticker.setInterval(std::max(1, 1000 / m_fps));
    } else if (method == QLatin1String(kDispose))
        dispose();
    else
        qCWarning(MapViewLog) << "unknown map view call" << method;
}

void MapViewItem::applyOptions(const QVariantMap &options)
{
    if (options.contains(QStringLiteral("minZoom")) || options.contains(QStringLiteral("maxZoom"))) {
        const double min = number(options, "minZoom", kOwnMinZoom);
        const double max = number(options, "maxZoom", kOwnMaxZoom);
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
        m_myLocationIcon = icon.isNull() || icon.toMap().isEmpty() ? QByteArray() : iconFor(icon);
        m_cameraDirty = true;
    }
    if (options.contains(QStringLiteral("myLocationEnabled")))
        setMyLocationEnabled(options.value(QStringLiteral("myLocationEnabled")).toBool());
    scheduleFrame();
}

void MapViewItem::setMyLocationEnabled(bool enabled)
{
    if (enabled == m_myLocationEnabled)
        return;
    m_myLocationEnabled = enabled;
    if (enabled) {
        if (!m_positions) {
            m_positions = new geolocation::PositionProvider(this);
            connect(m_positions, &geolocation::PositionProvider::positionChanged, this, &MapViewItem::onPosition);
        }
        m_positions->start();
    } else {
        if (m_positions)
            m_positions->stop();
        m_ownPosition.reset();
    }
    m_cameraDirty = true;
    scheduleFrame();
}

void MapViewItem::onPosition(const geolocation::Position &position)
{
    if (!m_myLocationEnabled)
        return;
    m_ownPosition = GeoPoint{position.lat, position.lng};
    m_ownHeading = position.heading;
    m_cameraDirty = true;
    scheduleFrame();
    send(kLocation, QVariantMap{{QStringLiteral("lat"), position.lat},
                                {QStringLiteral("lng"), position.lng},
                                {QStringLiteral("accuracy"), position.accuracy},
                                {QStringLiteral("heading"), position.heading}});
}

QByteArray MapViewItem::iconFor(const QVariant &bitmap)
{
    const QVariantMap m = bitmap.toMap();
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    QByteArray key;
    QImage image;
    if (m.contains(QStringLiteral("bytes"))) {
        const QByteArray bytes = m.value(QStringLiteral("bytes")).toByteArray();
        key = "png:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        if (m_icons.contains(key))
            return key;
        image = QImage::fromData(bytes, "PNG");
        if (image.isNull()) {
            qCWarning(MapViewLog) << "marker icon: PNG bytes that do not decode," << bytes.size() << "bytes";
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
        image.setDevicePixelRatio(ratio);
    }
    m_icons.insert(key, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return key;
}

QImage MapViewItem::iconImage(const QByteArray &key) const
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    if (key == kOwnPositionIcon)
        return ownPositionIcon(dpr);
    const auto it = m_icons.constFind(key);
    return it == m_icons.cend() ? missingIcon(dpr) : it.value();
}

QSizeF MapViewItem::markerIconSize(const QString &id) const
{
    const auto it = m_markers.constFind(id);
    return it == m_markers.cend() ? QSizeF() : logicalSize(iconImage(it->iconKey));
}

bool MapViewItem::upsertMarker(const QVariantMap &entry)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    if (id.isEmpty()) {
        qCWarning(MapViewLog) << "marker without id skipped";
        return false;
    }
    const auto position = geoPoint(entry.value(QStringLiteral("position")));
    if (!position) {
        qCWarning(MapViewLog) << "marker" << id << "skipped: no finite position";
        return false;
    }
    auto it = m_markers.find(id);
    const bool isNew = it == m_markers.end();
    Marker marker = isNew ? Marker{} : *it;
    marker.position = *position;
    marker.iconKey = iconFor(entry.value(QStringLiteral("icon")));
    const QVariantList anchor = entry.value(QStringLiteral("anchor")).toList();
    if (anchor.size() == 2 && std::isfinite(anchor[0].toDouble()) && std::isfinite(anchor[1].toDouble()))
        marker.anchor = QPointF(anchor[0].toDouble(), anchor[1].toDouble());
    const double rotation = number(entry, "rotation", 0);
    marker.rotation = std::isfinite(rotation) ? rotation : 0;
    marker.zIndex = static_cast<int>(number(entry, "zIndex", 0));
    const QVariant title = entry.value(QStringLiteral("title"));
    marker.hasTitle = title.isValid() && !title.isNull();
    marker.title = title.toString();
    marker.draggable = entry.value(QStringLiteral("draggable")).toBool();
    marker.nodeDirty = true;
    if (isNew)
        marker.order = ++m_nextOrder;
    m_markers.insert(id, marker);
    m_removedMarkers.removeAll(id);
    m_orderDirty = true;
    if (id == m_bubbleMarker) {
        m_bubbleTitle = marker.hasTitle ? marker.title : QString();
        m_bubbleDirty = true;
    }
    return true;
}

void MapViewItem::applyMarkers(const QVariantMap &update)
{
    for (const QVariant &id : update.value(QStringLiteral("remove")).toList()) {
        if (m_markers.remove(id.toString())) {
            m_removedMarkers.append(id.toString());
            if (id.toString() == m_bubbleMarker) {
                m_bubbleMarker.clear();
                m_bubbleTitle.clear();
                m_bubbleDirty = true;
            }
        }
    }
    for (const char *kind : {"add", "change"})
        for (const QVariant &entry : update.value(QLatin1String(kind)).toList())
            upsertMarker(entry.toMap());
    scheduleFrame();
}

bool MapViewItem::upsertLine(const QVariantMap &entry)
{
    const QString id = entry.value(QStringLiteral("id")).toString();
    if (id.isEmpty()) {
        qCWarning(MapViewLog) << "polyline without id skipped";
        return false;
    }
    QList<GeoPoint> points;
    for (const QVariant &p : entry.value(QStringLiteral("points")).toList()) {
        const auto point = geoPoint(p);
        if (!point) {
            qCWarning(MapViewLog) << "polyline" << id << "skipped: a point is not finite";
            return false;
        }
        points.append(*point);
    }
    if (points.size() < 2) {
        qCWarning(MapViewLog) << "polyline" << id << "skipped: fewer than two points";
        if (m_lines.remove(id))
            m_removedLines.append(id);
        return false;
    }
    Line line;
    if (entry.value(QStringLiteral("geodesic")).toBool()) {
        for (qsizetype i = 1; i < points.size(); ++i)
            geo::appendGreatCircle(points[i - 1], points[i], kGreatCircleStepDeg, line.points);
    } else {
        line.points = points;
    }
    line.unit.reserve(line.points.size());
    for (const GeoPoint &p : std::as_const(line.points))
        line.unit.append(geo::toUnit(p));
    const double width = number(entry, "width", 10);
    line.width = std::isfinite(width) && width > 0 ? width : 10;
    if (entry.contains(QStringLiteral("color")))
        line.color = QColor::fromRgba(static_cast<QRgb>(entry.value(QStringLiteral("color")).toLongLong()));
    line.dotted = entry.value(QStringLiteral("dotted")).toBool();
    const QVariant texture = entry.value(QStringLiteral("texture"));
    if (texture.isValid() && !texture.isNull())
        line.textureKey = iconFor(texture);
    const auto it = m_lines.constFind(id);
    line.order = it == m_lines.cend() ? ++m_nextOrder : it->order;
    m_lines.insert(id, line);
    m_removedLines.removeAll(id);
    return true;
}

void MapViewItem::applyPolylines(const QVariantMap &update)
{
    m_linesChangedWhileMoving = true;
    for (const QVariant &id : update.value(QStringLiteral("remove")).toList())
        if (m_lines.remove(id.toString()))
            m_removedLines.append(id.toString());
    for (const char *kind : {"add", "change"})
        for (const QVariant &entry : update.value(QLatin1String(kind)).toList())
            upsertLine(entry.toMap());
    scheduleFrame();
}

void MapViewItem::applyCameraMove(const QVariantMap &move)
{
    CameraState target = m_camera.state();
    if (move.contains(QStringLiteral("target"))) {
        const auto point = geoPoint(move.value(QStringLiteral("target")));
        if (!point) {
            qCWarning(MapViewLog) << "camera move ignored: target is not finite";
            return;
        }
        target.target = *point;
    }
    for (auto [key, field] : {std::pair{"zoom", &target.zoom}, std::pair{"bearing", &target.bearing},
                              std::pair{"tilt", &target.tilt}}) {
        const double value = number(move, key, *field);
        if (!std::isfinite(value)) {
            qCWarning(MapViewLog) << "camera move ignored:" << key << "is not finite";
            return;
        }
        *field = value;
    }
    m_camera.moveTo(target, move.value(QStringLiteral("animated")).toBool(), nowMs());
    scheduleFrame();
}

void MapViewItem::dispose()
{
    if (m_messenger)
        toolkit::MethodChannel(m_channelName, *m_messenger).setMethodCallHandler({});
    m_disposed = true;
    m_ticker.stop();
    if (m_positions)
        m_positions->stop();
}

void MapViewItem::cameraChanged()
{
    m_cameraDirty = true;
    scheduleFrame();
}

void MapViewItem::scheduleFrame()
{
    m_frameDirty = true;
    if (!m_ticker.isActive() && !m_disposed)
        m_ticker.start();
}

void MapViewItem::onTick()
{
    m_camera.tick(nowMs());
    if (m_frameDirty) {
        m_frameDirty = false;
        update();
    }
    if (!m_camera.needsTicks() && !m_frameDirty)
        m_ticker.stop();
}

QVariantMap MapViewItem::cameraToMap(const CameraState &s) const
{
    return {{QStringLiteral("target"), QVariantMap{{QStringLiteral("lat"), s.target.lat},
                                                   {QStringLiteral("lng"), s.target.lng}}},
            {QStringLiteral("zoom"), s.zoom},
            {QStringLiteral("bearing"), s.bearing},
            {QStringLiteral("tilt"), s.tilt}};
}

QPointF MapViewItem::toScreen(GeoPoint p) const { return geo::toScreen(p, m_camera.state(), viewSize()); }

QString MapViewItem::markerAt(QPointF point) const
{
    QString best;
    int bestZ = 0;
    quint64 bestOrder = 0;
    for (auto it = m_markers.cbegin(); it != m_markers.cend(); ++it) {
        const Marker &m = it.value();
        const QSizeF size = logicalSize(iconImage(m.iconKey));
        const QPointF at = toScreen(m.position);
        // Undo the icon's rotation about its anchor, then test the unrotated rectangle.
        const double r = -(m.rotation - m_camera.state().bearing) * std::numbers::pi / 180.0;
        const QPointF d = point - at;
        const QPointF local(d.x() * std::cos(r) - d.y() * std::sin(r), d.x() * std::sin(r) + d.y() * std::cos(r));
        const QRectF rect(-m.anchor.x() * size.width(), -m.anchor.y() * size.height(), size.width(), size.height());
        if (!rect.contains(local))
            continue;
        if (best.isEmpty() || m.zIndex > bestZ || (m.zIndex == bestZ && m.order > bestOrder)) {
            best = it.key();
            bestZ = m.zIndex;
            bestOrder = m.order;
        }
    }
    return best;
}

void MapViewItem::tapAt(QPointF point)
{
    const QString id = markerAt(point);
    if (!id.isEmpty()) {
        const Marker &m = m_markers[id];
        m_bubbleMarker = m.hasTitle && !m.title.isEmpty() ? id : QString();
        m_bubbleTitle = m_bubbleMarker.isEmpty() ? QString() : m.title;
        send(kMarkerTapped, QVariantMap{{QStringLiteral("id"), id}});
    } else {
        m_bubbleMarker.clear();
        m_bubbleTitle.clear();
    }
    m_bubbleDirty = true;
    scheduleFrame();
}

void MapViewItem::panBy(QPointF from, QPointF to)
{
    const CameraState &s = m_camera.state();
    const GeoPoint anchor = geo::fromScreen(from, s, viewSize());
    m_camera.updateGesture(geo::keepingPointAt(anchor, to, s.zoom, s, viewSize()));
}

void MapViewItem::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_dragging = false;
    m_pressPos = m_lastPos = event->position();
    m_camera.beginGesture();
    event->accept();
}

void MapViewItem::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    if (!m_dragging && QLineF(m_pressPos, pos).length() < kTapSlop)
        return;
    m_dragging = true;
    panBy(m_lastPos, pos);
    m_lastPos = pos;
}

void MapViewItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (!m_dragging)
        tapAt(event->position());
    m_camera.endGesture();
}

void MapViewItem::touchEvent(QTouchEvent *event)
{
    const auto &points = event->points();
    if (event->type() == QEvent::TouchCancel) {
        m_pressed = m_pinching = false;
        m_camera.endGesture();
        return;
    }
    if (points.size() >= 2) {
        const QPointF a = points[0].position(), b = points[1].position();
        const QPointF mid = (a + b) / 2;
        const double distance = std::max(1.0, QLineF(a, b).length());
        if (!m_pinching) {
            if (!m_pressed)
                m_camera.beginGesture();
            m_pinching = m_pressed = m_dragging = true;
            m_pinchStartDistance = distance;
            m_pinchStartZoom = m_camera.state().zoom;
            m_pinchAnchor = geo::fromScreen(mid, m_camera.state(), viewSize());
        }
        const double zoom = m_camera.zoomRange().clamp(m_pinchStartZoom + std::log2(distance / m_pinchStartDistance));
        m_camera.updateGesture(geo::keepingPointAt(m_pinchAnchor, mid, zoom, m_camera.state(), viewSize()));
        m_lastPos = mid;
        if (event->type() == QEvent::TouchEnd) {
            m_pressed = m_pinching = false;
            m_camera.endGesture();
        }
        event->accept();
        return;
    }
    if (points.isEmpty())
        return;
    const QPointF pos = points[0].position();
    switch (event->type()) {
    case QEvent::TouchBegin:
        m_pressed = true;
        m_dragging = m_pinching = false;
        m_pressPos = m_lastPos = pos;
        m_camera.beginGesture();
        break;
    case QEvent::TouchUpdate:
        if (m_pinching) { // one finger lifted: keep panning from here
            m_lastPos = pos;
            m_pinching = false;
            break;
        }
        if (m_dragging || QLineF(m_pressPos, pos).length() >= kTapSlop) {
            m_dragging = true;
            panBy(m_lastPos, pos);
            m_lastPos = pos;
        }
        break;
    case QEvent::TouchEnd:
        if (!m_dragging)
            tapAt(pos);
        m_pressed = m_pinching = false;
        m_camera.endGesture();
        break;
    default:
        break;
    }
    event->accept();
}

void MapViewItem::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const CameraState &s = m_camera.state();
    const QPointF pos = event->position();
    const double zoom = m_camera.zoomRange().clamp(s.zoom + steps * kWheelZoomPerStep);
    const GeoPoint anchor = geo::fromScreen(pos, s, viewSize());
    m_camera.wheelStep(geo::keepingPointAt(anchor, pos, zoom, s, viewSize()), nowMs());
    scheduleFrame();
    event->accept();
}

void MapViewItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        cameraChanged();
}

QImage MapViewItem::renderBase(qreal dpr) const
{
    const QSizeF size = viewSize();
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(kBackground);
    QPainter p(&image);
    const CameraState &s = m_camera.state();
    // Grid spacing: the finest step that keeps cells at least 80 points apart at this zoom.
    static constexpr double kSteps[] = {30, 15, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005,
                                        0.002, 0.001, 0.0005, 0.0002, 0.0001, 0.00005, 0.00002};
    const double pointsPerDegree = geo::worldSize(s.zoom) / 360.0;
    double step = kSteps[0];
    for (double candidate : kSteps)
        if (candidate * pointsPerDegree >= 80)
            step = candidate;
    // The area seen: the four corners, longitudes taken around the target.
    double minLat = 90, maxLat = -90, minLng = 1e9, maxLng = -1e9;
    for (QPointF corner : {QPointF(0, 0), QPointF(size.width(), 0), QPointF(0, size.height()),
                           QPointF(size.width(), size.height())}) {
        const GeoPoint g = geo::fromScreen(corner, s, size);
        double lng = g.lng;
        while (lng - s.target.lng > 180)
            lng -= 360;
        while (lng - s.target.lng < -180)
            lng += 360;
        minLat = std::min(minLat, g.lat);
        maxLat = std::max(maxLat, g.lat);
        minLng = std::min(minLng, lng);
        maxLng = std::max(maxLng, lng);
    }
    if (maxLng - minLng > 360) {
        minLng = s.target.lng - 180;
        maxLng = s.target.lng + 180;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const auto line = [&](GeoPoint a, GeoPoint b, bool axis) {
        p.setPen(QPen(axis ? kGridAxis : kGridLine, axis ? 1.5 : 1));
        p.drawLine(geo::toScreen(a, s, size), geo::toScreen(b, s, size));
    };
    constexpr int kMaxLines = 200;
    int drawn = 0;
    for (double lng = std::floor(minLng / step) * step; lng <= maxLng && drawn < kMaxLines; lng += step, ++drawn) {
        // Meridians are straight: split the span so the nearest-copy rule keeps each piece right.
        const double lat0 = std::max(minLat, -geo::kMaxDrawLatitude), lat1 = std::min(maxLat, geo::kMaxDrawLatitude);
        line({lat0, lng}, {lat1, lng}, std::abs(std::remainder(lng, 360.0)) < step / 2);
    }
    drawn = 0;
    for (double lat = std::floor(minLat / step) * step; lat <= maxLat && drawn < kMaxLines; lat += step, ++drawn) {
        if (std::abs(lat) > geo::kMaxDrawLatitude)
            continue;
        // Parallels drawn in pieces shorter than half the world, so each piece projects straight.
        const double span = maxLng - minLng;
        const int pieces = std::max(1, static_cast<int>(std::ceil(span / 90.0)));
        for (int i = 0; i < pieces; ++i)
            line({lat, minLng + span * i / pieces}, {lat, minLng + span * (i + 1) / pieces}, std::abs(lat) < step / 2);
    }
    return image;
}

QList<QPointF> MapViewItem::linePath(const Line &line) const
{
    // Steps shorter than a quarter of the width do not show in a line that wide.
    return simplified(screenPath(line.unit, m_camera.state(), viewSize(), std::clamp(line.width / 4, 0.75, 2.0)), 0.35);
}

void MapViewItem::drawLine(QPainter &p, const Line &line, const QList<QPointF> &path, qreal dpr) const
{
    const QImage texture = line.textureKey.isEmpty() ? QImage() : iconImage(line.textureKey);
    if (!texture.isNull()) {
        // The texture runs along the line: its top points forward, its width spans the line.
        QImage along = texture.transformed(QTransform().rotate(90));
        const double scale = line.width / logicalSize(along).height();
        along = along.scaled((QSizeF(along.size()) * scale / along.devicePixelRatio() * dpr).toSize(),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        along.setDevicePixelRatio(dpr);
        const double tileLength = logicalSize(along).width();
        double offset = 0;
        for (qsizetype i = 1; i < path.size(); ++i) {
            const QLineF segment(path[i - 1], path[i]);
            const double length = segment.length();
            if (length <= 0)
                continue;
            QBrush brush(along);
            brush.setTransform(QTransform::fromTranslate(-std::fmod(offset, tileLength), -line.width / 2));
            p.save();
            p.translate(segment.p1());
            p.rotate(-segment.angle());
            p.fillRect(QRectF(0, -line.width / 2, length, line.width), brush);
            p.restore();
            offset += length;
        }
    } else {
        QPen pen(line.color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (line.dotted)
            pen.setDashPattern({0.01, 2.0}); // round dots one width across, two widths apart
        p.setPen(pen);
        p.drawPolyline(path.constData(), static_cast<int>(path.size()));
    }
}

void MapViewItem::renderLine(Line &line, qreal dpr) const
{
    const QSizeF size = viewSize();
    const QList<QPointF> path = linePath(line);
    QRectF bounds;
    for (const QPointF &pt : path)
        bounds = bounds.isNull() ? QRectF(pt, QSizeF(0.001, 0.001)) : bounds.united(QRectF(pt, QSizeF(0.001, 0.001)));
    const double pad = line.width / 2 + 2;
    bounds = bounds.adjusted(-pad, -pad, pad, pad).intersected(QRectF(QPointF(0, 0), size));
    if (bounds.isEmpty()) {
        line.image = QImage();
        return;
    }
    bounds = bounds.toAlignedRect();
    QImage image((bounds.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-bounds.topLeft());
    drawLine(p, line, path, dpr);
    line.image = image;
    line.imagePos = bounds.topLeft();
}

QImage MapViewItem::renderLinesLayer(qreal dpr) const
{
    QImage image((viewSize() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Drawn while the camera moves: one picture for all lines, without smoothing; each line gets
    // its own smooth picture again once the movement ends.
    QList<const Line *> lines;
    for (const Line &line : m_lines)
        lines.append(&line);
    std::sort(lines.begin(), lines.end(), [](const Line *a, const Line *b) { return a->order < b->order; });
    for (const Line *line : std::as_const(lines))
        drawLine(p, *line, linePath(*line), dpr);
    return image;
}

QImage MapViewItem::renderBubble(qreal dpr) const
{
    QFont font;
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const QSizeF text(std::min(240.0, metrics.horizontalAdvance(m_bubbleTitle)), metrics.height());
    const QSizeF box(text.width() + 24, text.height() + 14);
    QImage image((QSizeF(box.width(), box.height() + 8) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0.5, 0.5), box - QSizeF(1, 1)), 6, 6);
    QPolygonF pointer;
    pointer << QPointF(box.width() / 2 - 7, box.height() - 1) << QPointF(box.width() / 2, box.height() + 7)
            << QPointF(box.width() / 2 + 7, box.height() - 1);
    shape.addPolygon(pointer);
    shape = shape.simplified();
    p.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 1));
    p.setBrush(Qt::white);
    p.drawPath(shape);
    p.setFont(font);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QRectF(QPointF(12, 7), text), Qt::AlignCenter,
               metrics.elidedText(m_bubbleTitle, Qt::ElideRight, text.width()));
    return image;
}

QSGNode *MapViewItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    QQuickWindow *win = window();
    if (!win || width() <= 0 || height() <= 0)
        return oldNode;
    const qreal dpr = win->effectiveDevicePixelRatio();
    auto *root = static_cast<MapRootNode *>(oldNode);
    if (!root) {
        root = new MapRootNode;
        // Nodes without a picture yet show a blank one.
        QImage blankImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        blankImage.fill(Qt::transparent);
        root->blank = win->createTextureFromImage(blankImage);
        root->base = win->createImageNode();
        root->base->setOwnsTexture(true);
        root->appendChildNode(root->base);
        root->lines = new QSGNode;
        root->appendChildNode(root->lines);
        root->linesLayer = win->createImageNode();
        root->linesLayer->setOwnsTexture(true);
        root->linesLayer->setTexture(win->createTextureFromImage(blankImage));
        root->markers = new QSGNode;
        root->appendChildNode(root->markers);
        root->ownPosition = new QSGTransformNode;
        root->appendChildNode(root->ownPosition);
        root->ownPositionImage = win->createImageNode();
        root->ownPositionImage->setTexture(root->blank);
        root->ownPosition->appendChildNode(root->ownPositionImage);
        root->bubble = win->createImageNode();
        root->bubble->setTexture(win->createTextureFromImage(blankImage));
        root->bubble->setOwnsTexture(true);
        root->appendChildNode(root->bubble);
        m_cameraDirty = m_orderDirty = m_bubbleDirty = true;
    }
    const auto texture = [&](const QByteArray &key) {
        QSGTexture *&t = root->textures[key];
        if (!t)
            t = win->createTextureFromImage(iconImage(key));
        return t;
    };
    const CameraState &camera = m_camera.state();
    const auto placeMarker = [&](const QString &id, const Marker &m) {
        QMatrix4x4 matrix;
        const QPointF at = toScreen(m.position);
        matrix.translate(static_cast<float>(at.x()), static_cast<float>(at.y()));
        matrix.rotate(static_cast<float>(m.rotation - camera.bearing), 0, 0, 1);
        root->markerNodes[id].transform->setMatrix(matrix);
    };

    if (m_cameraDirty) {
        root->base->setTexture(win->createTextureFromImage(renderBase(dpr)));
        root->base->setRect(QRectF(0, 0, width(), height()));
    }

    // Lines: while the camera moves, one picture of all of them; otherwise a picture per line,
    // redrawn when that line changed or the camera moved.
    for (const QString &id : std::as_const(m_removedLines))
        delete root->lineNodes.take(id);
    m_removedLines.clear();
    const bool moving = m_camera.isMoving();
    if (moving) {
        if (m_cameraDirty || m_linesChangedWhileMoving) {
            m_linesChangedWhileMoving = false;
            if (root->lines->parent())
                root->removeChildNode(root->lines);
            if (!root->linesLayer->parent())
                root->insertChildNodeAfter(root->linesLayer, root->base);
            root->linesLayer->setTexture(win->createTextureFromImage(renderLinesLayer(dpr)));
            root->linesLayer->setRect(QRectF(0, 0, width(), height()));
            for (Line &line : m_lines)
                line.imageDirty = true;
        }
    } else {
        if (root->linesLayer->parent())
            root->removeChildNode(root->linesLayer);
        if (!root->lines->parent())
            root->insertChildNodeAfter(root->lines, root->base);
        bool linesReordered = false;
        for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
            Line &line = it.value();
            QSGImageNode *&node = root->lineNodes[it.key()];
            if (!node) {
                node = win->createImageNode();
                node->setOwnsTexture(true);
                QImage blankImage(1, 1, QImage::Format_ARGB32_Premultiplied);
                blankImage.fill(Qt::transparent);
                node->setTexture(win->createTextureFromImage(blankImage));
                linesReordered = true;
            }
            if (!line.imageDirty && !m_cameraDirty)
                continue;
            line.imageDirty = false;
            renderLine(line, dpr);
            ++m_lineImageBuilds;
            if (line.image.isNull()) {
                node->setRect(QRectF());
                continue;
            }
            node->setTexture(win->createTextureFromImage(line.image));
            node->setRect(QRectF(line.imagePos, logicalSize(line.image)));
        }
        if (linesReordered) {
            root->lines->removeAllChildNodes();
            QList<QString> ids = m_lines.keys();
            std::sort(ids.begin(), ids.end(), [this](const QString &a, const QString &b) {
                return m_lines[a].order < m_lines[b].order;
            });
            for (const QString &id : ids)
                root->lines->appendChildNode(root->lineNodes[id]);
        }
    }

    // Markers: a node per marker, rebuilt only when its entry changed; the camera only moves it.
    for (const QString &id : std::as_const(m_removedMarkers)) {
        auto node = root->markerNodes.take(id);
        delete node.transform; // deletes its image child
    }
    m_removedMarkers.clear();
    for (auto it = m_markers.begin(); it != m_markers.end(); ++it) {
        Marker &m = it.value();
        auto &node = root->markerNodes[it.key()];
        if (!node.transform) {
            node.transform = new QSGTransformNode;
            node.image = win->createImageNode();
            node.transform->appendChildNode(node.image);
            m_orderDirty = true;
        }
        const QImage icon = iconImage(m.iconKey);
        const QSizeF size = logicalSize(icon);
        if (m.nodeDirty) {
            m.nodeDirty = false;
            node.image->setTexture(texture(m.iconKey));
            node.image->setRect(QRectF(-m.anchor.x() * size.width(), -m.anchor.y() * size.height(), size.width(),
                                       size.height()));
            node.image->setFiltering(QSGTexture::Linear);
            ++m_markerNodeBuilds;
            if (!m_cameraDirty)
                placeMarker(it.key(), m);
        }
    }
    if (m_orderDirty) {
        m_orderDirty = false;
        root->markers->removeAllChildNodes();
        QList<QString> ids = m_markers.keys();
        std::sort(ids.begin(), ids.end(), [this](const QString &a, const QString &b) {
            const Marker &ma = m_markers[a], &mb = m_markers[b];
            return ma.zIndex != mb.zIndex ? ma.zIndex < mb.zIndex : ma.order < mb.order;
        });
        for (const QString &id : ids)
            root->markers->appendChildNode(root->markerNodes[id].transform);
    }
    if (m_cameraDirty) {
        for (auto it = m_markers.cbegin(); it != m_markers.cend(); ++it)
            placeMarker(it.key(), it.value());
    }

    // The phone's own position.
    if (m_cameraDirty) {
        if (m_myLocationEnabled && m_ownPosition) {
            const QByteArray key = m_myLocationIcon.isEmpty() ? kOwnPositionIcon : m_myLocationIcon;
            const QSizeF size = logicalSize(iconImage(key));
            root->ownPositionImage->setTexture(texture(key));
            root->ownPositionImage->setRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
            QMatrix4x4 matrix;
            const QPointF at = toScreen(*m_ownPosition);
            matrix.translate(static_cast<float>(at.x()), static_cast<float>(at.y()));
            root->ownPosition->setMatrix(matrix);
        } else {
            root->ownPositionImage->setRect(QRectF());
        }
    }

    // The bubble over the tapped marker.
    if (m_bubbleDirty || m_cameraDirty) {
        const auto it = m_markers.constFind(m_bubbleMarker);
        if (it == m_markers.cend() || m_bubbleTitle.isEmpty()) {
            root->bubble->setRect(QRectF());
        } else {
            if (m_bubbleDirty)
                root->bubble->setTexture(win->createTextureFromImage(renderBubble(dpr)));
            const QSizeF icon = logicalSize(iconImage(it->iconKey));
            const QSizeF size = root->bubble->texture() ? QSizeF(root->bubble->texture()->textureSize()) / dpr : QSizeF();
            const QPointF at = toScreen(it->position);
            const double top = at.y() - it->anchor.y() * icon.height();
            root->bubble->setRect(QRectF(at.x() - size.width() / 2, top - size.height() - 2, size.width(), size.height()));
        }
        m_bubbleDirty = false;
    }

    m_cameraDirty = false;
    QMetaObject::invokeMethod(this, &MapViewItem::frameUpdated, Qt::QueuedConnection);
    return root;
}

} // namespace plugins::map_view
