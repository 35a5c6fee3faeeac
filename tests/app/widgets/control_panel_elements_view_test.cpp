// The control-panel elements' QML in a window, driven by mouse events as a finger would: the
// drive button held, slid out, taken off the screen, its grab stolen and its window deactivated;
// the switch tapped, flung and refused; the bordered button slid off; the delay read-out fed
// through its key; the idle-exit sentence.
#include "widgets/countdown_text.h"
#include "widgets/custom_press_image_btn.h"
#include "widgets/custom_switch.h"
#include "widgets/smooth_delay_display.h"

#include "support/qml_warning_collector.h"
#include "toolkit/media_data.h"
#include "qml_scene_test.h"
#include "wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::CustomPressImageBtnState;
using app::CustomSwitchState;
using app::SmoothDelayDisplayKey;

namespace {

// The tests find these items by objectName. The Loader lets a test destroy its button by switching
// active off, and the list's content of 600 in a height of 120 gives it something to scroll. The
// switch is bound to panel.safe and nothing handles its changed signal, so a request stays
// unanswered until a test acts for the panel. The countdown is narrower than the window, so that
// its sentence has to wrap.
constexpr auto kScene = R"(
import QtQuick
import App

Item {
    width: 600
    height: 500

    CustomPressImageBtn {
        objectName: "forward"
        x: 20
        y: 20
        width: 165.1
        height: 82.5
        asset: "assets/svg/direc_forward.svg"
    }
    Loader {
        objectName: "loader"
        x: 20
        y: 120
        width: 165.1
        height: 82.5
        sourceComponent: CustomPressImageBtn {
            objectName: "back"
            asset: "assets/svg/direc_back.svg"
        }
    }
    Flickable {
        objectName: "list"
        x: 20
        y: 220
        width: 200
        height: 120
        contentHeight: 600
        CustomPressImageBtn {
            objectName: "inList"
            width: 165.1
            height: 82.5
            asset: "assets/svg/direc_forward.svg"
        }
    }
    QtObject {
        id: panel

        objectName: "panel"
        property bool safe: false
    }
    CustomSwitch {
        objectName: "switch"
        x: 300
        y: 20
        value: panel.safe
        thumb: Rectangle {
            objectName: "thumbIcon"
            width: 14
            height: 14
            color: "#0855f2"
        }
    }
    HighlightButton {
        objectName: "highlight"
        x: 300
        y: 80
        Text {
            text: "退出"
        }
    }
    SmoothDelayDisplay {
        objectName: "delay"
        x: 300
        y: 140
        fontSize: 11
        key: SmoothDelayDisplayKey {
            objectName: "delayKey"
        }
    }
    CountdownText {
        objectName: "countdown"
        x: 0
        y: 400
        width: 375
    }
}
)";

class ControlPanelElementsViewTest : public QmlSceneTest
{
protected:
    // The size matches the root item in the scene, so every element lies within the window and can
    // be reached by the mouse.
    void SetUp() override { loadScene(kScene, QStringLiteral("control_panel.qml"), {600, 500}, true); }

    // Mouse events take whole pixels, so the mapped point is rounded. Tests therefore keep a pixel
    // or so away from a fractional limit such as 175.1 and leave the exact edge to the tests
    // without QML.
    QPoint at(QQuickItem *in, QPointF local) const { return in->mapToScene(local).toPoint(); }
};

} // namespace

