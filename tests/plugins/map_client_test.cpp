// The map view's client half as pages use it, through AppMapView.qml, against the recording
// stand-in of the native half.
#include "map_view/client/map_view_controller.h"
#include "map_view/map_view_channel.h"
#include "support/recording_map_view.h"
#include "toolkit/binding.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace plugins::map_view;
using testing_support::RecordingMapView;

namespace {

// An upper limit, not a delay: the waits that use it return as soon as their condition holds.
constexpr int kWaitMs = 3000;

// The counts the tests expect, three markers and two lines, come from this scene. The parentheses
// around the polylines value make QML read the braces as an object; without them they would open a
// block of script.
constexpr auto kScene = R"(
import QtQuick
import App

AppMapView {
    width: 390
    height: 844
    minZoom: 14
    maxZoom: 24
    rotateGesturesEnabled: false
    markers: [
        { id: "pin", position: { lat: 39.9, lng: 116.4 }, icon: "assets/public/marker.png", anchor: [0.5, 1.0] },
        { id: "a", position: { lat: 39.91, lng: 116.41 }, icon: "assets/public/marker.png" },
        { id: "b", position: { lat: 39.92, lng: 116.42 }, icon: "assets/public/marker.png", title: "B" }
    ]
    polylines: ({ one: { points: [{ lat: 39.9, lng: 116.4 }, { lat: 39.91, lng: 116.41 }], width: 7 },
                  two: { points: [{ lat: 39.9, lng: 116.4 }, { lat: 39.92, lng: 116.42 }], dotted: true } })
}
)";

// Has the same fields and values as the scene's first marker apart from the latitude and id passed
// in, so pinAt(39.9) equals the pin already shown and pinAt(39.95) differs from it in position
// alone.
QVariantMap pinAt(double lat, const char *id = "pin")
{
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("position"), QVariantMap{{QStringLiteral("lat"), lat}, {QStringLiteral("lng"), 116.4}}},
            {QStringLiteral("icon"), QStringLiteral("assets/public/marker.png")},
            {QStringLiteral("anchor"), QVariantList{0.5, 1.0}}};
}

/// A page controller's view of its map state, as the map pages publish it.
class MarkerSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<plugins::map_view::MapMarker> markers READ markers NOTIFY markersChanged)
    Q_PROPERTY(QMap<QString, plugins::map_view::MapPolyline> polylines READ polylines NOTIFY polylinesChanged)
public:
    QList<MapMarker> markers() const { return m_markers; }
    QMap<QString, MapPolyline> polylines() const { return m_polylines; }
    void setMarkers(const QList<MapMarker> &markers)
    {
        // Signals without comparing old and new, so a binding on markers is evaluated again even
        // when an equal list is set. Dropping what did not change is left to the map view.
        m_markers = markers;
        Q_EMIT markersChanged();
    }
    void setPolylines(const QMap<QString, MapPolyline> &lines)
    {
        m_polylines = lines;
        Q_EMIT polylinesChanged();
    }
Q_SIGNALS:
    void markersChanged();
    void polylinesChanged();

private:
    QList<MapMarker> m_markers;
    QMap<QString, MapPolyline> m_polylines;
};

// Loads the scene afresh for each test, with the recorder standing in for the native half. A test
// starts once the first marker set has been recorded, so whatever it finds later was caused by its
// own steps, provided it clears the recorder or counts from there.
class MapClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QQmlEngine *engine = toolkit::Binding::ensureInitialized().qmlEngine();
        QQmlComponent component(engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/map_client_test.qml")));
        // The cast gives null both when the scene fails to load and when its root is not an item;
        // the component's error text explains the first case.
        map.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(map) << component.errorString().toStdString();
        viewId = recorder.lastViewId();
        ASSERT_NE(viewId, 0);
        // Calls reach the recorder through the event loop, so the set is not there yet when
        // create() returns. The short wait after this lets anything still queued arrive before the
        // test looks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.calls(QLatin1String(kMarkers)).size() == 1; }, kWaitMs));
        QTest::qWait(20);
    }

    // Reads the controller through the item's QML property; the result is null if the property
    // holds no MapViewController.
    MapViewController *controller() const { return map->property("controller").value<MapViewController *>(); }

    // Waits a fixed time instead of polling for a call, because some steps expect no call at all,
    // and an early look could not tell "none" from "not yet".
    QList<RecordingMapView::Call> settledCalls(const char *method)
    {
        QTest::qWait(30);
        return recorder.calls(QLatin1String(method));
    }

    // Declared before the map so that it is destroyed after it: the map's teardown can still reach
    // a living recorder.
    RecordingMapView recorder;
    std::unique_ptr<QQuickItem> map;
    int viewId = 0;
};

