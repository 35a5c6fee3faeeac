// The joystick and the speed-step slider in a window, driven by pointer events through their
// QML; rendered to PNG for review by eye (under $BOOTVANE_BIN_DIR/renders/widgets).
#include "widgets/joystick.h"
#include "widgets/speed_limit_slider.h"

#include "support/qml_warning_collector.h"
#include "toolkit/media_data.h"
#include "vibration_stand_in.h"
#include "support/visual_tree.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::JoystickState;
using app::SpeedLimitSliderState;

namespace {

// The portrait panel's arrangement on a 375-point screen: the slider across the top, the
// joystick (screen width − 100) centred below it.
constexpr auto kScene = R"(
import QtQuick
import App

Item {
    width: 375
    height: 560

    Rectangle {
        anchors.fill: parent
        color: "#F4F6FA"
    }
    SpeedLimitSlider {
        objectName: "slider"
        x: 15
        y: 30
        items: [1, 3, 5, 7]
        initialIndex: 1
    }
    Joystick {
        objectName: "joystick"
        x: 50
        y: 180
        size: 275
    }
}
)";

// Must stay equal to the `size: 275` in kScene: the expected centres and the knob's travel below
// are worked out from it, not read from the item.
constexpr qreal kJoystickSize = 275;
// The furthest the knob's centre is expected to move from rest: 275 / 2 − 30 = 107.5 points. A
// pointer dragged further leaves the knob at this distance.
constexpr qreal kKnobTravel = kJoystickSize / 2 - 30;

// Loads kScene into a real window for each test and sends pointer events to that window, not to
// the state objects. Results are read back from three sides: the `changed` signals recorded by the
// spies, the C++ state behind each item, and the geometry of the items found by objectName.
class RemoteControlWidgetsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // MediaData is one instance for the whole process, so its size is kept for TearDown to put
        // back. The new size is set before the scene is created, so the items see a 375-point
        // screen from their first evaluation.
        m_savedSize = toolkit::MediaData::instance().size();
        toolkit::MediaData::instance().setSize({375, 560});
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The QML text comes from kScene. The URL only gives it a name for messages and a base for
        // relative lookups; no such file has to exist.
        component.setData(kScene, QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("remote_widgets.qml"))));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window.resize(375, 560);
        // Sets the visual parent only; `root` still owns the item.
        root->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        joystick = root->findChild<QQuickItem *>(QStringLiteral("joystick"));
        slider = root->findChild<QQuickItem *>(QStringLiteral("slider"));
        ASSERT_TRUE(joystick && slider);
        // The cast gives null if the property is missing or holds another type, which the
        // assertion below turns into a failure before a test body can use it.
        joy = joystick->property("joystickState").value<JoystickState *>();
        sliderState = slider->property("sliderState").value<SpeedLimitSliderState *>();
        ASSERT_TRUE(joy && sliderState);
        // The item is known here only as a QQuickItem, so the signal is looked up by its signature
        // at run time. The spies are made after loading, so anything emitted during creation is
        // not counted.
        joystickReports = std::make_unique<QSignalSpy>(joystick, SIGNAL(changed(double, double, double, double)));
        sliderReports = std::make_unique<QSignalSpy>(slider, SIGNAL(changed(int)));
    }

    void TearDown() override
    {
        // The items go before the screen size is restored, so no live binding reacts to that
        // change. The warnings are compared last, to include those raised while the scene is torn
        // down.
        root.reset();
        toolkit::MediaData::instance().setSize(m_savedSize);
        EXPECT_EQ(collector.warnings(), QStringList());
    }

    [[nodiscard]] QPoint joystickCentre() const
    {
        return joystick->mapToScene(QPointF(kJoystickSize / 2, kJoystickSize / 2)).toPoint();
    }

    /// Presses at `from` and moves in small steps to `to`, keeping the button down.
    void dragTo(QPoint from, QPoint to)
    {
        // Each point is computed from `from`, so rounding does not add up, and the last step lands
        // exactly on `to`. For 170 points the first move is to 14, the twelfth to 170. The caller
        // sends the release.
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i)
            QTest::mouseMove(&window, from + (to - from) * i / kSteps, 5);
    }

    // Needs at least one recorded report, so the tests assert a non-empty spy before the first
    // call.
    [[nodiscard]] QList<qreal> lastJoystickReport() const
    {
        QList<qreal> values;
        for (const QVariant &v : joystickReports->last())
            values << v.toReal();
        return values;
    }

    // In the coordinates of the knob's parent item, not of the scene, so it can't be compared with
    // joystickCentre().
    [[nodiscard]] QPointF knobCentre() const
    {
        const QQuickItem *knob = joystick->findChild<QQuickItem *>(QStringLiteral("knob"));
        return QPointF(knob->x() + knob->width() / 2, knob->y() + knob->height() / 2);
    }

    // A function returning a value can't use ASSERT_TRUE, so a missing step is recorded as a
    // failure and the null pointer is avoided by returning (0, 0).
    [[nodiscard]] QPoint stepCentre(int index) const
    {
        const QQuickItem *step = findItem(slider, QStringLiteral("step%1").arg(index));
        EXPECT_TRUE(step) << index;
        if (!step)
            return {};
        return step->mapToScene(QPointF(step->width() / 2, step->height() / 2)).toPoint();
    }

    // Covers the whole test so far: the spy is not cleared between gestures, so each expected list
    // repeats the earlier entries.
    [[nodiscard]] QList<int> sliderIndexes() const
    {
        QList<int> indexes;
        for (const QList<QVariant> &args : *sliderReports)
            indexes << args.at(0).toInt();
        return indexes;
    }

    // The wait lets the event loop run so that recent changes are drawn before the grab. The
    // picture is checked only for not being null; its content is not compared with anything.
    void shoot(const QString &name)
    {
        QTest::qWait(50);
        QDir dir(qEnvironmentVariable("BOOTVANE_BIN_DIR", QDir::tempPath()));
        dir.mkpath(QStringLiteral("renders/widgets"));
        const QImage image = window.grabWindow();
        EXPECT_FALSE(image.isNull());
        image.save(dir.filePath(QStringLiteral("renders/widgets/%1.png").arg(name)));
    }

    QmlWarningCollector collector;
    VibrationStandIn device{false};
    // Declared before `root`, so the items are destroyed before the engine even if TearDown has
    // not released them.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    // This pointer and the three below are not owned; they are set from the loaded scene and must
    // not be used once `root` is reset.
    QQuickItem *joystick = nullptr;
    QQuickItem *slider = nullptr;
    JoystickState *joy = nullptr;
    SpeedLimitSliderState *sliderState = nullptr;
    std::unique_ptr<QSignalSpy> joystickReports;
    std::unique_ptr<QSignalSpy> sliderReports;
    QSizeF m_savedSize;
};

} // namespace

