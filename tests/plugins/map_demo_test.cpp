// The real map view in the demo scene, offscreen: created, moves, drag and wheel, read through
// the scene's counters. With BOOTVANE_MAP_SHOTS=<folder> it saves PNGs of each state to look at.
#include "demo_icons.h"
#include "map_view/native/map_view_item.h"
#include "map_view/native/map_view_plugin.h"
#include "toolkit/binding.h"
#include "toolkit/plugin_registry.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The most one wait may take, in milliseconds. qWaitFor returns as soon as its condition holds, so
// a generous value costs time only when a test is failing.
constexpr int kWaitMs = 5000;

// Each test gets a fresh window and scene, so the scene's counters start from zero and the tests
// can compare them with absolute numbers.
class MapDemoScene : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The plugin receives a pointer to the registrar, and static storage keeps that pointer
        // valid after this function returns. Registration runs once per suite, before the first
        // SetUp loads the scene.
        static toolkit::PluginRegistrar registrar(QStringLiteral("MapViewPlugin"),
                                                  &toolkit::Binding::ensureInitialized().platformMessenger());
        MapViewPlugin::registerWithRegistrar(&registrar);
    }

    void SetUp() override
    {
        QQmlEngine *engine = toolkit::Binding::ensureInitialized().qmlEngine();
        QQmlComponent component(engine, QUrl::fromLocalFile(QStringLiteral(MAP_DEMO_QML)));
        QVariantList icons;
        for (const QByteArray &png : map_demo::demoIcons(1.0))
            icons << png;
        // The icons are passed as an initial property, so bindings in the scene see them from the
        // start instead of an empty list. The cast yields null both when creation fails and when
        // the root is not a QQuickItem; the assertion then prints the component's errors.
        scene.reset(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties({{QStringLiteral("pngIcons"), icons}})));
        ASSERT_TRUE(scene) << component.errorString().toStdString();
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
        // This sets only the visual parent. The unique_ptr keeps ownership of the scene.
        scene->setParentItem(window->contentItem());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return count("createdCount") == 1; }, kWaitMs));
        // A borrowed pointer: the view is a descendant of the scene and is destroyed with it.
        view = scene->findChild<plugins::map_view::MapViewItem *>();
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override
    {
        // The scene is shown inside the window's content item, so it is deleted while that item
        // still exists.
        scene.reset();
        window.reset();
    }

    // An unknown property reads as 0, so a misspelt counter name shows up as a wait that times
    // out, not as an error.
    int count(const char *name) const { return scene->property(name).toInt(); }

    void moveTo(bool animated, double zoom, double bearing)
    {
        // QML functions with untyped parameters are exposed as taking QVariant, so the arguments
        // are wrapped to match that signature.
        QMetaObject::invokeMethod(scene.get(), "moveTo", Q_ARG(QVariant, animated), Q_ARG(QVariant, zoom),
                                  Q_ARG(QVariant, bearing));
    }

    void shot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("BOOTVANE_MAP_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Runs the event loop for a moment so that pending changes can be drawn before the window
        // is grabbed.
        QTest::qWait(100);
        window->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> scene;
    plugins::map_view::MapViewItem *view = nullptr;
};

TEST_F(MapDemoScene, AnimatedMoveEndsOnceAndGesturesMoveTheCamera)
{
    EXPECT_EQ(view->markerCount(), 5);
    EXPECT_EQ(view->polylineCount(), 3);
    moveTo(true, 16, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("endedCount") == 1; }, kWaitMs));
    // Leaves time for an unwanted second "ended" to arrive; the wait above stops at the first one
    // and could not notice it.
    QTest::qWait(100);
    EXPECT_EQ(count("endedCount"), 1);
    // Several steps, not one jump; how many depends on how fast this machine draws frames.
    EXPECT_GT(count("movingCount"), 1);
    EXPECT_EQ(scene->property("lastEnded").toMap().value(QStringLiteral("zoom")).toDouble(), 16);
    EXPECT_EQ(view->renderFps(), 60);
    shot(QStringLiteral("map-demo-markers-lines"));

    // The pin carries a title: tapping it shows the bubble.
    const QPoint pin = view->toScreen({39.909187, 116.397451}).toPoint() - QPoint(0, 15);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, pin);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return scene->property("lastTapped").toString() == QLatin1String("pin"); }, kWaitMs));
    EXPECT_FALSE(view->bubbleTitle().isEmpty());
    shot(QStringLiteral("map-demo-bubble"));

    // Drag: one more "ended".
    const double lngBefore = view->camera().target.lng;
    // Six moves of 15 pixels take the pointer from x = 200 to 110, where the button is released.
    // Pulling the map left brings in what lies to the east, so the target's longitude must grow.
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(200, 300));
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(window.get(), QPoint(200 - i * 15, 300));
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(110, 300));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("endedCount") == 2; }, kWaitMs));
    EXPECT_GT(view->camera().target.lng, lngBefore);

    // Wheel: zooms out by half a level, one "ended" after the burst.
    const QPointF at(195, 422);
    // An angle delta of 120 is one notch of an ordinary wheel, and the negative sign zooms out: 16
    // becomes 15.5. The point (195, 422) is the middle of the 390 by 844 window.
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.get(), &wheel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("endedCount") == 3; }, kWaitMs));
    EXPECT_DOUBLE_EQ(view->camera().zoom, 15.5);
}

TEST_F(MapDemoScene, BearingAndWorldViews)
{
    moveTo(true, 16, 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("endedCount") == 1; }, kWaitMs));
    EXPECT_DOUBLE_EQ(view->camera().bearing, 30);
    shot(QStringLiteral("map-demo-bearing-30"));
    // A move without animation must also report exactly one end, which takes the count from 1 to
    // 2.
    moveTo(false, 3, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("endedCount") == 2; }, kWaitMs));
    EXPECT_DOUBLE_EQ(view->camera().zoom, 3);
    shot(QStringLiteral("map-demo-world-geodesic"));
}

} // namespace