TEST_F(MapClientTest, TheViewGetsItsOptionsAndWholeSetsFirst)
{
    const auto options = recorder.calls(QLatin1String(kOptions));
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0].arguments.value(QStringLiteral("minZoom")).toDouble(), 14);
    EXPECT_EQ(options[0].arguments.value(QStringLiteral("maxZoom")).toDouble(), 24);
    EXPECT_FALSE(options[0].arguments.value(QStringLiteral("rotateGestures")).toBool());
    EXPECT_EQ(recorder.calls(QLatin1String(kMarkers))[0].arguments.value(QStringLiteral("add")).toList().size(), 3);
    const auto lines = recorder.calls(QLatin1String(kPolylines));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].arguments.value(QStringLiteral("add")).toList().size(), 2);
    // The first call is the options, so the bounds hold before any camera move.
    EXPECT_EQ(recorder.calls().first().method, QLatin1String(kOptions));
}

TEST_F(MapClientTest, OnlyTheDifferenceOfASetIsSent)
{
    // Markers "a" and "b" are handed back in the form in which they were sent to the native half.
    // The first step expects one change and nothing else, so this form must compare equal to what
    // the scene declared. They are copied here, before the loop clears the recorder.
    QVariantList markers{pinAt(39.9),
                         recorder.calls(QLatin1String(kMarkers))[0].arguments.value(QStringLiteral("add")).toList()[1],
                         recorder.calls(QLatin1String(kMarkers))[0].arguments.value(QStringLiteral("add")).toList()[2]};
    struct Step
    {
        const char *name;
        QVariantList markers;
        // Sizes of the three lists in the one call expected; -1 stands for no call at all.
        int add, change, remove;
    };
    QVariantList moved = markers;
    moved[0] = pinAt(39.95);
    QVariantList renamed = moved;
    renamed[0] = pinAt(39.95, "pin2");
    // The order matters, as each set is compared with the one left by the step before. Moving the
    // pin from 39.9 to 39.95 keeps its id and is a change; renaming it to "pin2" removes one id
    // and adds another; the empty set then removes "pin2", "a" and "b".
    const Step steps[] = {
        {"the pin replaced by one at another place", moved, 0, 1, 0},
        {"the same set again", moved, -1, -1, -1},
        {"the pin under a new id", renamed, 1, 0, 1},
        {"everything gone", {}, 0, 0, 3},
    };
    for (const Step &s : steps) {
        recorder.clear();
        map->setProperty("markers", s.markers);
        const auto calls = settledCalls(kMarkers);
        if (s.add < 0) {
            EXPECT_TRUE(calls.isEmpty()) << s.name;
            continue;
        }
        ASSERT_EQ(calls.size(), 1) << s.name;
        const QVariantMap &args = calls[0].arguments;
        EXPECT_EQ(args.value(QStringLiteral("add")).toList().size(), s.add) << s.name;
        EXPECT_EQ(args.value(QStringLiteral("change")).toList().size(), s.change) << s.name;
        EXPECT_EQ(args.value(QStringLiteral("remove")).toList().size(), s.remove) << s.name;
    }

    // Lines by id: changing one sends that one alone.
    recorder.clear();
    // "one" is built anew with the scene's values and must count as unchanged, so lines are
    // compared by content. "two" differs only in its last point, 39.95 instead of 39.92.
    QVariantMap lines{
        {QStringLiteral("one"),
         QVariantMap{{QStringLiteral("points"),
                      QVariantList{QVariantMap{{QStringLiteral("lat"), 39.9}, {QStringLiteral("lng"), 116.4}},
                                   QVariantMap{{QStringLiteral("lat"), 39.91}, {QStringLiteral("lng"), 116.41}}}},
                     {QStringLiteral("width"), 7}}},
        {QStringLiteral("two"),
         QVariantMap{{QStringLiteral("points"),
                      QVariantList{QVariantMap{{QStringLiteral("lat"), 39.9}, {QStringLiteral("lng"), 116.4}},
                                   QVariantMap{{QStringLiteral("lat"), 39.95}, {QStringLiteral("lng"), 116.42}}}},
                     {QStringLiteral("dotted"), true}}}};
    map->setProperty("polylines", lines);
    const auto lineCalls = settledCalls(kPolylines);
    ASSERT_EQ(lineCalls.size(), 1);
    const QVariantList changed = lineCalls[0].arguments.value(QStringLiteral("change")).toList();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0].toMap().value(QStringLiteral("id")).toString(), QStringLiteral("two"));
    EXPECT_TRUE(lineCalls[0].arguments.value(QStringLiteral("add")).toList().isEmpty());
}

