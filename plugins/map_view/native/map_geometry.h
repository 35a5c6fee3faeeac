#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace plugins::map_view {

/// A point on the globe in degrees.
struct GeoPoint
{
    double lat = 0;
    double lng = 0;
    bool operator==(const GeoPoint &) const = default;
};

/// Where the camera looks: target, zoom, bearing (degrees clockwise from north, the direction at
/// the top of the view) and tilt (kept and reported, drawn flat).
struct CameraState
{
    GeoPoint target;
    double zoom = 0;
    double bearing = 0;
    double tilt = 0;
    bool operator==(const CameraState &) const = default;
};

/// Web-Mercator projection and the camera's view onto it.
namespace geo {
inline constexpr double kTileSize = 256;
inline constexpr double kMaxDrawLatitude = 85.0511287798;

/// Side of the world square in points at a zoom: 256·2^zoom.
double worldSize(double zoom);
/// Marker positions as they are set: latitude clamped to ±90, longitude wrapped into ±180.
GeoPoint normalized(GeoPoint p);
/// Longitude wrapped into [−180, 180).
double wrapLongitude(double lng);
/// False for NaN or infinite coordinates.
bool isFinite(GeoPoint p);
/// The point in the unit world square ([0,1]², y down), latitude clamped for drawing.
QPointF toUnit(GeoPoint p);
GeoPoint fromUnit(QPointF unit);

/// Screen position (points, view's top left at 0,0) of a point seen by a camera in a view of
/// `size`. Longitudes are taken on the copy of the world nearest the target.
QPointF toScreen(GeoPoint p, const CameraState &camera, QSizeF size);
GeoPoint fromScreen(QPointF screen, const CameraState &camera, QSizeF size);
/// The camera at `zoom` that keeps `anchor` (a point on the globe) at `screen`.
CameraState keepingPointAt(GeoPoint anchor, QPointF screen, double zoom, const CameraState &camera, QSizeF size);

/// Zoom bounds asked by the app intersected with the view's own range. Least above most is
/// refused (nullopt).
struct ZoomRange
{
    double min = 0;
    double max = 0;
    double clamp(double zoom) const;
};
std::optional<ZoomRange> intersectZoomRange(double requestedMin, double requestedMax);

/// Great-circle points between a and b, both included, none further apart than `maxStepDeg`.
void appendGreatCircle(GeoPoint a, GeoPoint b, double maxStepDeg, QList<GeoPoint> &out);
} // namespace geo

} // namespace plugins::map_view
