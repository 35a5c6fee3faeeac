// The control-panel elements' states without QML: the press-and-hold machine over a driven
// repeat timer, the event bus and the app lifecycle; the switch's copy of the panel's value; the
// bordered button; the delay read-out over stepped animation time; the idle-exit count-down over
// a driven timer.
#include "widgets/countdown_text.h"
#include "widgets/custom_press_image_btn.h"
#include "widgets/custom_switch.h"
#include "widgets/highlight_button.h"
#include "widgets/smooth_delay_display.h"

#include "fake_periodic_timer.h"
#include "toolkit/lifecycle.h"
#include "utils/event_bus.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using app::CountdownTextState;
using app::CustomPressImageBtnState;
using app::CustomSwitchState;
using app::HighlightButtonState;
using app::SmoothDelayDisplayKey;
using app::SmoothDelayDisplayState;
using toolkit::AppLifecycleState;
using toolkit::Lifecycle;

namespace {

/// One drive button as the panels use it (165.1 × 82.5), its timer, and what it emitted, in
/// order: 'P' for press(), 'R' for release().
struct Button
{
    // The handle is shared between this struct and the fake timer that the state owns, so a script
    // can still fire ticks after the state is gone. Both lambdas capture this, so a Button must
    // stay where it was built: after a move they would write to the old object's log.
    Button()
    {
        timer = std::make_shared<FakePeriodicTimer::Handle>();
        state = std::make_unique<CustomPressImageBtnState>(std::make_unique<FakePeriodicTimer>(timer));
        // With this size and the margin of 10, the finger may range from -10 to 175.1 across and
        // from -10 to 92.5 down. The coordinates in the scripts below sit just inside or just
        // outside those limits.
        state->setWidth(165.1);
        state->setHeight(82.5);
        QObject::connect(state.get(), &CustomPressImageBtnState::press, [this] { log += QLatin1Char('P'); });
        QObject::connect(state.get(), &CustomPressImageBtnState::release, [this] { log += QLatin1Char('R'); });
    }

    /// Runs a script of steps separated by ';': "down", "up", "cancel", "tick N", "move X Y",
    /// "overtime", "inactive" / "paused" / "hidden" / "resumed" (the app lifecycle), "unfocus" /
    /// "focus" (the window's activation), "destroy".
    void run(const QString &script)
    {
        // Empty parts are dropped, so a trailing semicolon does no harm. After "destroy" the state
        // is null, so the steps that may still follow are those that go through the timer, the bus
        // or the lifecycle; a touch or focus step would dereference null.
        for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // The blank after a semicolon has to go first: split as it stands, " up" would give an
            // empty first word and end as an unknown step.
            const QStringList words = step.simplified().split(QLatin1Char(' '));
            const QString &verb = words.at(0);
            if (verb == QLatin1String("down"))
                state->touchDown();
            else if (verb == QLatin1String("up"))
                state->touchUp();
            else if (verb == QLatin1String("cancel"))
                state->touchCancel();
            else if (verb == QLatin1String("tick"))
                timer->fire(words.at(1).toInt());
            else if (verb == QLatin1String("move"))
                state->touchMove(QPointF(words.at(1).toDouble(), words.at(2).toDouble()));
            else if (verb == QLatin1String("overtime"))
                app::EventBus::publish(app::OverTimeEvent{});
            else if (verb == QLatin1String("inactive"))
                Lifecycle::instance().setState(AppLifecycleState::Inactive);
            else if (verb == QLatin1String("paused"))
                Lifecycle::instance().setState(AppLifecycleState::Paused);
            else if (verb == QLatin1String("hidden"))
                Lifecycle::instance().setState(AppLifecycleState::Hidden);
            else if (verb == QLatin1String("resumed"))
                Lifecycle::instance().setState(AppLifecycleState::Resumed);
            else if (verb == QLatin1String("unfocus"))
                state->setWindowActive(false);
            else if (verb == QLatin1String("focus"))
                state->setWindowActive(true);
            else if (verb == QLatin1String("destroy"))
                state.reset();
            else
                ADD_FAILURE() << "unknown step " << step.toStdString();
        }
    }

