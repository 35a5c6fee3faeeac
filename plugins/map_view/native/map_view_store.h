#pragma once

#include "map_view/native/map_geometry.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace plugins::map_view {

/// The logical size of a picture (its pixels over its device pixel ratio).
[[nodiscard]] QSizeF logicalSize(const QImage &image);

/// The view's pictures by content key: marker icons and line textures from {asset} or {bytes},
/// decoded once, and the drawn stand-ins (a grey square for a picture that cannot be read, the
/// default own-position dot).
class MapIconStore
{
public:
    static const QByteArray kMissingIcon;
    static const QByteArray kOwnPositionIcon;

    /// The key of the picture {asset} or {bytes}, decoded and kept on first use; kMissingIcon
    /// when it cannot be read. PNG bytes are taken at `dpr`, assets at their best "@Nx" file.
    QByteArray iconFor(const QVariant &bitmap, qreal dpr);
    /// The picture of `key` (the grey square for an unknown key) at `dpr` for the drawn ones.
    [[nodiscard]] QImage image(const QByteArray &key, qreal dpr) const;

private:
    QHash<QByteArray, QImage> m_icons; // content key -> decoded icon (device pixel ratio set)
};

/// One marker of the view.
struct MapMarkerEntry
{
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

/// One line of the view, with its last drawn picture.
struct MapLineEntry
{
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

/// The app's markers and lines as the channel updates them ({add, change, remove}), what was
/// removed since the last frame, their drawing order, and the title bubble of a tapped marker.
class MapOverlayStore
{
public:
    explicit MapOverlayStore(MapIconStore &icons)
        : m_icons(icons)
    {
    }

    void applyMarkers(const QVariantMap &update, qreal dpr);
    void applyPolylines(const QVariantMap &update, qreal dpr);

    [[nodiscard]] QHash<QString, MapMarkerEntry> &markers() { return m_markers; }
    [[nodiscard]] const QHash<QString, MapMarkerEntry> &markers() const { return m_markers; }
    [[nodiscard]] QHash<QString, MapLineEntry> &lines() { return m_lines; }
    [[nodiscard]] const QHash<QString, MapLineEntry> &lines() const { return m_lines; }
    /// The ids removed since the last call.
    QStringList takeRemovedMarkers() { return std::exchange(m_removedMarkers, {}); }
    QStringList takeRemovedLines() { return std::exchange(m_removedLines, {}); }
    /// The marker ids bottom to top (by z-index, then by when they were added); likewise the lines.
    [[nodiscard]] QStringList markerIdsInOrder() const;
    [[nodiscard]] QStringList lineIdsInOrder() const;

    /// Set when markers were added, removed or re-ordered; the frame that re-stacks them clears it.
    bool orderDirty = true;
    /// Set by each line update; the frame drawn while the camera moves clears it.
    bool linesChangedWhileMoving = false;

    /// The id of the top-most marker whose icon covers `point` (view coordinates), or empty.
    [[nodiscard]] QString markerAt(QPointF point, const CameraState &camera, QSizeF viewSize, qreal dpr) const;

    /// A tap on `id` (empty: the map itself) shows that marker's title in the bubble, if it has one.
    void showBubbleFor(const QString &id);
    [[nodiscard]] const QString &bubbleMarker() const { return m_bubbleMarker; }
    [[nodiscard]] const QString &bubbleTitle() const { return m_bubbleTitle; }
    /// Set when the bubble's text or marker changed; the frame that draws it clears it.
    bool bubbleDirty = false;

private:
    bool upsertMarker(const QVariantMap &entry, qreal dpr);
    bool upsertLine(const QVariantMap &entry, qreal dpr);

    MapIconStore &m_icons;
    QHash<QString, MapMarkerEntry> m_markers;
    QHash<QString, MapLineEntry> m_lines;
    QStringList m_removedMarkers;
    QStringList m_removedLines;
    quint64 m_nextOrder = 0;
    QString m_bubbleMarker;
    QString m_bubbleTitle;
};

} // namespace plugins::map_view