TEST_F(ControlPanelElementsViewTest, HeldButtonRepeatsUntilTheFingerSlidesPastTheBoundAndDoesNotResume)
{
    QQuickItem *button = item("forward");
    // The state object behind the QML item, used to read pressed() directly instead of guessing it
    // from the signals.
    auto *state = button->property("pressState").value<CustomPressImageBtnState *>();
    ASSERT_NE(state, nullptr);
    // The string form of the signal is looked up at run time on the QML item, which the test knows
    // only as a QQuickItem.
    QSignalSpy presses(button, SIGNAL(press()));
    QSignalSpy releases(button, SIGNAL(release()));

    const QPoint down = at(button, QPointF(80, 40));
    QTest::mousePress(&window, Qt::LeftButton, {}, down);
    EXPECT_TRUE(state->pressed());
    // The real timer runs here, so the test waits for a number of presses and not for a fixed
    // time.
    ASSERT_TRUE(waitUntil([&] { return presses.count() >= 5; }));
    EXPECT_EQ(releases.count(), 0);

    // Within 10 of the right edge: still held.
    QTest::mouseMove(&window, at(button, QPointF(174, 40)));
    // Counted after the move, so the wait below can be met only by a press that came with the
    // finger already beyond the edge.
    const int before = int(presses.count());
    ASSERT_TRUE(waitUntil([&] { return presses.count() > before; }));
    EXPECT_EQ(releases.count(), 0);

    // Past it: released, and no press after that.
    QTest::mouseMove(&window, at(button, QPointF(177, 40)));
    // 177 is past 165.1 + 10 = 175.1, and the release is sent while the move is being handled,
    // without a wait.
    EXPECT_EQ(releases.count(), 1);
    EXPECT_FALSE(state->pressed());
    const int atRelease = int(presses.count());
    QTest::mouseMove(&window, at(button, QPointF(178, 40)));
    // Another move outside releases again, just as in the state's own tests.
    EXPECT_EQ(releases.count(), 2);
    // Back at the starting point, where a press would be valid. Time for about eight repeats then
    // passes without one, so only a new touch can start the button again.
    QTest::mouseMove(&window, down);
    QTest::qWait(80);
    EXPECT_EQ(presses.count(), atRelease);
    EXPECT_FALSE(state->pressed());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, down);
    // Two releases from the moves outside and one from the lift. The move back inside added none.
    EXPECT_EQ(releases.count(), 3);
    EXPECT_EQ(presses.count(), atRelease);
}

TEST_F(ControlPanelElementsViewTest, ButtonHeldTintsItsPictureAndATapShorterThanTheRepeatOnlyReleases)
{
    QQuickItem *button = item("forward");
    QQuickItem *picture = findItem(button, QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->property("valid").toBool());
    EXPECT_EQ(picture->property("color").value<QColor>(), QColor::fromRgba(0xff103684));
    QSignalSpy presses(button, SIGNAL(press()));
    QSignalSpy releases(button, SIGNAL(release()));
    const QPoint centre = at(button, QPointF(80, 40));
    // Started before the press, so the measured time is at least as long as the button was held. A
    // reading under 10 ms means that the first repeat cannot have been due.
    QElapsedTimer held;
    held.start();
    QTest::mousePress(&window, Qt::LeftButton, {}, centre);
    // Read with no wait after the press, so the tint has to change at once and not through an
    // animation.
    EXPECT_EQ(picture->property("color").value<QColor>(), QColor::fromRgba(0xff0855f2));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre);
    // Taken right after the lift, before the checks below can add time of their own.
    const bool shorterThanTheRepeat = held.elapsed() < 10;
    EXPECT_EQ(picture->property("color").value<QColor>(), QColor::fromRgba(0xff103684));
    EXPECT_EQ(releases.count(), 1);
    if (shorterThanTheRepeat) { // a loaded machine may take longer between the two events
        EXPECT_EQ(presses.count(), 0);
    }
}

TEST_F(ControlPanelElementsViewTest, ButtonTakenOffTheScreenWhileHeldReleases)
{
    auto *loader = item("loader");
    // Reached through the Loader's item property, since the Loader is what creates and destroys
    // this button.
    QQuickItem *button = loader->property("item").value<QQuickItem *>();
    ASSERT_NE(button, nullptr);
    // The spies keep their counts after the button is destroyed, so they can be read below when
    // the button pointer no longer may be.
    QSignalSpy presses(button, SIGNAL(press()));
    QSignalSpy released(button, SIGNAL(release()));
    QTest::mousePress(&window, Qt::LeftButton, {}, at(button, QPointF(80, 40)));
    ASSERT_TRUE(waitUntil([&] { return presses.count() >= 3; }));
    EXPECT_EQ(released.count(), 0);
    // The panel rebuilds without it.
    loader->setProperty("active", false);
    // A Loader deletes its item later, from the event loop, so the release made on destruction has
    // to be waited for.
    ASSERT_TRUE(waitUntil([&] { return released.count() >= 1; }));
    const int pressesThen = int(presses.count());
    // Six repeat periods, enough for a timer that was still running to show itself.
    QTest::qWait(60);
    EXPECT_EQ(presses.count(), pressesThen);
    // The button is gone, so the point is taken from the Loader, which has the same place and
    // size. This lift pairs with the press above and leaves no mouse button down for what follows.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at(loader, QPointF(80, 40)));
}