    std::shared_ptr<FakePeriodicTimer::Handle> timer;
    QString log; // before the state: a state destroyed while pressed still writes to it
    std::unique_ptr<CustomPressImageBtnState> state;
};

class PressButtonTest : public ::testing::Test
{
protected:
    // The random sequences move the lifecycle thousands of times.
    static void SetUpTestSuite() { QLoggingCategory::setFilterRules(QStringLiteral("toolkit.lifecycle.debug=false")); }

    // The lifecycle is the process's: every test leaves it resumed.
    void TearDown() override { Lifecycle::instance().setState(AppLifecycleState::Resumed); }
};

// One script and what it must leave behind. The counts ignore the order of presses and releases;
// the random test further down checks the order.
struct PressCase
{
    const char *name;
    const char *script;
    int presses;
    int releases;
    // Doubles as the expected activity of the repeat timer, which must run just as long as the
    // button is pressed. A destroyed button counts as not pressed.
    bool pressedAfter;
};

} // namespace

TEST_F(PressButtonTest, EventSequences)
{
    // Example, the fourth row: three ticks give three presses, then x = 175.2 passes the limit of
    // 175.1 and releases. The moves to 200 and -11 are outside too and release again, making
    // three. Coming back to 80 does not start the repeat, so the last five ticks add nothing. A
    // time-out differs from a lift or a cancel in that it makes a button release even when it was
    // never touched. Returning to the foreground or regaining focus does not resume a press.
    const PressCase cases[] = {
        {"held 1 s", "down; tick 100; up", 100, 1, false},
        {"lifted before the first 10 ms", "down; up", 0, 1, false},
        {"within 10 beyond the right edge it keeps going", "down; tick 3; move 175 40; tick 2", 5, 0, true},
        {"more than 10 beyond the right edge, then each further move outside, then back inside",
         "down; tick 3; move 175.2 40; tick 5; move 200 40; move -11 40; move 80 40; tick 5", 3, 3, false},
        {"the lift after sliding out releases once more", "down; move 175.2 40; up", 0, 2, false},
        {"the other edges", "down; move -10 -10; move 175.1 92.5; tick 1; move 80 92.6", 1, 1, false},
        {"left and top", "down; move -10.1 40; down; move 80 -10.1", 0, 2, false},
        {"a new touch starts over", "down; tick 2; up; down; tick 3; up", 5, 2, false},
        {"cancelled mid-press", "down; tick 4; cancel; tick 4", 4, 1, false},
        {"time-out mid-press", "down; tick 4; overtime; tick 4", 4, 1, false},
        {"time-out while idle", "overtime", 0, 1, false},
        {"app inactive mid-press", "down; tick 4; inactive; tick 4; resumed; tick 4", 4, 1, false},
        {"app paused mid-press", "down; tick 4; paused; tick 4", 4, 1, false},
        {"app hidden mid-press", "down; tick 4; hidden; tick 4", 4, 1, false},
        {"window deactivated mid-press", "down; tick 4; unfocus; tick 4; focus; tick 4", 4, 1, false},
        {"destroyed while pressed", "down; tick 4; destroy; tick 4", 4, 1, false},
        {"destroyed while idle", "down; up; destroy", 0, 1, false},
    };
    for (const PressCase &c : cases) {
        SCOPED_TRACE(c.name);
        Button button;
        button.run(QString::fromLatin1(c.script));
        EXPECT_EQ(button.log.count(QLatin1Char('P')), c.presses) << button.log.toStdString();
        EXPECT_EQ(button.log.count(QLatin1Char('R')), c.releases) << button.log.toStdString();
        // The state is null after a "destroy" step, so the pointer is tested before it is asked.
        EXPECT_EQ(button.state && button.state->pressed(), c.pressedAfter);
        EXPECT_EQ(button.timer->active, c.pressedAfter);
        // TearDown runs once, after the whole table, so each row has to put the process-wide
        // lifecycle back itself. Otherwise the row after "paused" would start in a paused app. The
        // counts have been checked by now, so a reaction to this change cannot disturb them.
        Lifecycle::instance().setState(AppLifecycleState::Resumed);
    }
}