TEST_F(MapClientTest, EventsArriveQueuedAndStopAfterDispose)
{
    // These signals are looked up by name on the QML item, as it has no C++ class here whose
    // members could be named; their arguments arrive as QVariant.
    QSignalSpy created(map.get(), SIGNAL(mapCreated(QVariant)));
    QSignalSpy moving(map.get(), SIGNAL(cameraMoved(QVariant)));
    QSignalSpy ended(map.get(), SIGNAL(cameraMoveEnded(QVariant)));
    recorder.sendCreated(viewId);
    ASSERT_TRUE(created.wait(kWaitMs));
    MapViewController *c = controller();
    ASSERT_NE(c, nullptr);

    // A plain move asked from inside the "ended" handler is sent after the handler returns, and
    // its own events come as a separate movement.
    int endedCalls = 0;
    bool insideHandler = false;
    QObject::connect(c, &MapViewController::cameraMoveEnded, c, [&](const CameraPosition &p) {
        // Only the first end asks for a move. Without this, an end caused by that move would ask
        // for another, and so on.
        if (++endedCalls > 1)
            return;
        insideHandler = true;
        CameraPosition again = p;
        again.zoom = 15;
        c->moveCamera(again, false);
        // moveCamera has already returned here, so an empty list shows that the call was queued
        // and not made directly.
        EXPECT_TRUE(recorder.calls(QLatin1String(kMoveCamera)).isEmpty()) << "not delivered from inside the handler";
        insideHandler = false;
    });
    recorder.sendCameraMoving(viewId, 39.9, 116.4, 14.5);
    recorder.sendCameraMoveEnded(viewId, 39.9, 116.4, 14.5);
    ASSERT_TRUE(ended.wait(kWaitMs));
    EXPECT_EQ(moving.size(), 1);
    const QVariantMap endedAt = ended.first().first().toMap();
    EXPECT_EQ(endedAt.value(QStringLiteral("zoom")).toDouble(), 14.5);
    EXPECT_EQ(endedAt.value(QStringLiteral("target")).toMap().value(QStringLiteral("latitude")).toDouble(), 39.9);
    // Back in the event loop, the queued move is delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.calls(QLatin1String(kMoveCamera)).size() == 1; }, kWaitMs));
    const QVariantMap move = recorder.calls(QLatin1String(kMoveCamera))[0].arguments;
    EXPECT_EQ(move.value(QStringLiteral("zoom")).toDouble(), 15);
    EXPECT_FALSE(move.value(QStringLiteral("animated")).toBool());

    c->dispose();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.calls(QLatin1String(kDispose)).size() == 1; }, kWaitMs));
    // The native half may still report after the client has let go; the counts below must stay at
    // the one event from before.
    recorder.sendCameraMoving(viewId, 39.8, 116.3, 14);
    recorder.sendCameraMoveEnded(viewId, 39.8, 116.3, 14);
    QTest::qWait(50);
    EXPECT_EQ(moving.size(), 1);
    EXPECT_EQ(ended.size(), 1);
    // Removes the dispose call and all earlier ones, so that the empty list at the end speaks for
    // the three requests that follow.
    recorder.clear();
    c->moveCamera(CameraPosition(), true);
    c->setRenderFps(60);
    map->setProperty("markers", QVariantList{});
    QTest::qWait(30);
    EXPECT_TRUE(recorder.calls().isEmpty()) << "calls after dispose do nothing";
}

TEST_F(MapClientTest, EventsForAViewThatIsGoneAreDropped)
{
    QSignalSpy created(map.get(), SIGNAL(mapCreated(QVariant)));
    recorder.sendCreated(viewId);
    ASSERT_TRUE(created.wait(kWaitMs));
    // Becomes null when the controller is destroyed, which shows below that it goes together with
    // the map item.
    QPointer<MapViewController> c = controller();
    int late = 0;
    QObject::connect(c, &MapViewController::cameraMoved, [&] { ++late; });
    recorder.sendCameraMoving(viewId, 39.9, 116.4, 14); // in flight while the page goes
    // No event loop has run since the camera event was sent, so the event is still queued when its
    // view disappears. The wait then gives it the chance to arrive.
    map.reset();
    QTest::qWait(50);
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(late, 0);
}

