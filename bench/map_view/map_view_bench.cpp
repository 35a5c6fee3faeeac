// Map view benchmark, run by hand: an animated camera move over 300 icon markers and 10 lines
// of 2,000 points in a phone-sized window offscreen. Prints the frame times (sync and render of
// each frame), their 95th percentile, and how many nodes replacing one marker rebuilds.
#include "map_view/client/map_view_controller.h"
#include "map_view/native/map_view_item.h"
#include "toolkit/binding.h"
#include "toolkit/platform_views.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace plugins::map_view;

// Puts a map item in a window and drives it through a controller that shares its channel name, the
// way a client would. Once the markers and lines are set and drawn, handlers on the window's
// signals time each frame during three camera moves. They are then disconnected, and one marker is
// moved to see how far the item's node build counter rises. Waits pump the event loop throughout,
// as the view and the controller need it to make progress.
int main(int argc, char **argv)
{
    // Has to be set before the application object is created, which is when Qt picks its platform
    // plugin. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    auto &binding = toolkit::Binding::ensureInitialized();
    const int id = toolkit::PlatformViewRegistry::instance().nextViewId();
    const QString channel = toolkit::PlatformViewRegistry::channelNameFor(QStringLiteral("bench"), id);
    QQuickWindow window;
    window.resize(390, 844);
    auto *view = new MapViewItem(id, channel, &binding.platformMessenger(), window.contentItem());
    view->setSize(QSizeF(390, 844));
    MapViewController client(channel, binding.messenger());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !QTest::qWaitFor([&] { return client.isCreated(); }, 3000)) {
        std::fprintf(stderr, "the map view did not come up\n");
        return 1;
    }

    const double lat0 = 39.909187, lng0 = 116.397451;
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(QColor(0x1E, 0x88, 0xE5));
    // The icon is encoded once and all markers get the same PNG bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    QList<MapMarker> markers;
    for (int i = 0; i < 300; ++i) {
        MapMarker m;
        m.id = QStringLiteral("m%1").arg(i);
        // Lays out a grid of 20 latitudes by 15 longitudes, 0.003 degrees apart, around the start
        // position. Marker 150 falls on the centre itself: 150 % 20 - 10 and 150 / 20 - 7 are both
        // 0.
        m.position = LatLng(lat0 + (i % 20 - 10) * 0.003, lng0 + (i / 20 - 7) * 0.003);
        m.icon = MapBitmap::fromPngBytes(png);
        m.anchor = {0.5, 0.5};
        markers << m;
    }
    QMap<QString, MapPolyline> lines;
    for (int l = 0; l < 10; ++l) {
        MapPolyline line;
        line.width = 7;
        line.dotted = l % 3 == 1;
        for (int i = 0; i < 2000; ++i) {
            const double t = i / 2000.0;
            // Each line runs 0.06 degrees north with a sideways wave of about six periods, and
            // neighbouring lines lie 0.006 degrees apart. The curve keeps the points from lying on
            // one straight line.
            line.points << LatLng(lat0 - 0.03 + t * 0.06, lng0 - 0.03 + l * 0.006 + 0.004 * std::sin(t * 40));
        }
        lines.insert(QStringLiteral("l%1").arg(l), line);
    }
    CameraPosition start;
    start.target = LatLng(lat0, lng0);
    start.zoom = 14;
    client.moveCamera(start, false);
    client.setRenderFps(60);
    client.setMarkers(markers);
    client.setPolylines(lines);
    // Gives the first drawing of markers and lines time to finish before frames are recorded.
    QTest::qWait(500);

    // Wall time and the rendering thread's own CPU time of each frame (the machine may be shared:
    // CPU time leaves out the time other processes took).
    QList<double> frames;
    QList<double> cpuFrames;
    QElapsedTimer clock;
    double cpuStart = 0;
    const auto threadCpuMs = [] {
        // This clock counts the calling thread only, so the function must be called on the thread
        // that renders.
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    // The window may emit these signals from its render thread. A direct connection runs the
    // handler there and at once; a queued one would time the GUI thread's event loop instead.
    QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window,
        [&] {
            clock.start();
            cpuStart = threadCpuMs();
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::afterRendering, &window,
        [&] {
            frames << static_cast<double>(clock.nsecsElapsed()) / 1e6;
            cpuFrames << threadCpuMs() - cpuStart;
        },
        Qt::DirectConnection);
    for (int round = 0; round < 3; ++round) {
        CameraPosition to = start;
        // Rounds 0 and 2 go north at zoom 15, round 1 goes south at zoom 16, so each move has a
        // new target to travel to.
        to.target = LatLng(lat0 + 0.01 * (round % 2 ? -1 : 1), lng0 + 0.01);
        to.zoom = 15 + round % 2;
        bool ended = false;
        // Connected before the move starts so that its end can't be missed, and disconnected in
        // the same round because the handler refers to that round's local flag.
        const auto c = QObject::connect(&client, &MapViewController::cameraMoveEnded, [&] { ended = true; });
        client.moveCamera(to, true);
        // A timeout is only reported; the frames recorded so far still count.
        if (!QTest::qWaitFor([&] { return ended; }, 5000))
            std::fprintf(stderr, "a camera move did not end\n");
        QObject::disconnect(c);
        QTest::qWait(100);
    }
    // Removes both frame handlers, so the frames drawn for the marker change below stay out of the
    // statistics.
    QObject::disconnect(&window, nullptr, &window, nullptr);

    const int before = view->markerNodeBuilds();
    markers[150].position = LatLng(lat0 + 0.001, lng0 + 0.001);
    client.setMarkers(markers);
    if (!QTest::qWaitFor([&] { return view->markerNodeBuilds() > before; }, 3000))
        std::fprintf(stderr, "the changed marker was not redrawn\n");
    // The wait above ends at the first rebuild. This pause lets further ones happen, so that the
    // difference shows all nodes rebuilt and not just the first.
    QTest::qWait(200);
    const int rebuilt = view->markerNodeBuilds() - before;

    // Sorts its own copy, leaving the recorded order alone. The index is rounded down and capped
    // at the last element: 100 frames at 0.5 give index 50. An empty list gives 0.
    const auto pct = [](QList<double> list, double p) {
        std::sort(list.begin(), list.end());
        return list.isEmpty() ? 0.0
                              : list[std::min<qsizetype>(list.size() - 1, static_cast<qsizetype>(p * list.size()))];
    };
    std::printf("frames: %lld\nwall: median %.2f ms, p95 %.2f ms\ncpu:  median %.2f ms, p95 %.2f ms\n"
                "nodes rebuilt by one marker change: %d\n",
                static_cast<long long>(frames.size()), pct(frames, 0.5), pct(frames, 0.95), pct(cpuFrames, 0.5),
                pct(cpuFrames, 0.95), rebuilt);
    return 0;
}
