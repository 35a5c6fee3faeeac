// The map view's native half in a real window (software rendering), driven through its channel
// by the app's client half, as the app drives it.
#include "geolocation/geolocation_channel.h"
#include "geolocation/native/position_provider.h"
#include "map_view/client/map_view_controller.h"
#include "map_view/map_view_channel.h"
#include "map_view/native/map_view_item.h"
#include "permissions/native/permissions_plugin.h"
#include "permissions/permissions_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "toolkit/platform_views.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace plugins::map_view;

namespace {

constexpr int kWaitMs = 3000;

// Encodes a single-colour picture in memory. The tap tests work out hits and misses from the width
// and height given here.
QByteArray pngOfSize(int w, int h, QColor color = Qt::blue)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds a marker with no title and no tap handler; tests that need either set it afterwards.
// Markers left at the default z of 0 are ordered by their place in the list.
MapMarker marker(const QString &id, LatLng at, QPointF anchor, const QByteArray &png, int z = 0, double rotation = 0)
{
    MapMarker m;
    m.id = id;
    m.position = at;
    m.anchor = anchor;
    m.icon = MapBitmap::fromPngBytes(png);
    m.zIndex = z;
    m.rotation = rotation;
    return m;
}

// Runs both halves of the map view in one process: tests send commands through the client and
// check the result on the native view, or act on the window and check the client's signals.
// Messages may take a turn of the event loop to arrive, so tests wait for a condition before
// checking.
class MapViewItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &binding = toolkit::Binding::ensureInitialized();
        const int id = toolkit::PlatformViewRegistry::instance().nextViewId();
        // The same channel name goes to the view and to the client; it is what joins the two
        // halves.
        const QString channel = toolkit::PlatformViewRegistry::channelNameFor(QString::fromLatin1(kViewType), id);
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
        // The view fills the window from its top-left corner, so view and window coordinates are
        // the same and toScreen results can be clicked directly. The window's content item is its
        // parent, and the fixture keeps only a plain pointer.
        view = new MapViewItem(id, channel, &binding.platformMessenger(), window->contentItem());
        view->setSize(QSizeF(390, 844));
        client = std::make_unique<MapViewController>(channel, binding.messenger());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->isCreated(); }, kWaitMs));
    }

    void TearDown() override
    {
        // The client goes first, while the view at the other end of the channel still exists.
        client.reset();
        window.reset();
    }

    /// Waits until the view has drawn what was sent so far.
    void settle()
    {
        // QSignalSpy::wait needs a new emission after it is called, so update() requests another
        // frame even if everything was already drawn during the first pause. The result of the
        // wait is not checked: without a frame, settle returns after the timeout and the test's
        // own checks decide.
        QSignalSpy frames(view, &MapViewItem::frameUpdated);
        QTest::qWait(60);
        view->update();
        frames.wait(500);
        QTest::qWait(10);
    }

    void centreOn(LatLng at, double zoom)
    {
        CameraPosition p;
        p.target = at;
        p.zoom = zoom;
        // The spy is connected before the move is sent, so the end cannot be missed. Tests create
        // their own spies after calling centreOn, which keeps this event out of their counts. A
        // failed assertion leaves only this helper, not the calling test.
        QSignalSpy ended(client.get(), &MapViewController::cameraMoveEnded);
        client->moveCamera(p, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, kWaitMs));
    }

    std::unique_ptr<QQuickWindow> window;
    MapViewItem *view = nullptr;
    std::unique_ptr<MapViewController> client;
};

const LatLng kCentre(39.909187, 116.397451);