TEST_F(RemoteControlWidgetsViewTest, JoystickFollowsADragAndCentresOnRelease)
{
    const QPointF rest = knobCentre();
    EXPECT_EQ(rest, QPointF(kJoystickSize / 2, kJoystickSize / 2));
    EXPECT_EQ(joystick->size(), QSizeF(kJoystickSize, kJoystickSize));
    shoot(QStringLiteral("joystick_neutral"));

    const QPoint centre = joystickCentre();
    dragTo(centre, centre + QPoint(170, 0)); // beyond the rim, inside the window
    ASSERT_GT(joystickReports->size(), 0);
    const QList<qreal> right = lastJoystickReport();
    // The square's centre lies between pixels: half a point off the axis at most.
    EXPECT_NEAR(right.at(0), 1, 1e-4);
    // The centre (187.5, 317.5) rounds to (188, 318), so the drag ends at an offset of (170.5,
    // 0.5). That direction is about 0.003 in y, hence the wider tolerance here.
    EXPECT_NEAR(right.at(1), 0, 0.01);
    EXPECT_NEAR(right.at(2), 1, 1e-9);
    EXPECT_NEAR(right.at(3), 1, 1e-9);
    EXPECT_NEAR(knobCentre().x(), rest.x() + kKnobTravel, 0.5);

    // An offset of length 100, within the 107.5 of travel. Scene y grows downwards, so moving up
    // by 80 must come out as a positive second value.
    QTest::mouseMove(&window, centre + QPoint(60, -80), 5);
    EXPECT_EQ(joy->mode(), JoystickState::Mode::Forward);
    EXPECT_GT(lastJoystickReport().at(1), 0.5);
    shoot(QStringLiteral("joystick_forward_right"));

    QTest::mouseMove(&window, centre + QPoint(-60, 80), 5);
    EXPECT_EQ(joy->mode(), JoystickState::Mode::Reverse);
    EXPECT_LT(lastJoystickReport().at(0), -0.4);
    shoot(QStringLiteral("joystick_reverse_left"));

    // The checks follow without a wait: the zero report and the knob's return must both happen
    // while the release is handled.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre + QPoint(-60, 80));
    EXPECT_EQ(lastJoystickReport(), QList<qreal>({0, 0, 0, 0}));
    EXPECT_EQ(knobCentre(), rest);
}