TEST_F(ControlPanelElementsViewTest, GrabStolenByAListOrAnotherWindowTakingFocusReleases)
{
    // A list that starts scrolling takes the touch: a cancel.
    QQuickItem *inList = item("inList");
    QSignalSpy presses(inList, SIGNAL(press()));
    QSignalSpy releases(inList, SIGNAL(release()));
    // Near the top on purpose: 50 further down is y = 60, still inside the button. The release can
    // therefore come only from the list taking the grab, not from sliding past the edge.
    const QPoint down = at(inList, QPointF(80, 10));
    QTest::mousePress(&window, Qt::LeftButton, {}, down);
    ASSERT_TRUE(waitUntil([&] { return presses.count() >= 2; }));
    // Moves in small steps, because a Flickable takes over once the drag passes its start
    // distance. The loop ends with the first release, so the count below stays at one.
    for (int dy = 5; dy <= 50 && releases.count() == 0; dy += 5)
        QTest::mouseMove(&window, down + QPoint(0, dy), 5);
    EXPECT_EQ(releases.count(), 1);
    EXPECT_FALSE(inList->property("pressState").value<CustomPressImageBtnState *>()->pressed());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, down + QPoint(0, 50));

    // Another window comes to the front while the button is held.
    QQuickItem *button = item("forward");
    QSignalSpy released(button, SIGNAL(release()));
    QTest::mousePress(&window, Qt::LeftButton, {}, at(button, QPointF(80, 40)));
    // Fatal, because without a held button the change of focus would prove nothing.
    ASSERT_TRUE(button->property("pressState").value<CustomPressImageBtnState *>()->pressed());
    QQuickWindow other;
    other.resize(100, 100);
    other.show();
    other.requestActivate();
    // The held button reacts to its own window losing activation, which happens only once the
    // other window really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(waitUntil([&] { return released.count() >= 1; }));
    EXPECT_FALSE(button->property("pressState").value<CustomPressImageBtnState *>()->pressed());
    other.close();
    // Ends the press in the first window, where it began. The button has already released by then.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at(button, QPointF(80, 40)));
}

TEST_F(ControlPanelElementsViewTest, SwitchTapFlipsAtOnceAndARefusalSnapsBackWhenThePanelRendersAgain)
{
    QQuickItem *toggle = item("switch");
    // The panel is a plain QtObject and not an item, so it is looked up among the root's QObject
    // children.
    QObject *panel = root->findChild<QObject *>(QStringLiteral("panel"));
    ASSERT_NE(panel, nullptr);
    auto *state = toggle->property("switchState").value<CustomSwitchState *>();
    QQuickItem *thumb = findItem(toggle, QStringLiteral("thumb"));
    QQuickItem *icon = findItem(toggle, QStringLiteral("thumbIcon"));
    ASSERT_NE(icon, nullptr);
    // The icon is declared on the switch but must end up inside the thumb, or it would stay behind
    // when the thumb slides.
    EXPECT_EQ(icon->parentItem(), thumb);
    EXPECT_EQ(thumb->x(), 1);
    QSignalSpy asked(toggle, SIGNAL(changed(bool)));

    QTest::mouseClick(&window, Qt::LeftButton, {}, at(toggle, QPointF(30, 17)));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_TRUE(asked.at(0).at(0).toBool());
    EXPECT_TRUE(state->shown()); // before the panel answers
    // The state flips at once, but the thumb slides to its place, so its position is waited for.
    ASSERT_TRUE(waitUntil([&] { return thumb->x() == 25; }));

    // The panel refuses: it keeps false and renders it again.
    QMetaObject::invokeMethod(panel, "safeChanged");
    EXPECT_FALSE(state->shown());
    ASSERT_TRUE(waitUntil([&] { return thumb->x() == 1; }));

    // The panel accepts.
    QTest::mouseClick(&window, Qt::LeftButton, {}, at(toggle, QPointF(30, 17)));
    // The second tap has already turned the copy on, so accepting leaves it as it is; this time
    // the panel's value agrees with it.
    panel->setProperty("safe", true);
    EXPECT_TRUE(state->shown());
}