TEST_F(PressButtonTest, RepeatsEveryTenMillisecondsAndTintsWhilePressed)
{
    Button button;
    EXPECT_EQ(button.state->tint(), QColor::fromRgba(0xff103684));
    // Connected before the touch, so the expected count of 2 is one change for the touch down and
    // one for the lift, with no repeated notification in between.
    QSignalSpy pressedChanges(button.state.get(), &CustomPressImageBtnState::pressedChanged);
    button.run(QStringLiteral("down"));
    // The fake handle shows the period the state asked for. This is what makes "tick 100" stand
    // for one second in the table above.
    EXPECT_EQ(button.timer->period, std::chrono::milliseconds(10));
    EXPECT_TRUE(button.state->pressed());
    EXPECT_EQ(button.state->tint(), QColor::fromRgba(0xff0855f2));
    button.run(QStringLiteral("up"));
    EXPECT_EQ(button.state->tint(), QColor::fromRgba(0xff103684));
    EXPECT_EQ(pressedChanges.count(), 2);
}

TEST_F(PressButtonTest, TimeOutReleasesEveryLiveButtonAndNoneOnceDestroyed)
{
    Button held;
    // Never touched, to show that the time-out reaches buttons that are not being held as well.
    Button idle;
    held.run(QStringLiteral("down; tick 2"));
    app::EventBus::publish(app::OverTimeEvent{});
    // Two ticks gave two presses, then the event gave one release. The log is read straight after
    // publish(), so the event has to be delivered before that call returns.
    EXPECT_EQ(held.log, QStringLiteral("PPR"));
    EXPECT_EQ(idle.log, QStringLiteral("R"));

    // A destroyed button has left the bus.
    auto gone = std::make_unique<Button>();
    // Has to stay empty through two things: the destruction, because an idle button does not
    // release when it goes, and the time-out after it. The second R in the idle button's log
    // proves that this time-out really was delivered.
    QString goneLog;
    QObject::connect(gone->state.get(), &CustomPressImageBtnState::release, [&] { goneLog += QLatin1Char('R'); });
    gone->run(QStringLiteral("destroy"));
    app::EventBus::publish(app::OverTimeEvent{});
    EXPECT_EQ(goneLog, QString());
    EXPECT_EQ(idle.log, QStringLiteral("RR"));
}

TEST_F(PressButtonTest, AssetPathsAreAppResources)
{
    // Built without a timer argument, unlike the buttons above, since no touch is involved here. A
    // relative path gets the qrc:/ prefix, while a path that already has a scheme is kept as it
    // is.
    CustomPressImageBtnState state;
    state.setAsset(QStringLiteral("assets/svg/direc_forward.svg"));
    EXPECT_EQ(state.source(), QUrl(QStringLiteral("qrc:/assets/svg/direc_forward.svg")));
    state.setAsset(QStringLiteral("file:///tmp/a.svg"));
    EXPECT_EQ(state.source(), QUrl(QStringLiteral("file:///tmp/a.svg")));
}