TEST_F(RemoteControlWidgetsViewTest, JoystickCentresWhenTheTouchIsCancelled)
{
    QPointingDevice *screen = QTest::createTouchDevice();
    const QPoint centre = joystickCentre();
    // The temporary sequence sends its event when it is destroyed at the end of the statement, so
    // each press or move is a separate event.
    QTest::touchEvent(&window, screen).press(0, centre, &window);
    for (int i = 1; i <= 10; ++i) {
        QTest::qWait(5); // touch moves are delivered with the frames
        QTest::touchEvent(&window, screen).move(0, centre + QPoint(4 * i, -9 * i), &window);
    }
    ASSERT_GT(joystickReports->size(), 0);
    EXPECT_GT(lastJoystickReport().at(1), 0.5);
    const qsizetype before = joystickReports->size();

    // The system takes the touch away (another gesture, the window losing it).
    QTouchEvent cancel(QEvent::TouchCancel, screen);
    QCoreApplication::sendEvent(&window, &cancel);
    // Exactly one more report: the cancel must neither go unreported nor be reported twice.
    ASSERT_EQ(joystickReports->size(), before + 1);
    EXPECT_EQ(lastJoystickReport(), QList<qreal>({0, 0, 0, 0}));
    EXPECT_EQ(knobCentre(), QPointF(kJoystickSize / 2, kJoystickSize / 2));
    EXPECT_EQ(joy->mode(), JoystickState::Mode::Neutral);
}

TEST_F(RemoteControlWidgetsViewTest, WaveRunsWhileTheJoystickIsShown)
{
    QObject *animation = joystick->findChild<QObject *>(QStringLiteral("waveAnimation"));
    QQuickItem *wave = joystick->findChild<QQuickItem *>(QStringLiteral("wave"));
    ASSERT_TRUE(animation && wave);
    EXPECT_TRUE(animation->property("running").toBool());
    const qreal phase = wave->property("phase").toReal();
    EXPECT_TRUE(waitUntil([&] { return wave->property("phase").toReal() != phase; }));

    joystick->setVisible(false);
    EXPECT_FALSE(animation->property("running").toBool());
    joystick->setVisible(true);
    EXPECT_TRUE(animation->property("running").toBool());
}

TEST_F(RemoteControlWidgetsViewTest, SliderTakesTapsAndDragsAndReportsEachChangeOnce)
{
    QQuickItem *bar = slider->findChild<QQuickItem *>(QStringLiteral("bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(sliderState->selectedIndex(), 1);
    EXPECT_EQ(slider->width(), 345);
    EXPECT_NEAR(bar->width(), sliderState->stepWidth() + 43, 1e-6);
    // `barWidth()` holds the target at once, while the bar item animates towards it; this waits
    // until the two agree.
    const auto settle = [&] { return waitUntil([&] { return qAbs(bar->width() - sliderState->barWidth()) < 1e-6; }); };
    shoot(QStringLiteral("slider_index_1"));

    // A drag of 1.4 steps from the selected button selects the next one.
    const qreal s = sliderState->stepWidth();
    const QPoint from = stepCentre(1);
    // 1.4 steps from index 1 is position 2.4, which must select 2. The release at the same point
    // must add no further report.
    dragTo(from, from + QPoint(qRound(1.4 * s), 0));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(qRound(1.4 * s), 0));
    EXPECT_EQ(sliderIndexes(), QList<int>({2}));
    EXPECT_LT(bar->width(), sliderState->barWidth()); // growing over 200 ms
    ASSERT_TRUE(settle());
    shoot(QStringLiteral("slider_index_2"));

    QTest::mouseClick(&window, Qt::LeftButton, {}, stepCentre(3));
    QTest::mouseClick(&window, Qt::LeftButton, {}, stepCentre(3)); // already selected
    EXPECT_EQ(sliderIndexes(), QList<int>({2, 3}));
    ASSERT_TRUE(settle());
    shoot(QStringLiteral("slider_index_3"));

    // From the last step to past the left end: each step on the way once, then it stops.
    const QPoint start = stepCentre(3);
    // x = 1 is left of the slider, which begins at 15, but still inside the window.
    dragTo(start, QPoint(1, start.y()));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(1, start.y()));
    EXPECT_EQ(sliderIndexes(), QList<int>({2, 3, 2, 1, 0}));
    EXPECT_EQ(sliderState->selectedIndex(), 0);
    ASSERT_TRUE(settle());
    shoot(QStringLiteral("slider_index_0"));
}
