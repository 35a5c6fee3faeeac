/*
 * Turns a map frame into a scene-graph tree that is kept and reused from one frame to the next.
 * Background, lines and title bubble are painted with QPainter into images at the window's pixel
 * ratio and uploaded as textures, while markers and the own position are icon textures moved by
 * transform nodes. The update reads entries and dirty flags from the overlay store, redoes what
 * they or the camera flag call for, and clears them as it goes. Line points pass through
 * projection, thinning and simplification before they are painted. The camera flag is read by
 * nearly every step, so it is cleared last.
 */
#include "map_view/native/map_view_painter.h"

#include <QFontMetricsF>
#include <QMatrix4x4>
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

namespace {

const QColor kBackground(0xF4, 0xF1, 0xEA);
const QColor kGridLine(0xDD, 0xD8, 0xCC);
const QColor kGridAxis(0xC8, 0xC0, 0xB0);

/// Screen points of a line (given in the unit world square), continuous across the
/// antimeridian, thinned to steps of at least `minStep` points.
QList<QPointF> screenPath(const QList<QPointF> &unit, const CameraState &camera, QSizeF size, double minStep)
{
    QList<QPointF> out;
    out.reserve(unit.size());
    const double w = geo::worldSize(camera.zoom);
    // Work happens in offsets from the target, in points at the current zoom, so turning by the
    // bearing is a plain rotation about the view's centre. At bearing 90 a point 10 to the east (d
    // = 10, 0) lands at 10 above the centre, so east is up.
    const QPointF centre = geo::toUnit(camera.target) * w;
    const double b = camera.bearing * std::numbers::pi / 180.0;
    const double cb = std::cos(b), sb = std::sin(b);
    double prevX = 0;
    QPointF lastKept;
    for (qsizetype i = 0; i < unit.size(); ++i) {
        QPointF d = unit[i] * w - centre;
        // Picks the world copy nearest the previous point, so a line over the antimeridian does
        // not jump across the map. With w = 1000, a previous x of 480 and a raw x of -490, the
        // rounded quotient is -1 and x becomes 510.
        d.setX(d.x() - std::round((d.x() - prevX) / w) * w); // the first point: the copy nearest the target
        prevX = d.x();
        const QPointF s(size.width() / 2 + d.x() * cb + d.y() * sb, size.height() / 2 - d.x() * sb + d.y() * cb);
        // Both ends are kept whatever the distance, so a line never loses its start or finish. The
        // step is the sum of the x and y differences to the last kept point, not to the last one
        // looked at; otherwise many tiny steps could all be dropped.
        if (i == 0 || i == unit.size() - 1
            || std::abs(s.x() - lastKept.x()) + std::abs(s.y() - lastKept.y()) >= minStep) {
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
    // An explicit stack of index ranges replaces recursion, so a long line cannot exhaust the
    // thread's call stack. The order in which ranges are handled does not matter, because the
    // result is collected from the keep flags afterwards.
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
            // The ends coincide, as in a closed loop, so there is no line to measure from; the
            // distance to that one point is used, which also avoids dividing by zero.
            if (len2 <= 0) {
                d2 = QPointF::dotProduct(ap, ap);
            } else {
                // Squared distance from the line through a and b, without a square root. For a =
                // (0, 0), b = (10, 0) and a point (5, 0.3), cross is 3 and d2 is 9 / 100 = 0.09; a
                // tolerance of 0.35 squares to 0.1225, so the point goes. At (5, 0.4) d2 is 0.16
                // and it stays.
                const double cross = ab.x() * ap.y() - ab.y() * ap.x();
                d2 = cross * cross / len2;
            }
            if (d2 > worst) {
                worst = d2;
                worstAt = i;
            }
        }
        // Neighbouring indices have no point between them, so worstAt stays -1 and the range ends
        // here. Otherwise the farthest point is kept and both halves are examined again, each
        // strictly shorter than before, so the loop ends.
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
    // This body runs before the QSGNode destructor deletes the children, so parent() still tells
    // which nodes are in the tree. Deleting an attached node's detached counterpart here and
    // leaving the attached one to the base class frees both exactly once.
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
    // Shared placeholder owned by this root, so it may only be given to image nodes that do not
    // own their texture.
    QSGTexture *blank = nullptr;
    QSGImageNode *base = nullptr;
    QSGNode *lines = nullptr;
    QSGNode *markers = nullptr;
    QSGTransformNode *ownPosition = nullptr;
    QSGImageNode *ownPositionImage = nullptr;
    QSGImageNode *bubble = nullptr;
    // Lookup by line id; the nodes belong to the tree as children of `lines`, so an entry must be
    // taken out of here whenever its node is deleted.
    QHash<QString, QSGImageNode *> lineNodes;
    struct MarkerNode
    {
        QSGTransformNode *transform = nullptr;
        QSGImageNode *image = nullptr;
    };
    QHash<QString, MarkerNode> markerNodes;
    // One texture per icon key, shared by the image nodes that show it. Those nodes must not own
    // their texture, or replacing one marker's icon would delete a texture other markers still
    // use.
    QHash<QByteArray, QSGTexture *> textures;
};

// Paints the background and grid for the whole view. The image has size times dpr pixels but
// carries the ratio, so all drawing below is in view points.
QImage renderBase(const CameraState &s, QSizeF size, qreal dpr)
{
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(kBackground);
    QPainter p(&image);
    // Grid spacing: the finest step that keeps cells at least 80 points apart at this zoom.
    static constexpr double kSteps[] = {30,   15,   10,    5,     2,     1,      0.5,    0.2,    0.1,     0.05,
                                        0.02, 0.01, 0.005, 0.002, 0.001, 0.0005, 0.0002, 0.0001, 0.00005, 0.00002};
    const double pointsPerDegree = geo::worldSize(s.zoom) / 360.0;
    // The steps run from coarse to fine, so the last candidate that passes is the finest. At 10
    // points per degree, 10 degrees gives 100 points and passes while 5 gives 50 and fails, so the
    // step is 10. If none passes, 30 stays.
    double step = kSteps[0];
    for (double candidate : kSteps)
        if (candidate * pointsPerDegree >= 80)
            step = candidate;
    // The area seen: the four corners, longitudes taken around the target.
    double minLat = 90, maxLat = -90, minLng = 1e9, maxLng = -1e9;
    // With a turned camera the extremes can be at any corner, so all four are unprojected and the
    // box around them is taken.
    for (QPointF corner :
         {QPointF(0, 0), QPointF(size.width(), 0), QPointF(0, size.height()), QPointF(size.width(), size.height())}) {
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
    // Starts on the multiple of the step at or before the left edge, so grid lines stay on fixed
    // longitudes as the map pans: an edge at 13.7 with step 5 starts at 10. The line cap bounds
    // the work for one picture.
    for (double lng = std::floor(minLng / step) * step; lng <= maxLng && drawn < kMaxLines; lng += step, ++drawn) {
        // Meridians are straight: split the span so the nearest-copy rule keeps each piece right.
        const double lat0 = std::max(minLat, -geo::kMaxDrawLatitude), lat1 = std::min(maxLat, geo::kMaxDrawLatitude);
        // The half-step tolerance absorbs the rounding error that repeated adding leaves near
        // zero, and the remainder makes 360 and -360 count as the zero meridian too.
        line({lat0, lng}, {lat1, lng}, std::abs(std::remainder(lng, 360.0)) < step / 2);
    }
    drawn = 0;
    for (double lat = std::floor(minLat / step) * step; lat <= maxLat && drawn < kMaxLines; lat += step, ++drawn) {
        // Latitudes beyond the drawable limit are skipped, not clamped, which would pile several
        // lines onto the limit. They still count towards the cap.
        if (std::abs(lat) > geo::kMaxDrawLatitude)
            continue;
        // Parallels drawn in pieces shorter than half the world, so each piece projects straight.
        const double span = maxLng - minLng;
        // A span of 200 degrees gives 3 pieces of about 67 degrees; the minimum of 1 still draws
        // something when the span is zero.
        const int pieces = std::max(1, static_cast<int>(std::ceil(span / 90.0)));
        for (int i = 0; i < pieces; ++i)
            line({lat, minLng + span * i / pieces}, {lat, minLng + span * (i + 1) / pieces}, std::abs(lat) < step / 2);
    }
    return image;
}

QList<QPointF> linePath(const MapLineEntry &line, const CameraState &camera, QSizeF size)
{
    // Steps shorter than a quarter of the width do not show in a line that wide.
    return simplified(screenPath(line.unit, camera, size, std::clamp(line.width / 4, 0.75, 2.0)), 0.35);
}

// Shared by the smooth single-line pictures and the quick picture of all lines; the caller's
// painter decides on smoothing and on the origin. A line without a texture key, or whose texture
// image is null, is drawn with its plain colour.
void drawLine(QPainter &p, const MapIconStore &icons, const MapLineEntry &line, const QList<QPointF> &path, qreal dpr)
{
    const QImage texture = line.textureKey.isEmpty() ? QImage() : icons.image(line.textureKey, dpr);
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
            // Shifts the pattern by the distance already covered, so it runs on across corners
            // instead of restarting. With tiles 8 long and 20 already drawn, the shift is 4. The
            // vertical shift lines the tile up with the top of the filled rectangle.
            brush.setTransform(QTransform::fromTranslate(-std::fmod(offset, tileLength), -line.width / 2));
            p.save();
            p.translate(segment.p1());
            // QLineF measures angles counter-clockwise while the painter turns clockwise, hence
            // the minus sign.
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

// Stores the picture and its top-left corner in the entry for the node update to read. The image
// covers just the visible part of the line, so a line reaching far beyond the view costs no more
// than a view-sized picture.
void renderLine(const MapIconStore &icons, MapLineEntry &line, const CameraState &camera, QSizeF size, qreal dpr)
{
    const QList<QPointF> path = linePath(line, camera, size);
    QRectF bounds;
    // Points become tiny rectangles because QRectF::united ignores null rectangles; a point of
    // zero size would be lost from the bounds.
    for (const QPointF &pt : path)
        bounds = bounds.isNull() ? QRectF(pt, QSizeF(0.001, 0.001)) : bounds.united(QRectF(pt, QSizeF(0.001, 0.001)));
    // Half the width reaches the line's outer edge, and 2 more points leave room for the smoothed
    // rim.
    const double pad = line.width / 2 + 2;
    bounds = bounds.adjusted(-pad, -pad, pad, pad).intersected(QRectF(QPointF(0, 0), size));
    // Nothing of the line is in view. The null image tells the caller to hide the node.
    if (bounds.isEmpty()) {
        line.image = QImage();
        return;
    }
    // Rounds outwards to whole points, so nothing is cut off and the picture starts at a whole
    // position in the view.
    bounds = bounds.toAlignedRect();
    QImage image((bounds.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-bounds.topLeft());
    drawLine(p, icons, line, path, dpr);
    line.image = image;
    line.imagePos = bounds.topLeft();
}

QImage renderLinesLayer(const MapIconStore &icons, const QHash<QString, MapLineEntry> &all, const CameraState &camera,
                        QSizeF size, qreal dpr)
{
    QImage image((size * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Drawn while the camera moves: one picture for all lines, without smoothing; each line gets
    // its own smooth picture again once the movement ends.
    QList<const MapLineEntry *> lines;
    for (const MapLineEntry &line : all)
        lines.append(&line);
    // A hash has no stable order, so without sorting, overlapping lines could swap places between
    // pictures.
    std::sort(lines.begin(), lines.end(),
              [](const MapLineEntry *a, const MapLineEntry *b) { return a->order < b->order; });
    for (const MapLineEntry *line : std::as_const(lines))
        drawLine(p, icons, *line, linePath(*line, camera, size), dpr);
    return image;
}

QImage renderBubble(const QString &fullTitle, qreal dpr)
{
    // The bubble shows at most 240 points of its title: measuring and eliding a huge title whole
    // would cost seconds, so only a head of it is measured (not ending inside a surrogate pair).
    constexpr qsizetype kShownUnits = 200;
    qsizetype cut = std::min(fullTitle.size(), kShownUnits);
    // If unit 199 is the first half of a surrogate pair, the cut moves back to 199 units, so the
    // ellipsis never follows half a character.
    if (cut < fullTitle.size() && fullTitle.at(cut - 1).isHighSurrogate())
        --cut;
    const QString title = cut < fullTitle.size() ? fullTitle.left(cut) + QChar(0x2026) : fullTitle;
    QFont font;
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const QSizeF text(std::min(240.0, metrics.horizontalAdvance(title)), metrics.height());
    // The padding is 12 points on each side and 7 above and below, and the image adds 8 below for
    // the pointer. A text of 100 by 17 gives a box of 124 by 31 and a picture of 124 by 39.
    const QSizeF box(text.width() + 24, text.height() + 14);
    QImage image((QSizeF(box.width(), box.height() + 8) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0.5, 0.5), box - QSizeF(1, 1)), 6, 6);
    QPolygonF pointer;
    // The pointer's base starts one point inside the box, so the shapes overlap and simplified()
    // can merge them into one outline without a line between them.
    pointer << QPointF(box.width() / 2 - 7, box.height() - 1) << QPointF(box.width() / 2, box.height() + 7)
            << QPointF(box.width() / 2 + 7, box.height() - 1);
    shape.addPolygon(pointer);
    shape = shape.simplified();
    p.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), 1));
    p.setBrush(Qt::white);
    p.drawPath(shape);
    p.setFont(font);
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.drawText(QRectF(QPointF(12, 7), text), Qt::AlignCenter, metrics.elidedText(title, Qt::ElideRight, text.width()));
    return image;
}

} // namespace

// Works in a fixed order: build the tree if there is none, then background, lines, markers, own
// position and bubble. It also writes to the overlay store, clearing dirty flags and taking the
// lists of removed ids, so a change is handled once.
QSGNode *MapViewPainter::update(QSGNode *oldNode, QQuickWindow *win, const MapFrame &frame)
{
    const QSizeF viewSize = frame.size;
    const qreal dpr = win->effectiveDevicePixelRatio();
    auto *root = static_cast<MapRootNode *>(oldNode);
    if (!root) {
        root = new MapRootNode;
        // Nodes without a picture yet show a blank one.
        QImage blankImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        blankImage.fill(Qt::transparent);
        root->blank = win->createTextureFromImage(blankImage);
        root->base = win->createImageNode();
        // The node owns its texture, so setting a new background frees the previous one.
        root->base->setOwnsTexture(true);
        root->appendChildNode(root->base);
        root->lines = new QSGNode;
        root->appendChildNode(root->lines);
        // Created but left out of the tree: this layer and `lines` take turns there, depending on
        // whether the camera moves.
        root->linesLayer = win->createImageNode();
        root->linesLayer->setOwnsTexture(true);
        root->linesLayer->setTexture(win->createTextureFromImage(blankImage));
        root->markers = new QSGNode;
        root->appendChildNode(root->markers);
        root->ownPosition = new QSGTransformNode;
        root->appendChildNode(root->ownPosition);
        root->ownPositionImage = win->createImageNode();
        // Ownership stays with the root, since this node later shows textures from the shared
        // cache.
        root->ownPositionImage->setTexture(root->blank);
        root->ownPosition->appendChildNode(root->ownPositionImage);
        root->bubble = win->createImageNode();
        root->bubble->setTexture(win->createTextureFromImage(blankImage));
        root->bubble->setOwnsTexture(true);
        root->appendChildNode(root->bubble);
        // A fresh tree has nothing placed, so the camera, order and bubble steps must all run in
        // this pass.
        cameraDirty = m_overlay.orderDirty = m_overlay.bubbleDirty = true;
    }
    const auto texture = [&](const QByteArray &key) {
        // The reference points into the hash, so the new texture is stored by assigning to it, and
        // later requests for the same key reuse it.
        QSGTexture *&t = root->textures[key];
        if (!t)
            t = win->createTextureFromImage(m_icons.image(key, dpr));
        return t;
    };
    const CameraState &camera = frame.camera;
    const auto toScreen = [&](GeoPoint p) { return geo::toScreen(p, camera, viewSize); };
    QHash<QString, MapMarkerEntry> &markers = m_overlay.markers();
    QHash<QString, MapLineEntry> &lines = m_overlay.lines();
    const auto placeMarker = [&](const QString &id, const MapMarkerEntry &m) {
        QMatrix4x4 matrix;
        const QPointF at = toScreen(m.position);
        matrix.translate(static_cast<float>(at.x()), static_cast<float>(at.y()));
        // The turn is applied before the move, so the icon turns about its anchor, which is the
        // node's origin. Subtracting the bearing ties the icon to the map: rotation 90 with
        // bearing 30 is drawn at 60.
        matrix.rotate(static_cast<float>(m.rotation - camera.bearing), 0, 0, 1);
        root->markerNodes[id].transform->setMatrix(matrix);
    };

    if (cameraDirty) {
        root->base->setTexture(win->createTextureFromImage(renderBase(camera, viewSize, dpr)));
        root->base->setRect(QRectF(QPointF(0, 0), viewSize));
    }

    // Lines: while the camera moves, one picture of all of them; otherwise a picture per line,
    // redrawn when that line changed or the camera moved.
    for (const QString &id : m_overlay.takeRemovedLines())
        delete root->lineNodes.take(id);
    const bool moving = frame.moving;
    if (moving) {
        // If neither the camera nor the lines changed since the last moving frame, the picture on
        // screen is still right and is kept.
        if (cameraDirty || m_overlay.linesChangedWhileMoving) {
            m_overlay.linesChangedWhileMoving = false;
            if (root->lines->parent())
                root->removeChildNode(root->lines);
            // Inserted right after the background, so lines stay beneath the markers; appending
            // would put them on top of everything.
            if (!root->linesLayer->parent())
                root->insertChildNodeAfter(root->linesLayer, root->base);
            root->linesLayer->setTexture(
                win->createTextureFromImage(renderLinesLayer(m_icons, lines, camera, viewSize, dpr)));
            root->linesLayer->setRect(QRectF(QPointF(0, 0), viewSize));
            // The single pictures now belong to an older camera. When movement ends without
            // another camera change, these flags are what gets them redrawn.
            for (MapLineEntry &line : lines)
                line.imageDirty = true;
        }
    } else {
        if (root->linesLayer->parent())
            root->removeChildNode(root->linesLayer);
        if (!root->lines->parent())
            root->insertChildNodeAfter(root->lines, root->base);
        bool linesReordered = false;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            MapLineEntry &line = it.value();
            QSGImageNode *&node = root->lineNodes[it.key()];
            if (!node) {
                node = win->createImageNode();
                node->setOwnsTexture(true);
                QImage blankImage(1, 1, QImage::Format_ARGB32_Premultiplied);
                blankImage.fill(Qt::transparent);
                // Each line node owns its texture, so it gets a blank of its own; the root's
                // shared blank would be deleted on the first replacement.
                node->setTexture(win->createTextureFromImage(blankImage));
                linesReordered = true;
            }
            if (!line.imageDirty && !cameraDirty)
                continue;
            line.imageDirty = false;
            renderLine(m_icons, line, camera, viewSize, dpr);
            ++lineImageBuilds;
            if (line.image.isNull()) {
                // An empty rectangle hides the node while it keeps its old texture, as an image
                // node must have one.
                node->setRect(QRectF());
                continue;
            }
            node->setTexture(win->createTextureFromImage(line.image));
            node->setRect(QRectF(line.imagePos, logicalSize(line.image)));
        }
        if (linesReordered) {
            // Siblings are drawn in child order, so a new node means attaching them all again in
            // the store's order. Removing children only detaches them, and the loop above has made
            // a node for every entry.
            root->lines->removeAllChildNodes();
            for (const QString &id : m_overlay.lineIdsInOrder())
                root->lines->appendChildNode(root->lineNodes[id]);
        }
    }

    // Markers: a node per marker, rebuilt only when its entry changed; the camera only moves it.
    for (const QString &id : m_overlay.takeRemovedMarkers()) {
        auto node = root->markerNodes.take(id);
        delete node.transform; // deletes its image child
    }
    for (auto it = markers.begin(); it != markers.end(); ++it) {
        MapMarkerEntry &m = it.value();
        auto &node = root->markerNodes[it.key()];
        if (!node.transform) {
            node.transform = new QSGTransformNode;
            node.image = win->createImageNode();
            node.transform->appendChildNode(node.image);
            m_overlay.orderDirty = true;
        }
        const QImage icon = m_icons.image(m.iconKey, dpr);
        const QSizeF size = logicalSize(icon);
        if (m.nodeDirty) {
            m.nodeDirty = false;
            node.image->setTexture(texture(m.iconKey));
            // The anchor is a fraction of the icon's size, and the rectangle puts it at the node's
            // origin. An icon 40 by 60 with anchor (0.5, 1) gives (-20, -60, 40, 60), so its
            // bottom centre sits on the position.
            node.image->setRect(
                QRectF(-m.anchor.x() * size.width(), -m.anchor.y() * size.height(), size.width(), size.height()));
            node.image->setFiltering(QSGTexture::Linear);
            ++markerNodeBuilds;
            // When the camera changed, the pass further down places every marker, so placing here
            // would be done twice.
            if (!cameraDirty)
                placeMarker(it.key(), m);
        }
    }
    // Must follow the loop above, which creates missing nodes and may set this flag itself.
    if (m_overlay.orderDirty) {
        m_overlay.orderDirty = false;
        root->markers->removeAllChildNodes();
        for (const QString &id : m_overlay.markerIdsInOrder())
            root->markers->appendChildNode(root->markerNodes[id].transform);
    }
    if (cameraDirty) {
        for (auto it = markers.cbegin(); it != markers.cend(); ++it)
            placeMarker(it.key(), it.value());
    }

    // The phone's own position.
    if (cameraDirty) {
        if (frame.ownPosition) {
            const QByteArray key = frame.ownPositionIcon.isEmpty() ? MapIconStore::kOwnPositionIcon
                                                                   : frame.ownPositionIcon;
            // The icon is centred on the position and the matrix only moves it, so it stays
            // upright when the map turns.
            const QSizeF size = logicalSize(m_icons.image(key, dpr));
            root->ownPositionImage->setTexture(texture(key));
            root->ownPositionImage->setRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
            QMatrix4x4 matrix;
            const QPointF at = toScreen(*frame.ownPosition);
            matrix.translate(static_cast<float>(at.x()), static_cast<float>(at.y()));
            root->ownPosition->setMatrix(matrix);
        } else {
            root->ownPositionImage->setRect(QRectF());
        }
    }

    // The bubble over the tapped marker.
    if (m_overlay.bubbleDirty || cameraDirty) {
        const auto it = markers.constFind(m_overlay.bubbleMarker());
        if (it == markers.cend() || m_overlay.bubbleTitle().isEmpty()) {
            root->bubble->setRect(QRectF());
        } else {
            // The title is painted again only when the bubble changed; a camera move just places
            // the existing picture anew.
            if (m_overlay.bubbleDirty)
                root->bubble->setTexture(win->createTextureFromImage(renderBubble(m_overlay.bubbleTitle(), dpr)));
            const QSizeF icon = logicalSize(m_icons.image(it->iconKey, dpr));
            const QSizeF size = root->bubble->texture() ? QSizeF(root->bubble->texture()->textureSize()) / dpr
                                                        : QSizeF();
            const QPointF at = toScreen(it->position);
            // Top edge of the icon, on which the bubble rests with a gap of 2 points. For a marker
            // at y = 300 with anchor 1 and an icon 60 high, top is 240, and a bubble 39 high
            // starts at 199.
            const double top = at.y() - it->anchor.y() * icon.height();
            root->bubble->setRect(
                QRectF(at.x() - size.width() / 2, top - size.height() - 2, size.width(), size.height()));
        }
        m_overlay.bubbleDirty = false;
    }

    cameraDirty = false;
    return root;
}

} // namespace plugins::map_view