// Random touch sequences: no press() between a release and the next touch down, and every touch
// down is followed by a release by the time the button is gone.
TEST_F(PressButtonTest, RandomSequencesKeepTheInvariants)
{
    // "destroy" is left out on purpose: a later touch step would dereference the null state. The
    // test runs it once, after the sequence. The moves cover inside, within the margin (175 90),
    // past the right limit and past the top.
    static const char *const steps[] = {"down",       "up",          "cancel",      "tick 1",      "tick 7",
                                        "move 80 40", "move 175 90", "move 176 40", "move 80 -11", "overtime",
                                        "inactive",   "paused",      "resumed",     "unfocus",     "focus"};
    // The fixed seed makes a run repeatable, so a failing script comes up again at the same place.
    QRandomGenerator random(20261216);
    for (int sequence = 0; sequence < 300; ++sequence) {
        Button button;
        QStringList script;
        bool armed = false;       // between a touch down and the release that ends it
        bool releaseOwed = false; // a touch down not yet followed by a release
        QString failure;
        // From 1 to 40 steps, as bounded(40) yields 0 to 39.
        const int length = 1 + int(random.bounded(40));
        // Stopping at the first failure makes the offending step the last one in the printed
        // script.
        for (int i = 0; i < length && failure.isEmpty(); ++i) {
            const QString step = QString::fromLatin1(steps[random.bounded(int(std::size(steps)))]);
            script.append(step);
            // The log only grows, so cutting it at its former length gives what this one step
            // emitted.
            const qsizetype before = button.log.size();
            button.run(step);
            const QString emitted = button.log.mid(before);
            // Set before the emitted letters are read, so that a release sent by the same step can
            // clear both flags again. Two touches in a row leave a single release owed, because
            // the flag does not count.
            if (step == QLatin1String("down")) {
                armed = true;
                releaseOwed = true;
            }
            // Taken in order, since a single "tick 7" may emit several letters: P then R passes,
            // but R then P fails because R has already disarmed the button.
            for (const QChar c : emitted) {
                if (c == QLatin1Char('P') && !armed)
                    failure = QStringLiteral("a press after the release");
                if (c == QLatin1Char('R'))
                    armed = releaseOwed = false;
            }
        }
        // Destroying a pressed button is its last chance to release, so what the destructor emits
        // settles the debt too. The log belongs to Button and outlives the state.
        const qsizetype before = button.log.size();
        button.run(QStringLiteral("destroy"));
        if (button.log.mid(before).contains(QLatin1Char('R')))
            releaseOwed = false;
        if (releaseOwed)
            failure = QStringLiteral("a touch down never released");
        // Done before the assertion and for each sequence, so that the next button starts in a
        // resumed app even if this one ended on "paused".
        Lifecycle::instance().setState(AppLifecycleState::Resumed);
        // Fatal, so the run ends at the first bad sequence and prints its script and log.
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString()
                                       << " in: " << script.join(QStringLiteral("; ")).toStdString() << " -> "
                                       << button.log.toStdString();
    }
}

