/*
 * Checks the map's arithmetic by itself: projecting points to the screen and back, limiting
 * coordinates and zoom ranges, and splitting a great circle into points. The functions get the
 * camera and view size as arguments, so no window or event loop is needed and the tests can run in
 * any order. Results that pass through the projection are mostly compared within a tolerance,
 * while clamped and wrapped values must match exactly.
 */
#include "map_view/map_view_channel.h"
#include "map_view/native/map_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace plugins::map_view;

namespace {

// The centre of this size is (195, 422), the position expected below for the camera's target.
const QSizeF kView(390, 844);

struct RoundTrip
{
    GeoPoint point;
    CameraState camera;
};

TEST(MapProjection, ScreenAndLatLngRoundTripAtZoomsBearingsAndEdges)
{
    const RoundTrip cases[] = {
        {{39.909187, 116.397451}, {{39.909187, 116.397451}, 10, 0, 0}},
        {{39.92, 116.41}, {{39.909187, 116.397451}, 15, 0, 0}},
        {{39.9101, 116.3981}, {{39.909187, 116.397451}, 20, 30, 0}},
        {{31.2, 121.5}, {{31.21, 121.49}, 12.5, 270, 40}},
        {{84.9, 10}, {{84.95, 10.01}, 14, 0, 0}}, // near the drawable pole edge
        {{-84.9, -70}, {{-84.95, -70.01}, 14, 45, 0}},
        {{0.001, 179.999}, {{0, -179.999}, 16, 0, 0}}, // across the antimeridian
        {{0.001, -179.999}, {{0, 179.999}, 16, 120, 0}},
    };
    for (const auto &c : cases) {
        const QPointF screen = geo::toScreen(c.point, c.camera, kView);
        const GeoPoint back = geo::fromScreen(screen, c.camera, kView);
        // A tolerance of 1e-7 degrees is about one centimetre on the ground. It also catches a
        // wrong turn at the antimeridian: 179.999 coming back as -180.001 is the same place but
        // fails by 360.
        EXPECT_NEAR(back.lat, c.point.lat, 1e-7) << c.point.lat << "," << c.point.lng << " z" << c.camera.zoom;
        EXPECT_NEAR(back.lng, c.point.lng, 1e-7) << c.point.lat << "," << c.point.lng << " z" << c.camera.zoom;
    }
}

TEST(MapProjection, TargetIsTheCentreAndBearingTurnsTheDrawing)
{
    const CameraState north{{30, 120}, 12, 0, 0};
    const QPointF centre = geo::toScreen({30, 120}, north, kView);
    EXPECT_NEAR(centre.x(), 195, 1e-9);
    EXPECT_NEAR(centre.y(), 422, 1e-9);
    // A point east of the target is right of the centre facing north, above it facing east.
    const GeoPoint east{30, 120.01};
    EXPECT_GT(geo::toScreen(east, north, kView).x(), 195);
    CameraState facingEast = north;
    facingEast.bearing = 90;
    const QPointF turned = geo::toScreen(east, facingEast, kView);
    // Turning by 90 degrees moves the whole sideways offset into the vertical. The tolerance
    // absorbs the rounding left by the sine and cosine.
    EXPECT_NEAR(turned.x(), 195, 1e-6);
    EXPECT_LT(turned.y(), 422);
    // World size doubles with each zoom step.
    EXPECT_DOUBLE_EQ(geo::worldSize(0), 256);
    EXPECT_DOUBLE_EQ(geo::worldSize(3), 2048);
}

TEST(MapProjection, PolesAreClampedForDrawingAndMarkersAreNormalised)
{
    // The Mercator projection runs to infinity at the poles, so latitude 90 must land on the same
    // edge as the drawing limit.
    EXPECT_DOUBLE_EQ(geo::toUnit({90, 0}).y(), geo::toUnit({geo::kMaxDrawLatitude, 0}).y());
    EXPECT_NEAR(geo::toUnit({geo::kMaxDrawLatitude, 0}).y(), 0, 1e-6);
    EXPECT_NEAR(geo::toUnit({-geo::kMaxDrawLatitude, 0}).y(), 1, 1e-6);

    const struct
    {
        // Latitude is clamped and longitude wrapped by full turns: 190 - 360 = -170. A longitude
        // already in range stays as it is, so 180 remains 180 while 540 wraps to -180.
        GeoPoint in, out;
    } cases[] = {{{95, 10}, {90, 10}},    {{-91, 10}, {-90, 10}},  {{10, 190}, {10, -170}},
                 {{10, -190}, {10, 170}}, {{10, 540}, {10, -180}}, {{10, 180}, {10, 180}}};
    for (const auto &c : cases)
        EXPECT_EQ(geo::normalized(c.in), c.out) << c.in.lat << "," << c.in.lng;
    EXPECT_FALSE(geo::isFinite({std::nan(""), 0}));
    EXPECT_FALSE(geo::isFinite({0, std::numeric_limits<double>::infinity()}));
}

TEST(MapProjection, ZoomBoundsAreIntersectedWithTheViewsOwnRange)
{
    // The range is cut to 3-20, so 14-24 becomes 14-20. The range 1-2 lies wholly below it and
    // collapses to 3-3 instead of being refused.
    const struct
    {
        double min, max, expectMin, expectMax;
    } cases[] = {{14, 24, 14, 20}, {13, 25, 13, 20}, {5, 25, 5, 20}, {6, 24, 6, 20},
                 {12, 25, 12, 20}, {1, 2, 3, 3},     {3, 20, 3, 20}};
    for (const auto &c : cases) {
        const auto range = geo::intersectZoomRange(c.min, c.max);
        ASSERT_TRUE(range) << c.min << "-" << c.max;
        EXPECT_DOUBLE_EQ(range->min, c.expectMin) << c.min << "-" << c.max;
        EXPECT_DOUBLE_EQ(range->max, c.expectMax) << c.min << "-" << c.max;
    }
    // A reversed or NaN bound gives no range at all, so callers must test the result before
    // reading it.
    EXPECT_FALSE(geo::intersectZoomRange(15, 14)); // least above most
    EXPECT_FALSE(geo::intersectZoomRange(std::nan(""), 14));
    EXPECT_EQ(kOwnMinZoom, 3);
    EXPECT_EQ(kOwnMaxZoom, 20);
}

TEST(MapProjection, GreatCircleIsSubdividedAndBendsPolewards)
{
    QList<GeoPoint> out;
    // The ends are about 50.6 degrees of arc apart, which at one point per degree makes more than
    // 50 points. The start point is part of the output.
    geo::appendGreatCircle({40, -74}, {51.5, 0}, 1.0, out); // New York to London
    ASSERT_GT(out.size(), 50);
    EXPECT_EQ(out.first(), (GeoPoint{40, -74}));
    EXPECT_NEAR(out.last().lat, 51.5, 1e-9);
    EXPECT_NEAR(out.last().lng, 0, 1e-9);
    // Interpolating latitude directly between the ends would never exceed 51.5, so passing 52
    // proves that the path curves.
    double highest = -90;
    for (const GeoPoint &p : out)
        highest = std::max(highest, p.lat);
    EXPECT_GT(highest, 52); // the great circle runs north of both ends
}

} // namespace
