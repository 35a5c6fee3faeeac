/*
 * Drives a MapCamera without a map, window or event loop: the tests pass the time in by hand, to
 * moveTo, wheelStep and tick, so an animation runs just as far as the test lets it. RecordedCamera
 * hooks the camera's two callbacks and keeps the event names and the states they carried side by
 * side. The tests compare the recorded sequence, and the camera's own state, with what a movement
 * should have reported.
 */
#include "map_view/native/map_camera.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

using namespace plugins::map_view;

namespace {

/// A camera whose events are written down as "moving" / "ended".
struct RecordedCamera
{
    QStringList events;
    QList<CameraState> states;
    // The callbacks capture this, so a RecordedCamera has to stay where it was built: a copy's
    // camera would still write to the first one's lists. The lists are declared before the camera
    // and so exist before it can call back.
    MapCamera camera{[this](const CameraState &s) { events << QStringLiteral("moving"), states << s; },
                     [this](const CameraState &s) { events << QStringLiteral("ended"), states << s; }};

    QString sequence() const { return events.join(QLatin1Char(' ')); }
};

const CameraState kTarget{{31.23, 121.47}, 15, 0, 0};

TEST(MapCameraEvents, SequencesOfEachKindOfMovement)
{
    struct Case
    {
        const char *name;
        std::function<void(RecordedCamera &)> run;
        const char *expected;
    };
    const Case cases[] = {
        {"plain move", [](RecordedCamera &r) { r.camera.moveTo(kTarget, false, 0); }, "moving ended"},
        {"animated move",
         [](RecordedCamera &r) {
             // moveTo itself reports nothing here. The ticks at 100, 200 and 300 give one "moving"
             // apiece, the one at 400 the last "moving" and the "ended", and the one at 500 finds
             // nothing left to do.
             r.camera.moveTo(kTarget, true, 0);
             for (double t = 100; t <= 500; t += 100)
                 r.camera.tick(t);
         },
         "moving moving moving moving ended"},
        {"animated move interrupted by a plain move",
         [](RecordedCamera &r) {
             r.camera.moveTo(kTarget, true, 0);
             r.camera.tick(100);
             r.camera.moveTo({{30, 120}, 12, 0, 0}, false, 150);
             // Well past the first animation's end: had the plain move not replaced it, more
             // events would follow.
             r.camera.tick(600);
         },
         "moving moving ended"},
        {"animated move interrupted by a touch",
         [](RecordedCamera &r) {
             r.camera.moveTo(kTarget, true, 0);
             r.camera.tick(100);
             // The touch stops the animation for good, and the cut-off movement gets no "ended".
             r.camera.beginGesture();
             r.camera.endGesture(); // a touch that did not move
             r.camera.tick(600);
         },
         "moving"},
        {"drag",
         [](RecordedCamera &r) {
             r.camera.beginGesture();
             CameraState s = r.camera.state();
             for (int i = 1; i <= 3; ++i) {
                 s.target.lng += 0.01;
                 r.camera.updateGesture(s);
             }
             r.camera.endGesture();
         },
         "moving moving moving ended"},
        {"wheel burst",
         [](RecordedCamera &r) {
             CameraState s = r.camera.state();
             s.zoom += 0.5;
             r.camera.wheelStep(s, 0);
             s.zoom += 0.5;
             r.camera.wheelStep(s, 50);
             r.camera.tick(100); // still within the burst
             // The last step was at 50, so this tick and the next come 210 and 350 after it, and
             // only one of them may report the end.
             r.camera.tick(260);
             r.camera.tick(400);
         },
         "moving moving ended"},
    };
    for (const Case &c : cases) {
        RecordedCamera r;
        c.run(r);
        EXPECT_EQ(r.sequence().toStdString(), c.expected) << c.name;
        // The touch case has no "ended", so these checks apply only where one was recorded.
        if (r.events.contains(QStringLiteral("ended"))) {
            EXPECT_EQ(r.states.last(), r.camera.state()) << c.name << ": ended carries the final position";
            EXPECT_EQ(r.events.count(QStringLiteral("ended")), 1) << c.name;
        }
    }
}

TEST(MapCameraEvents, AnimatedMoveEndsExactlyOnTheTarget)
{
    RecordedCamera r;
    CameraState target = kTarget;
    // From 0 the short way to 350 is 10 degrees back through 360, so a bearing halfway lies near
    // 355; the long way would pass 175.
    target.bearing = 350;
    r.camera.moveTo(target, true, 0);
    r.camera.tick(200);
    const CameraState mid = r.camera.state();
    EXPECT_GT(mid.zoom, 10);
    EXPECT_LT(mid.zoom, 15);
    EXPECT_TRUE(mid.bearing == 0 || mid.bearing > 340) << "turns the short way: " << mid.bearing;
    r.camera.tick(400);
    EXPECT_EQ(r.camera.state(), target);
    EXPECT_FALSE(r.camera.needsTicks());
}

TEST(MapCameraEvents, ZoomStaysWithinTheBounds)
{
    RecordedCamera r;
    ASSERT_TRUE(r.camera.setZoomBounds(14, 24));
    EXPECT_DOUBLE_EQ(r.camera.state().zoom, 14) << "the default zoom is brought into the bounds";
    CameraState far = kTarget;
    far.zoom = 23;
    r.camera.moveTo(far, false, 0);
    // 23 lies within the 14 to 24 asked for, yet the camera stops at 20: it has an upper limit of
    // its own.
    EXPECT_DOUBLE_EQ(r.camera.state().zoom, 20);
    far.zoom = 2;
    r.camera.moveTo(far, false, 0);
    EXPECT_DOUBLE_EQ(r.camera.state().zoom, 14);
    EXPECT_FALSE(r.camera.setZoomBounds(16, 15)); // ignored
    EXPECT_DOUBLE_EQ(r.camera.zoomRange().min, 14);
    // A wheel step at a bound moves nothing and so reports nothing.
    r.events.clear();
    CameraState s = r.camera.state();
    // 13 is brought back to 14, where the camera already stands.
    s.zoom = 13;
    r.camera.wheelStep(s, 0);
    r.camera.tick(500);
    EXPECT_TRUE(r.events.isEmpty()) << r.sequence().toStdString();
}

} // namespace