TEST_F(MapClientTest, ATapRunsTheHandlerOfTheMarkerWithThatId)
{
    QSignalSpy created(map.get(), SIGNAL(mapCreated(QVariant)));
    recorder.sendCreated(viewId);
    ASSERT_TRUE(created.wait(kWaitMs));
    QStringList tapped;
    QList<MapMarker> markers;
    for (const char *id : {"vehicle", "butler"}) {
        MapMarker m;
        m.id = QString::fromLatin1(id);
        m.position = LatLng(39.9, 116.4);
        m.icon = MapBitmap::fromAsset(QStringLiteral("assets/public/marker.png"));
        // The id is captured by value: it is the loop's own variable and is gone by the time a tap
        // comes, while the string literal it points to lives on.
        m.onTap = [&tapped, id] { tapped << QString::fromLatin1(id); };
        markers << m;
    }
    controller()->setMarkers(markers);
    recorder.sendMarkerTap(viewId, QStringLiteral("butler"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tapped.isEmpty(); }, kWaitMs));
    EXPECT_EQ(tapped, QStringList{QStringLiteral("butler")});
    // A fresh set with the same markers (as a page republishes it) keeps taps working; an id no
    // longer shown does nothing.
    markers[1].onTap = [&tapped] { tapped << QStringLiteral("butler again"); };
    // Same ids and looks, but a new handler for "butler": the tap must run the new one, so
    // handlers have to be replaced even when nothing visible differs.
    controller()->setMarkers(markers);
    recorder.sendMarkerTap(viewId, QStringLiteral("butler"));
    recorder.sendMarkerTap(viewId, QStringLiteral("gone"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tapped.size() == 2; }, kWaitMs));
    // "gone" was sent last and may still be on its way when the second tap is counted; this leaves
    // time for a wrong third entry to show up.
    QTest::qWait(30);
    EXPECT_EQ(tapped.last(), QStringLiteral("butler again"));
    EXPECT_EQ(tapped.size(), 2);
}

TEST_F(MapClientTest, OwnPositionReportsReachThePage)
{
    QSignalSpy located(map.get(), SIGNAL(locationChanged(QVariant)));
    recorder.sendLocation(viewId, 22.54, 114.05, 12, 90);
    // The scene's map reports a position without sendCreated having been called first.
    ASSERT_TRUE(located.wait(kWaitMs));
    const QVariantMap at = located.first().first().toMap();
    EXPECT_EQ(at.value(QStringLiteral("latitude")).toDouble(), 22.54);
    EXPECT_EQ(at.value(QStringLiteral("heading")).toDouble(), 90);
}

// Here the sets come from C++ types through property bindings, not from script objects. The
// recorder and the source are declared before the map, so both outlive it and its bindings.
TEST(MapClientFromAPage, TypedSetsOfAControllerReachTheView)
{
    RecordingMapView recorder;
    MarkerSource source;
    MapMarker pin;
    pin.id = QStringLiteral("pin");
    pin.position = LatLng(39.9, 116.4);
    pin.icon = MapBitmap::fromAsset(QStringLiteral("assets/public/marker.png"));
    source.setMarkers({pin});
    MapPolyline line;
    line.points = {LatLng(39.9, 116.4), LatLng(39.91, 116.41)};
    source.setPolylines({{QStringLiteral("route"), line}});

    QQmlEngine *engine = toolkit::Binding::ensureInitialized().qmlEngine();
    QQmlComponent component(engine);
    component.setData(R"(
import QtQuick
import App
AppMapView {
    required property QtObject source
    markers: source.markers
    polylines: source.polylines
}
)",
                      QUrl(QStringLiteral("qrc:/map_client_page_test.qml")));
    std::unique_ptr<QObject> map(
        component.createWithInitialProperties({{QStringLiteral("source"), QVariant::fromValue<QObject *>(&source)}}));
    ASSERT_TRUE(map) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.calls(QLatin1String(kPolylines)).size() == 1; }, kWaitMs));
    // Leaves time for a surplus marker call, which the size check below would catch.
    QTest::qWait(20);
    const auto markers = recorder.calls(QLatin1String(kMarkers));
    ASSERT_EQ(markers.size(), 1);
    EXPECT_EQ(markers[0].arguments.value(QStringLiteral("add")).toList().size(), 1);

    // The pin replaced at every camera step: one change each time.
    pin.position = LatLng(39.95, 116.4);
    // The id stays "pin", so the new list, arriving through markersChanged and the binding, has to
    // come out as a change and not as a removal plus an addition.
    source.setMarkers({pin});
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.calls(QLatin1String(kMarkers)).size() == 2; }, kWaitMs));
    const QVariantMap update = recorder.calls(QLatin1String(kMarkers))[1].arguments;
    EXPECT_EQ(update.value(QStringLiteral("change")).toList().size(), 1);
    EXPECT_TRUE(update.value(QStringLiteral("add")).toList().isEmpty());
    EXPECT_TRUE(update.value(QStringLiteral("remove")).toList().isEmpty());
}

} // namespace

#include "map_client_test.moc"