TEST_F(MapViewItemTest, TapsHitTheIconAfterItsAnchorRotationAndZOrder)
{
    centreOn(kCentre, 16);
    const QByteArray wide = pngOfSize(40, 20);
    const QPointF c(195, 422); // the target's screen position
    struct Case
    {
        const char *name;
        QList<MapMarker> markers;
        QPointF tap;
        QString expected;
    };
    // The icon is 40 by 20 around (195, 422). With the bottom anchor it covers y 402 to 422, so y
    // = 412 hits and 427 misses; centred, it covers 412 to 432 and 427 hits. Its half width is 20,
    // so 22 to the side misses. Turned by 90 degrees it covers x 185 to 205 and y 402 to 442, so
    // 15 below hits and 15 to the right misses.
    const Case cases[] = {
        {"bottom-centre anchor: above the point", {marker("a", kCentre, {0.5, 1.0}, wide)}, c + QPointF(0, -10), "a"},
        {"bottom-centre anchor: below the point misses",
         {marker("a", kCentre, {0.5, 1.0}, wide)},
         c + QPointF(0, 5),
         ""},
        {"centre anchor: below the point", {marker("a", kCentre, {0.5, 0.5}, wide)}, c + QPointF(0, 5), "a"},
        {"centre anchor: beyond the half width misses",
         {marker("a", kCentre, {0.5, 0.5}, wide)},
         c + QPointF(22, 0),
         ""},
        {"rotated 90: the long side stands", {marker("a", kCentre, {0.5, 0.5}, wide, 0, 90)}, c + QPointF(0, 15), "a"},
        {"rotated 90: the old long side misses",
         {marker("a", kCentre, {0.5, 0.5}, wide, 0, 90)},
         c + QPointF(15, 0),
         ""},
        {"overlap: the higher z-index wins",
         {marker("high", kCentre, {0.5, 0.5}, wide, 5), marker("low", kCentre, {0.5, 0.5}, wide, 1)},
         c,
         "high"},
        {"overlap with equal z: the later one wins",
         {marker("first", kCentre, {0.5, 0.5}, wide), marker("second", kCentre, {0.5, 0.5}, wide)},
         c,
         "second"},
    };
    for (const Case &k : cases) {
        client->setMarkers({});
        client->setMarkers(k.markers);
        // Neighbouring cases often have the same number of markers, so the count may match before
        // the new set has arrived. That is why a short pause follows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->markerCount() == k.markers.size(); }, kWaitMs)) << k.name;
        // Each case replaces the set: wait until the view has the new rotation too.
        QTest::qWait(20);
        // markerAt gives the id of the marker hit, or an empty string for a miss.
        EXPECT_EQ(view->markerAt(k.tap), k.expected) << k.name;
    }
}

TEST_F(MapViewItemTest, ATapReachesTheMarkersHandlerAndATitleShowsTheBubble)
{
    centreOn(kCentre, 16);
    int taps = 0;
    MapMarker titled = marker("titled", kCentre, {0.5, 0.5}, pngOfSize(30, 30), 1);
    titled.title = QStringLiteral("粤B 12345");
    titled.onTap = [&] { ++taps; };
    // At zoom 16, 0.002 degrees of latitude is roughly 120 pixels here, so the two 30-pixel icons
    // do not overlap and each click can hit only one.
    MapMarker plain = marker("plain", LatLng(kCentre.latitude() - 0.002, kCentre.longitude()), {0.5, 0.5},
                             pngOfSize(30, 30), 1);
    client->setMarkers({titled, plain});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->markerCount() == 2; }, kWaitMs));
    QSignalSpy tapped(client.get(), &MapViewController::markerTapped);

    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      view->toScreen({kCentre.latitude(), kCentre.longitude()}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tapped.size() == 1; }, kWaitMs));
    // One tap must reach the app by both routes, the client's signal and the marker's own handler,
    // and run the handler just once.
    EXPECT_EQ(tapped.first().first().toString(), QStringLiteral("titled"));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->bubbleTitle(), QStringLiteral("粤B 12345"));

    const QPoint plainAt = view->toScreen({kCentre.latitude() - 0.002, kCentre.longitude()}).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, plainAt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tapped.size() == 2; }, kWaitMs));
    EXPECT_EQ(tapped.last().first().toString(), QStringLiteral("plain"));
    EXPECT_TRUE(view->bubbleTitle().isEmpty()) << "a marker without a title shows no bubble";

    // Opens the bubble again, so that the click on the bare map has something to close.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      view->toScreen({kCentre.latitude(), kCentre.longitude()}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->bubbleTitle().isEmpty(); }, kWaitMs));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 20)); // the bare map
    QTest::qWait(50);
    EXPECT_TRUE(view->bubbleTitle().isEmpty());
    // The titled marker was clicked twice. The plain marker has no handler, and the click on the
    // bare map must not call one.
    EXPECT_EQ(taps, 2);
}