TEST(CustomSwitchTest, TapsAndFlings)
{
    struct Case
    {
        const char *name;
        bool value;
        std::optional<qreal> fling; // none: a tap
        // The argument expected from changed(), or none if the signal must not be sent.
        std::optional<bool> asked;
        bool shownAfter;
    };
    // A tap flips the shown copy and asks for the new value. A fling asks only if its direction
    // differs from the current value, and it leaves the copy alone: +800 while off asks for on,
    // yet the switch still shows off. A speed of 0 has no direction and asks for nothing.
    const Case cases[] = {
        {"tap while off: asks for on and shows it before the panel answers", false, {}, true, true},
        {"tap while on", true, {}, false, false},
        {"fling right while off: asks, does not move", false, 800.0, true, false},
        {"fling left while off", false, -800.0, {}, false},
        {"fling left while on", true, -800.0, false, true},
        {"fling right while on", true, 800.0, {}, true},
        {"a drag ending at rest", false, 0.0, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CustomSwitchState state;
        state.setValue(c.value);
        QSignalSpy asked(&state, &CustomSwitchState::changed);
        // Tests whether a speed is given, not whether it is non-zero, so the 0.0 row still goes
        // through dragEnd().
        if (c.fling)
            state.dragEnd(*c.fling);
        else
            state.tap();
        // Fatal, because reading the first signal below needs one to be there.
        ASSERT_EQ(asked.count(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(asked.at(0).at(0).toBool(), *c.asked);
        }
        EXPECT_EQ(state.shown(), c.shownAfter);
        // The thumb rests at 25 when on and at 1 when off. Like the colour, it follows the shown
        // copy and not the panel's value, which differ after a tap.
        EXPECT_EQ(state.thumbX(), c.shownAfter ? 25 : 1);
        EXPECT_EQ(state.fill(), QColor::fromRgba(c.shownAfter ? 0xff0855f2 : 0xff859bc7));
    }
}

TEST(CustomSwitchTest, CopyFollowsThePanelsValueAndARefusalSnapsBack)
{
    CustomSwitchState state;
    EXPECT_FALSE(state.shown());
    state.setValue(true);
    EXPECT_TRUE(state.shown());

    // The panel refuses later: it sets its unchanged value again when it re-renders.
    state.tap();
    EXPECT_FALSE(state.shown());
    // The value was true all along, so this call changes nothing for the panel. It must still
    // overwrite the copy that the tap flipped; a setter that returned early on an equal value
    // would leave the switch showing off.
    state.setValue(true);
    EXPECT_TRUE(state.shown());

    // The panel refuses at once, inside its changed() handler.
    QObject::connect(&state, &CustomSwitchState::changed, &state, [&](bool) { state.setValue(state.value()); });
    state.tap();
    EXPECT_TRUE(state.shown());
}

TEST(HighlightButtonTest, TapAndCancel)
{
    HighlightButtonState state;
    // Empty until tapped() arrives, so it tells "no tap" apart from "tapped while no longer
    // pressed".
    std::optional<bool> pressedWhenTapped;
    QObject::connect(&state, &HighlightButtonState::tapped, [&] { pressedWhenTapped = state.pressed(); });
    state.tapDown();
    EXPECT_TRUE(state.pressed());
    EXPECT_EQ(state.fill(), QColor::fromRgba(0xff0855f2));
    state.tapCancel();
    EXPECT_FALSE(state.pressed());
    EXPECT_EQ(state.fill().alpha(), 0);
    // A cancel clears the highlight without sending tapped().
    EXPECT_FALSE(pressedWhenTapped.has_value());

    state.tapDown();
    state.tapUp();
    ASSERT_TRUE(pressedWhenTapped.has_value());
    // tapUp() has to clear the pressed flag before it emits, so a handler already sees the button
    // released.
    EXPECT_FALSE(*pressedWhenTapped);
}

TEST(SmoothDelayDisplayTest, EndsAtTheValueInItsColour)
{
    struct Case
    {
        int delay;
        const char *text;
        QRgb color;
    };
    // Red starts above 500, so 500 and 501 stand on either side of the limit. The negative value
    // is shown as it is, in the normal colour.
    const Case cases[] = {
        {500, "500 ms", 0xff333131}, {501, "501 ms", 0xfff44336}, {-1, "-1 ms", 0xff333131}, {0, "0 ms", 0xff333131}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delay);
        SmoothDelayDisplayState state;
        EXPECT_EQ(state.text(), QStringLiteral("0 ms"));
        state.updateDelay(c.delay);
        EXPECT_EQ(state.animation()->duration(), 150);
        // Moves the animation to its end by hand, so the test needs neither an event loop nor real
        // time.
        state.animation()->setCurrentTime(150);
        EXPECT_EQ(state.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(state.color(), QColor::fromRgba(c.color));
    }
}

TEST(SmoothDelayDisplayTest, CountsLinearlyAndASecondCallStartsFromTheValueShown)
{
    SmoothDelayDisplayState state;
    QList<int> shown;
    // Records changes of the displayed whole number. The list checked below shows that starting
    // the second count at 51 sends no signal of its own.
    QObject::connect(&state, &SmoothDelayDisplayState::shownDelayChanged, [&] { shown.append(state.shownDelay()); });
    state.updateDelay(100);
    state.animation()->setCurrentTime(75);
    // Half of the 150 ms gives half of 100.
    EXPECT_EQ(state.shownDelay(), 50);
    state.animation()->setCurrentTime(76);
    EXPECT_EQ(state.shownDelay(), 51); // 50.67, to the nearest millisecond

    // Called in mid-animation. The new count starts from the rounded 51 on display, not from the
    // exact 50.67: that would give 175.33 half-way, shown as 175 and not 176.
    state.updateDelay(300);
    EXPECT_EQ(state.shownDelay(), 51);
    state.animation()->setCurrentTime(75);
    EXPECT_EQ(state.shownDelay(), 176); // half-way from 51 to 300: 175.5
    state.animation()->setCurrentTime(150);
    EXPECT_EQ(state.shownDelay(), 300);
    EXPECT_EQ(shown, (QList<int>{50, 51, 176, 300}));

    // Downwards, and through the red threshold.
    state.updateDelay(-1);
    state.animation()->setCurrentTime(150);
    EXPECT_EQ(state.text(), QStringLiteral("-1 ms"));
}

TEST(SmoothDelayDisplayTest, KeyReachesTheStateOnlyWhileItLives)
{
    SmoothDelayDisplayKey key;
    // With no state attached the call reports false and the value is dropped; the fresh state
    // below still has to be given its 120.
    EXPECT_FALSE(key.updateDelay(120));
    auto state = std::make_unique<SmoothDelayDisplayState>();
    key.attach(state.get());
    EXPECT_EQ(key.currentState(), state.get());
    EXPECT_TRUE(key.updateDelay(120));
    state->animation()->setCurrentTime(150);
    EXPECT_EQ(state->shownDelay(), 120);
    // The key outlives the state here. It has to notice the destruction by itself, as nothing
    // detaches it, or the next two calls would use a dangling pointer.
    state.reset();
    EXPECT_EQ(key.currentState(), nullptr);
    EXPECT_FALSE(key.updateDelay(130));
}

TEST(CountdownTextTest, CountsDownThenFinishesOnceAndNeverWhenDestroyedEarlier)
{
    auto timer = std::make_shared<FakePeriodicTimer::Handle>();
    CountdownTextState state(std::make_unique<FakePeriodicTimer>(timer));
    QSignalSpy finished(&state, &CountdownTextState::finished);
    // The period is set without a start call, so constructing the state is enough to begin the
    // count.
    EXPECT_EQ(timer->period, std::chrono::seconds(1));
    EXPECT_EQ(state.remaining(), 10);
    EXPECT_EQ(state.richText(),
              QStringLiteral("系统发现手机遥控长期无任何操作，<font color=\"#f44336\"><b>10秒后</b></font>"
                             "手机遥控自动退出。"));
    timer->fire(9);
    EXPECT_EQ(state.remaining(), 1);
    // Reaching 0 is not the end yet: the sentence shows 0 for one more second, and finished()
    // comes with the eleventh tick.
    timer->fire(1); // 10 s
    EXPECT_EQ(state.remaining(), 0);
    EXPECT_TRUE(state.richText().contains(QStringLiteral("<b>0秒后</b>")));
    EXPECT_EQ(finished.count(), 0);
    timer->fire(1); // 11 s
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(timer->active);
    // Further ticks neither finish a second time nor take the count below 0.
    timer->fire(5);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(state.remaining(), 0);

    // Closed at 5 s.
    auto early = std::make_shared<FakePeriodicTimer::Handle>();
    auto closing = std::make_unique<CountdownTextState>(std::make_unique<FakePeriodicTimer>(early));
    int finishedEarly = 0;
    QObject::connect(closing.get(), &CountdownTextState::finished, [&] { ++finishedEarly; });
    early->fire(5);
    EXPECT_EQ(closing->remaining(), 5);
    closing.reset();
    // Five ticks before and ten now make 15, past the eleventh that would have finished. The
    // handle is still held here, so firing it after the state is gone is valid.
    early->fire(10);
    EXPECT_FALSE(early->active);
    EXPECT_EQ(finishedEarly, 0);
}