TEST_F(ControlPanelElementsViewTest, SwitchFlungAsksWithoutMoving)
{
    QQuickItem *toggle = item("switch");
    auto *state = toggle->property("switchState").value<CustomSwitchState *>();
    QSignalSpy asked(toggle, SIGNAL(changed(bool)));
    // Presses, moves 6 pixels about every 5 ms and lets go while still moving, so the drag ends
    // with a speed. From 5 to 60 the moves land on 11, 17 and so on up to 59, with the release at
    // 60. The loop condition depends on the sign of the step, so the same code runs leftwards.
    const auto fling = [&](int from, int to) {
        const QPoint start = at(toggle, QPointF(from, 17));
        QTest::mousePress(&window, Qt::LeftButton, {}, start);
        const int step = to > from ? 6 : -6;
        for (int x = from + step; step > 0 ? x <= to : x >= to; x += step)
            QTest::mouseMove(&window, at(toggle, QPointF(x, 17)), 5);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at(toggle, QPointF(to, 17)), 5);
    };
    fling(5, 60); // right while off
    ASSERT_EQ(asked.count(), 1);
    EXPECT_TRUE(asked.at(0).at(0).toBool());
    // The request went out, but the copy waits for the panel. Nobody answers, so the switch is
    // still off for the second fling, which asks for what it already shows and sends nothing.
    EXPECT_FALSE(state->shown());
    fling(55, 0); // left while off
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(ControlPanelElementsViewTest, HighlightButtonSlidOffClearsWithoutATap)
{
    QQuickItem *button = item("highlight");
    QSignalSpy taps(button, SIGNAL(tapped()));
    const QPoint centre = at(button, QPointF(47, 17));
    QTest::mousePress(&window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(button->property("color").value<QColor>(), QColor::fromRgba(0xff0855f2));
    // Slides down in steps of 5 before letting go, as a finger would, so the button gets the
    // chance to drop the tap on the way.
    for (int dy = 5; dy <= 80; dy += 5)
        QTest::mouseMove(&window, centre + QPoint(0, dy), 5);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre + QPoint(0, 80));
    EXPECT_EQ(button->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(taps.count(), 0);

    // The cancelled press must not leave the button stuck: a plain click at the same place still
    // taps once and ends with the fill transparent.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    EXPECT_EQ(taps.count(), 1);
    EXPECT_EQ(button->property("color").value<QColor>().alpha(), 0);
}

TEST_F(ControlPanelElementsViewTest, DelayReadOutTakesValuesThroughItsKey)
{
    QQuickItem *delay = item("delay");
    // Declared inside the scene, so the test uses the same object that the read-out attached
    // itself to.
    auto *key = delay->property("key").value<SmoothDelayDisplayKey *>();
    ASSERT_NE(key, nullptr);
    QQuickItem *text = findItem(delay, QStringLiteral("delayText"));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("0 ms"));
    EXPECT_EQ(text->property("font").value<QFont>().pixelSize(), 11);
    EXPECT_EQ(text->property("font").value<QFont>().weight(), 600);
    // True means that a live state took the value, so this also proves that the QML connected the
    // key.
    ASSERT_TRUE(key->updateDelay(501));
    // The number counts up over 150 ms of real time, so the final text has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return text->property("text").toString() == QStringLiteral("501 ms"); }));
    // 501 is the first value above the limit of 500, so the colour must have turned red.
    EXPECT_EQ(text->property("color").value<QColor>(), QColor::fromRgba(0xfff44336));
}

TEST_F(ControlPanelElementsViewTest, IdleSentenceShowsTheCountInBoldRed)
{
    QQuickItem *sentence = item("countdown");
    // Read once, straight after loading, while the count still stands at 10; the first tick comes
    // a second later.
    const QString text = sentence->property("text").toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("系统发现手机遥控长期无任何操作，"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10秒后")));
    EXPECT_EQ(sentence->property("font").value<QFont>().pixelSize(), 18);
    // Wrapped to the width it is given.
    EXPECT_GT(sentence->height(), sentence->property("font").value<QFont>().pixelSize() * 1.5);
}