TEST_F(MapViewItemTest, ReplacingOneMarkerOfThreeHundredRebuildsOneNode)
{
    centreOn(kCentre, 14);
    const QByteArray icon = pngOfSize(24, 24);
    QList<MapMarker> markers;
    // Lays the markers out as 20 rows by 15 columns, so each has its own position.
    for (int i = 0; i < 300; ++i)
        markers << marker(QStringLiteral("m%1").arg(i),
                          LatLng(kCentre.latitude() + (i % 20) * 0.002, kCentre.longitude() + (i / 20) * 0.002),
                          {0.5, 0.5}, icon);
    MapPolyline line;
    line.points = {kCentre, LatLng(kCentre.latitude() + 0.02, kCentre.longitude() + 0.02)};
    client->setPolylines({{QStringLiteral("route"), line}});
    client->setMarkers(markers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->markerCount() == 300 && view->polylineCount() == 1; }, kWaitMs));
    settle();
    // The counts are taken as baselines once drawing has settled. A node may have been built more
    // than once by then, so the later checks compare differences, not totals.
    const int markerBuilds = view->markerNodeBuilds();
    const int lineBuilds = view->lineImageBuilds();
    EXPECT_GE(markerBuilds, 300);

    markers[7].position = LatLng(kCentre.latitude() - 0.01, kCentre.longitude());
    // The whole list is sent again although only entry 7 differs. The view has to compare the
    // entries and keep the other 299 nodes: from a baseline of 300 the count may rise to 301 and
    // no further.
    client->setMarkers(markers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->markerNodeBuilds() > markerBuilds; }, kWaitMs));
    // The wait above ends at the first rebuild. Settling lets any surplus rebuilds happen before
    // the exact comparison.
    settle();
    EXPECT_EQ(view->markerNodeBuilds(), markerBuilds + 1);
    EXPECT_EQ(view->lineImageBuilds(), lineBuilds) << "a marker change leaves the lines alone";

    // A camera move redraws the lines and moves the markers, but rebuilds no marker node.
    centreOn(LatLng(kCentre.latitude() + 0.001, kCentre.longitude()), 14);
    settle();
    EXPECT_EQ(view->markerNodeBuilds(), markerBuilds + 1);
    EXPECT_GT(view->lineImageBuilds(), lineBuilds);
}

TEST_F(MapViewItemTest, BadInputIsLoggedAndSkippedNeverFatal)
{
    centreOn(kCentre, 15);
    MapMarker broken = marker("broken", kCentre, {0.5, 0.5}, QByteArrayLiteral("not a png"));
    MapMarker missingAsset = marker("asset", kCentre, {0.5, 0.5}, {});
    missingAsset.icon = MapBitmap::fromAsset(QStringLiteral("assets/public/no_such_picture.png"));
    MapMarker nowhere = marker("nan", LatLng(std::nan(""), 116.0), {0.5, 0.5}, pngOfSize(10, 10));
    client->setMarkers({broken, missingAsset, nowhere});
    MapPolyline single;
    // A line needs two points to be drawn, so this one is dropped and only the good one is
    // counted.
    single.points = {kCentre};
    MapPolyline good;
    good.points = {kCentre, LatLng(kCentre.latitude() + 0.01, kCentre.longitude())};
    client->setPolylines({{QStringLiteral("single"), single}, {QStringLiteral("good"), good}});
    // The lines are sent after the markers, so waiting for the line count also gives the markers
    // time to arrive before they are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->polylineCount() == 1; }, kWaitMs));
    EXPECT_EQ(view->markerCount(), 2) << "the marker without a finite position is skipped";
    EXPECT_EQ(view->markerIconSize(QStringLiteral("broken")), QSizeF(20, 20)) << "a grey square stands in";
    EXPECT_EQ(view->markerIconSize(QStringLiteral("asset")), QSizeF(20, 20));

    MapOptions options;
    options.minZoom = 14;
    // Above the view's own maximum of 20, so the range in force becomes 14 to 20.
    options.maxZoom = 24;
    client->setOptions(options);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->zoomRange().min == 14; }, kWaitMs));
    EXPECT_EQ(view->zoomRange().min, 14);
    options.minZoom = 18;
    options.maxZoom = 16; // least above most: ignored
    client->setOptions(options);
    // Ignored options change nothing that could be waited for, so a fixed pause gives them time to
    // arrive. The range must still be the 14 to 20 set before.
    QTest::qWait(50);
    EXPECT_EQ(view->zoomRange().min, 14);
    EXPECT_EQ(view->zoomRange().max, 20);

    CameraPosition nan;
    nan.target = LatLng(std::nan(""), 0);
    nan.zoom = 16;
    client->moveCamera(nan, false);
    QTest::qWait(50);
    EXPECT_EQ(view->camera().zoom, 15) << "a camera move to a point that is not finite is ignored";
    settle(); // and it all still draws
}

