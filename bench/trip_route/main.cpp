// The trip detail page drawing a long recorded leg (figures in bench/trip_route/README.md): a
// routing reply of 10,000 points in three pieces handed to the page on the real map view,
// offscreen. Prints the time from the reply to the first frame that shows the line, the frame
// times while the map pans and while the sheet is dragged from half to full height and back,
// and resident memory before and after.
//   trip_route_bench [--points 10000]
#include "env/env.h"
#include "map_view/native/map_view_item.h"
#include "map_view/native/map_view_plugin.h"
#include "modules/travel_detail/controllers/travel_detail_controller.h"
#include "toolkit/binding.h"

#include "../frame_stats.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using plugins::map_view::MapViewItem;

using bench::FrameTimer;
using bench::residentMiB;

namespace {

MapViewItem *nativeMap(QQuickItem *under)
{
    for (QQuickItem *child : under->childItems()) {
        if (auto *map = qobject_cast<MapViewItem *>(child))
            return map;
        if (MapViewItem *found = nativeMap(child))
            return found;
    }
    return nullptr;
}

/// A leg of `count` points along streets from the shop northwards, in three pieces.
QJsonObject routeReply(int count)
{
    QVariantList pieces;
    QVariantList piece;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        // Two turns, as the streets go, with a small wobble of the recorded positions.
        const double lat = 39.990 + std::min(t, 0.5) * 0.03 + std::sin(i * 0.7) * 0.00002;
        const double lng = 116.470 + std::clamp(t - 0.5, 0.0, 0.5) * 0.04;
        piece.append(QVariantMap{{QStringLiteral("lat"), lat}, {QStringLiteral("lng"), lng}});
        if (i == count / 3 || i == 2 * count / 3) {
            pieces.append(QVariant(piece));
            piece.clear();
        }
    }
    pieces.append(QVariant(piece));
    return QJsonObject::fromVariantMap({{QStringLiteral("status"), 0}, {QStringLiteral("points"), pieces}});
}

/// Runs `step` every 16 ms `count` times, then `done`.
void every16ms(QObject *context, int count, std::function<void(int)> step, std::function<void()> done)
{
    auto *timer = new QTimer(context);
    timer->setInterval(16);
    auto n = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, context, [timer, n, count, step, done] {
        if (*n == count) {
            timer->deleteLater();
            timer->stop();
            done();
            return;
        }
        step((*n)++);
    });
    timer->start();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption pointsOption(QStringLiteral("points"), QStringLiteral("Points."), QStringLiteral("n"),
                                          QStringLiteral("10000"));
    parser.addOption(pointsOption);
    parser.process(application);
    const int points = parser.value(pointsOption).toInt();

    auto &binding = toolkit::Binding::ensureInitialized();
    static toolkit::PluginRegistrar registrar(QStringLiteral("MapViewPlugin"), &binding.platformMessenger());
    MapViewPlugin::registerWithRegistrar(&registrar);
    // The page's own requests go nowhere; the bench hands it the routing reply.
    app::setApiBaseUrl(QStringLiteral("http://127.0.0.1:9"));

    QQuickWindow window;
    window.resize(375, 812);
    app::TravelDetailController controller;
    QQmlComponent component(binding.qmlEngine(),
                            QUrl(QStringLiteral("qrc:/qt/qml/App/modules/travel_detail/views/TravelDetailView.qml")));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("controller"), QVariant::fromValue(&controller)}})));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(375, 812));
    window.show();
    MapViewItem *map = nullptr;
    if (!QTest::qWaitForWindowExposed(&window)
        || !QTest::qWaitFor([&] { return (map = nativeMap(page.get())) && controller.mapController(); }, 5000)) {
        std::fprintf(stderr, "the map view did not come up\n");
        return 1;
    }
    QTest::qWait(1500); // the page's own (failing) loads are over

    const QJsonObject reply = routeReply(points);
    const double before = residentMiB();
    FrameTimer frames(&window);
    QElapsedTimer sinceReply;
    bool shown = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (!shown && sinceReply.isValid() && map->polylineCount() > 0) {
            shown = true;
            std::printf("reply of %d points to the first frame showing the line: %.2f ms\n", points,
                        double(sinceReply.nsecsElapsed()) / 1e6);
        }
    });
    sinceReply.start();
    controller.applyRoute(controller.selectedSegment(), reply);
    std::printf("the page taking the reply (lines built, handed to the map): %.2f ms\n",
                double(sinceReply.nsecsElapsed()) / 1e6);
    if (!QTest::qWaitFor([&] { return shown; }, 10000)) {
        std::fprintf(stderr, "the line never showed (%lld lines on the page, %d on the map)\n",
                     qlonglong(controller.polylines().size()), map->polylineCount());
        return 1;
    }
    QTest::qWait(500);
    frames.frames.clear();
    auto *client = controller.mapController();
    every16ms(
        &window, 120,
        [client](int n) {
            plugins::map_view::CameraPosition position;
            position.target = plugins::map_view::LatLng(39.995 + 0.01 * std::sin(n / 20.0),
                                                        116.48 + 0.01 * std::cos(n / 20.0));
            position.zoom = 14.5;
            client->moveCamera(position, false);
        },
        [&] {
            frames.print(QStringLiteral("panning over the line (120 steps)"));
            every16ms(
                &window, 120,
                [&page](int n) {
                    const double phase = n < 60 ? n / 60.0 : (120 - n) / 60.0;
                    page->setProperty("extent", 0.5 + 0.5 * phase);
                },
                [&] {
                    frames.print(QStringLiteral("dragging the sheet half → full → half (120 steps)"));
                    std::printf("resident memory: %.1f MiB before the reply, %.1f MiB with the line\n", before,
                                residentMiB());
                    QCoreApplication::quit();
                });
        });
    return QGuiApplication::exec();
}
