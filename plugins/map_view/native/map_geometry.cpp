/*
 * Converts between globe points, a unit world square in Web Mercator and screen positions, using
 * pure functions without shared state. Screen conversion goes through the unit square: scale by
 * the world size at the camera's zoom, take the offset from the camera target, then rotate by the
 * bearing about the view's centre. Tilt plays no part in it. The rest wraps longitudes, intersects
 * zoom bounds and splits great-circle lines into short steps.
 */
#include "map_view/native/map_geometry.h"

#include "map_view/map_view_channel.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plugins::map_view::geo {

namespace {
constexpr double kPi = std::numbers::pi;
double rad(double deg)
{
    return deg * kPi / 180.0;
}
double deg(double rad)
{
    return rad * 180.0 / kPi;
}
} // namespace

double worldSize(double zoom)
{
    return kTileSize * std::exp2(zoom);
}

double wrapLongitude(double lng)
{
    if (lng >= -180 && lng < 180)
        return lng;
    // Shifting by 180 lets fmod do the wrapping: 190 becomes 370, then 10, then -170. For -190 the
    // remainder is -10, raised to 350, which gives 170.
    double wrapped = std::fmod(lng + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

GeoPoint normalized(GeoPoint p)
{
    // 180 itself stays 180: it is the same meridian and the value the app sent.
    return {std::clamp(p.lat, -90.0, 90.0), p.lng == 180.0 ? 180.0 : wrapLongitude(p.lng)};
}

bool isFinite(GeoPoint p)
{
    return std::isfinite(p.lat) && std::isfinite(p.lng);
}

QPointF toUnit(GeoPoint p)
{
    // Without the clamp a pole would make 1 - s or 1 + s zero and y infinite.
    const double lat = std::clamp(p.lat, -kMaxDrawLatitude, kMaxDrawLatitude);
    const double x = (p.lng + 180.0) / 360.0;
    const double s = std::sin(rad(lat));
    const double y = 0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi);
    return {x, y};
}

GeoPoint fromUnit(QPointF unit)
{
    const double lng = unit.x() * 360.0 - 180.0;
    // Undoes the logarithm in toUnit: y = 0.5 gives n = 0 and so the equator, while smaller y
    // gives northern latitudes.
    const double n = kPi * (1 - 2 * unit.y());
    const double lat = deg(std::atan(std::sinh(n)));
    return {std::clamp(lat, -kMaxDrawLatitude, kMaxDrawLatitude), wrapLongitude(lng)};
}

QPointF toScreen(GeoPoint p, const CameraState &camera, QSizeF size)
{
    const double w = worldSize(camera.zoom);
    const QPointF c = toUnit(camera.target) * w;
    QPointF d = toUnit(p) * w - c;
    d.setX(d.x() - std::round(d.x() / w) * w); // the copy of the world nearest the target
    const double b = rad(camera.bearing);
    const double cb = std::cos(b);
    const double sb = std::sin(b);
    // Turns the offset against the bearing. At bearing 90 a point 10 to the east, d = (10, 0),
    // lands 10 above the centre, so east is at the top.
    return {size.width() / 2 + d.x() * cb + d.y() * sb, size.height() / 2 - d.x() * sb + d.y() * cb};
}

GeoPoint fromScreen(QPointF screen, const CameraState &camera, QSizeF size)
{
    const double w = worldSize(camera.zoom);
    const double sx = screen.x() - size.width() / 2;
    const double sy = screen.y() - size.height() / 2;
    const double b = rad(camera.bearing);
    const double cb = std::cos(b);
    const double sb = std::sin(b);
    // This is the reverse of the rotation in toScreen; the signs of both must change together or
    // taps and drags miss the drawn map.
    const QPointF d(sx * cb - sy * sb, sx * sb + sy * cb);
    QPointF unit = toUnit(camera.target) + d / w;
    // Positions above or below the world square fall on its edge. x needs no clamp because
    // fromUnit wraps the longitude.
    unit.setY(std::clamp(unit.y(), 0.0, 1.0));
    return fromUnit(unit);
}

CameraState keepingPointAt(GeoPoint anchor, QPointF screen, double zoom, const CameraState &camera, QSizeF size)
{
    CameraState next = camera;
    next.zoom = zoom;
    const double w = worldSize(zoom);
    const double sx = screen.x() - size.width() / 2;
    const double sy = screen.y() - size.height() / 2;
    const double b = rad(camera.bearing);
    const QPointF d(sx * std::cos(b) - sy * std::sin(b), sx * std::sin(b) + sy * std::cos(b));
    // Solves fromScreen for the target: the anchor's unit position less the screen offset, scaled
    // with the new zoom and not the camera's old one. Near the top or bottom of the world the
    // clamp below wins and the anchor may slide away from its screen position.
    QPointF unit = toUnit(anchor) - d / w;
    unit.setY(std::clamp(unit.y(), 0.0, 1.0));
    next.target = fromUnit(unit);
    return next;
}

double ZoomRange::clamp(double zoom) const
{
    return std::clamp(zoom, min, max);
}

std::optional<ZoomRange> intersectZoomRange(double requestedMin, double requestedMax)
{
    // NaN would pass the order comparison, so finiteness is tested separately.
    if (!std::isfinite(requestedMin) || !std::isfinite(requestedMax) || requestedMin > requestedMax)
        return std::nullopt;
    // Clamping both ends keeps them ordered: 1 to 5 becomes 3 to 5, and a request wholly outside,
    // such as 22 to 25, shrinks to 20 to 20.
    const double lo = std::clamp(requestedMin, kOwnMinZoom, kOwnMaxZoom);
    const double hi = std::clamp(requestedMax, kOwnMinZoom, kOwnMaxZoom);
    return ZoomRange{lo, hi};
}

void appendGreatCircle(GeoPoint a, GeoPoint b, double maxStepDeg, QList<GeoPoint> &out)
{
    const double p1 = rad(a.lat), l1 = rad(a.lng), p2 = rad(b.lat), l2 = rad(b.lng);
    const double x1 = std::cos(p1) * std::cos(l1), y1 = std::cos(p1) * std::sin(l1), z1 = std::sin(p1);
    const double x2 = std::cos(p2) * std::cos(l2), y2 = std::cos(p2) * std::sin(l2), z2 = std::sin(p2);
    // Rounding can push the product of two unit vectors just past 1, where acos returns NaN.
    const double dot = std::clamp(x1 * x2 + y1 * y2 + z1 * z2, -1.0, 1.0);
    const double angle = std::acos(dot);
    // Rounding up keeps each step within the limit: 25 degrees with a limit of 10 gives 3 steps.
    const int steps = std::max(1, static_cast<int>(std::ceil(deg(angle) / maxStepDeg)));
    // Calls can be chained over a path without doubling the point that two segments share.
    if (out.isEmpty() || !(out.last() == a))
        out.append(a);
    // For equal or opposite points the sine is near zero and the divisions below would blow up, so
    // only the end point is added.
    if (angle < 1e-12 || std::abs(std::sin(angle)) < 1e-12) {
        out.append(b);
        return;
    }
    double prevLng = a.lng;
    for (int i = 1; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        const double s1 = std::sin((1 - f) * angle) / std::sin(angle);
        const double s2 = std::sin(f * angle) / std::sin(angle);
        const double x = s1 * x1 + s2 * x2, y = s1 * y1 + s2 * y2, z = s1 * z1 + s2 * z2;
        double lng = deg(std::atan2(y, x));
        // Keep the line continuous across the antimeridian.
        while (lng - prevLng > 180)
            lng -= 360;
        while (lng - prevLng < -180)
            lng += 360;
        // Stored longitudes may therefore leave the ±180 range: a line from 170 to -170 ends at
        // 190.
        prevLng = lng;
        out.append({deg(std::atan2(z, std::sqrt(x * x + y * y))), lng});
    }
}

} // namespace plugins::map_view::geo