TEST_F(MapViewItemTest, DragAndWheelMoveTheCameraWithOneEndedEach)
{
    centreOn(kCentre, 15);
    QSignalSpy moving(client.get(), &MapViewController::cameraMoved);
    QSignalSpy ended(client.get(), &MapViewController::cameraMoveEnded);

    const GeoPoint before = view->camera().target;
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(200, 400));
    // Five steps of (20, 10) take the pointer from (200, 400) to (300, 450), where it is released.
    // The check below asks for at least four moves, so one step may pass without an event.
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(window.get(), QPoint(200 + i * 20, 400 + i * 10));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(300, 450));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, kWaitMs));
    EXPECT_GE(moving.size(), 4);
    EXPECT_LT(view->camera().target.lng, before.lng) << "dragging right shows what lies west";
    EXPECT_GT(view->camera().target.lat, before.lat) << "dragging down shows what lies north";
    // Compared exactly: the longitude must come through the channel without losing precision.
    EXPECT_EQ(ended.first().first().value<CameraPosition>().target.longitude(), view->camera().target.lng);

    // A wheel step zooms about the pointer: the point under it stays under it.
    moving.clear();
    ended.clear();
    const QPointF pointer(100, 200);
    // Taken before the zoom and projected again afterwards. The pointer is off centre on purpose:
    // zooming half a level about the centre would scale its offset of (-95, -222) by about 1.414
    // and move the point to roughly (60.6, 108.0) instead of leaving it at (100, 200).
    const GeoPoint under = geo::fromScreen(pointer, view->camera(), QSizeF(390, 844));
    QWheelEvent wheel(pointer, window->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &wheel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 1; }, kWaitMs));
    // One wheel step changes the camera in a single move, unlike the drag.
    EXPECT_EQ(moving.size(), 1);
    EXPECT_DOUBLE_EQ(view->camera().zoom, 15.5);
    const QPointF after = view->toScreen(under);
    EXPECT_NEAR(after.x(), pointer.x(), 1e-6);
    EXPECT_NEAR(after.y(), pointer.y(), 1e-6);
}

TEST_F(MapViewItemTest, AnimatedMoveRunsAtTheRenderRateAndEndsOnce)
{
    client->setRenderFps(60);
    QSignalSpy moving(client.get(), &MapViewController::cameraMoved);
    QSignalSpy ended(client.get(), &MapViewController::cameraMoveEnded);
    CameraPosition to;
    to.target = kCentre;
    to.zoom = 18;
    client->moveCamera(to, true);
    // wait() counts only emissions after it is called. That works here because an animated move
    // ends later, while the event loop is running.
    ASSERT_TRUE(ended.wait(kWaitMs));
    QTest::qWait(100);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(view->renderFps(), 60);
    EXPECT_GE(moving.size(), 3) << "about 24 steps in 400 ms at 60 per second";
    // The last step must land exactly on the requested zoom, not merely close to it.
    EXPECT_EQ(ended.first().first().value<CameraPosition>().zoom, 18);
}

TEST_F(MapViewItemTest, EventsStopAfterDispose)
{
    QSignalSpy ended(client.get(), &MapViewController::cameraMoveEnded);
    // The spy stays connected to the living client object, so an event that still got through
    // would be counted. Both directions are tried: a command from the client, then a click on the
    // view.
    client->dispose();
    CameraPosition to;
    to.target = kCentre;
    client->moveCamera(to, false); // does nothing
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::qWait(100);
    // Disposing the client must also reach the native half.
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(ended.size(), 0);
}

TEST_F(MapViewItemTest, OwnPositionFromTheFixedSetting)
{
    // Set before the option that turns on the own position is sent. The text holds latitude first,
    // then longitude.
    qputenv(plugins::geolocation::kFixedPositionEnv, "22.5431,114.0579");
    QSignalSpy located(client.get(), &MapViewController::locationChanged);
    MapOptions options;
    options.myLocationEnabled = true;
    client->setOptions(options);
    ASSERT_TRUE(located.wait(kWaitMs));
    const auto report = located.first().first().value<MapLocation>();
    EXPECT_DOUBLE_EQ(report.latitude, 22.5431);
    EXPECT_DOUBLE_EQ(report.longitude, 114.0579);
    // Draws a frame with the own position in place.
    settle();
    // The environment belongs to the whole process, so the setting is removed before later tests
    // can see it.
    qunsetenv(plugins::geolocation::kFixedPositionEnv);
}

TEST(PositionProvider, ReadsTheFixedSettingAndRefusesAnythingElse)
{
    const struct
    {
        // A valid setting is exactly two finite numbers separated by a comma, latitude within 90
        // and longitude within 180 degrees either way. Spaces around the numbers are allowed; a
        // semicolon, a third number or an empty text is refused.
        const char *text;
        bool valid;
    } cases[] = {{"22.5,114.05", true}, {" -33.9 , 151.2 ", true}, {"91,10", false},
                 {"10,181", false},     {"nan,1", false},          {"1;2", false},
                 {"", false},           {"1,2,3", false}};
    for (const auto &c : cases)
        EXPECT_EQ(plugins::geolocation::PositionProvider::parseFixed(QString::fromLatin1(c.text)).has_value(), c.valid)
            << c.text;

    qputenv(plugins::geolocation::kFixedPositionEnv, "not a position");
    plugins::geolocation::PositionProvider provider;
    // A malformed setting must not select the fixed source. Which other kind results can differ
    // between machines, so silence is checked only when there is no source.
    EXPECT_NE(provider.kind(), plugins::geolocation::PositionProvider::Kind::Fixed);
    if (provider.kind() == plugins::geolocation::PositionProvider::Kind::None) {
        QSignalSpy reports(&provider, &plugins::geolocation::PositionProvider::positionChanged);
        provider.start();
        EXPECT_FALSE(reports.wait(200)) << "no source: no position";
    }
    qunsetenv(plugins::geolocation::kFixedPositionEnv);
}

TEST(Permissions, TheLocationAnswerComesFromTheSetting)
{
    const struct
    {
        // A null setting means the variable is unset, which counts as granted. The comparison with
        // "denied" ignores case.
        const char *setting;
        const char *answer;
    } cases[] = {{nullptr, "granted"}, {"denied", "denied"}, {"DENIED", "denied"}, {"granted", "granted"}};
    for (const auto &c : cases) {
        if (c.setting)
            qputenv(plugins::permissions::kLocationPermissionEnv, c.setting);
        else
            qunsetenv(plugins::permissions::kLocationPermissionEnv);
        // The answer has to follow the variable on each call; a value remembered from the first
        // round would fail the second.
        EXPECT_EQ(plugins::permissions::locationPermissionAnswer(), QString::fromLatin1(c.answer));
    }
    qunsetenv(plugins::permissions::kLocationPermissionEnv);
}

} // namespace
