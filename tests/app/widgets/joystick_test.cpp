#include "widgets/joystick.h"
#include "widgets/joystick_painters.h"

#include "toolkit/media_data.h"
#include "vibration_stand_in.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using app::GridPainter;
using app::JoystickState;
using app::WaterWavePainter;

namespace {

// A 375-point screen: one design unit is one point, so the knob margin is 30 and, with a square
// of 300, the knob's travel R is 150 − 30 = 120.
constexpr qreal kSize = 300;
constexpr qreal kCentre = kSize / 2;
constexpr qreal kTravel = 120;

// The four arguments of one reported() signal. x grows to the right and y forward (up the screen),
// both as fractions of the travel; angle is a fraction of 65°, not degrees or radians.
struct Report
{
    qreal x, y, distance, angle;
};

class JoystickStateTest : public ::testing::Test
{
protected:
    // MediaData is one instance for the whole process, so the size found here is kept and put back
    // in TearDown(); otherwise the 375-point screen would leak into other tests.
    void SetUp() override
    {
        m_savedSize = toolkit::MediaData::instance().size();
        toolkit::MediaData::instance().setSize({375, 812});
        state.setSize(kSize);
    }
    void TearDown() override { toolkit::MediaData::instance().setSize(m_savedSize); }

    /// The finger at `offset` from the centre (screen coordinates: y grows downward).
    void moveBy(QPointF offset) { state.updatePosition(QPointF(kCentre, kCentre) + offset); }

    [[nodiscard]] Report lastReport() const
    {
        const QList<QVariant> args = reports.last();
        return {args.at(0).toReal(), args.at(1).toReal(), args.at(2).toReal(), args.at(3).toReal()};
    }

    JoystickState state;
    QSignalSpy reports{&state, &JoystickState::reported};
    QSizeF m_savedSize;
};

void expectReport(const Report &actual, const Report &expected)
{
    // Covers expected values written to four decimals, such as 0.7071 for 1/√2.
    constexpr double kTolerance = 1e-4;
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.distance, expected.distance, kTolerance);
    EXPECT_NEAR(actual.angle, expected.angle, kTolerance);
}

} // namespace

TEST_F(JoystickStateTest, ReportsPositionsClampedToTheKnobTravel)
{
    EXPECT_EQ(state.knobMargin(), 30);
    struct Case
    {
        const char *name;
        QPointF finger; // from the centre, screen coordinates
        Report expected;
        QPointF knob;
    };
    // Beyond the rim the knob keeps the finger's direction at length 120, so on a diagonal each
    // component is 120/√2 ≈ 84.85.
    const qreal diag = kTravel / std::sqrt(2.0);
    // Worked row: the finger at (60, -30) gives x = 60/120 = 0.5, y = 30/120 = 0.25, distance
    // √(0.25 + 0.0625) ≈ 0.559 and 63.43° from the vertical, hence 63.43/65. Larger angles are
    // limited to ±1. Backward positions are measured from the downward vertical, so both
    // right-hand diagonals give 45/65 ≈ 0.6923.
    const Case cases[] = {
        {"right beyond the rim", {200, 0}, {1, 0, 1, 1}, {kTravel, 0}},
        {"45° up-right beyond the rim", {200, -200}, {0.7071, 0.7071, 1, 0.6923}, {diag, -diag}},
        {"45° down-right beyond the rim", {200, 200}, {0.7071, -0.7071, 1, 0.6923}, {diag, diag}},
        {"top-left corner of the square", {-kCentre, -kCentre}, {-0.7071, 0.7071, 1, -0.6923}, {-diag, -diag}},
        {"straight back to the rim", {0, kTravel}, {0, -1, 1, 0}, {0, kTravel}},
        {"inside, up-right", {60, -30}, {0.5, 0.25, 0.5590, 63.4349 / 65}, {60, -30}},
        {"inside, far left of the vertical", {-96, -12}, {-0.8, 0.1, 0.8062, -1}, {-96, -12}},
    };
    state.startPosition();
    EXPECT_EQ(reports.size(), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = reports.size();
        moveBy(c.finger);
        // Fatal, since without a new report lastReport() would read the previous row's, or the
        // last entry of an empty list.
        ASSERT_EQ(reports.size(), before + 1);
        expectReport(lastReport(), c.expected);
        EXPECT_NEAR(state.knobOffset().x(), c.knob.x(), 1e-9);
        EXPECT_NEAR(state.knobOffset().y(), c.knob.y(), 1e-9);
        EXPECT_NEAR(state.distance(), c.expected.distance, 1e-4);
        // Sideways motion raises the wave only half as much: at (-96, -12) the level is max(0.1,
        // 0.8 / 2) = 0.4.
        EXPECT_NEAR(state.waveLevel(), std::max(std::abs(c.expected.y), std::abs(c.expected.x) / 2), 1e-4);
        // The pointer follows x alone, up to 65° each way, so x = 0.5 turns it by 32.5°; it
        // differs from the reported angle.
        EXPECT_NEAR(state.pointerAngle(), c.expected.x * 65 * M_PI / 180, 1e-4);
    }
}

TEST_F(JoystickStateTest, IgnoresMovesBeforeTheFirstDragAndReportsTheCentreOnLiftOrCancel)
{
    moveBy({50, -50});
    EXPECT_EQ(reports.size(), 0);
    EXPECT_FALSE(state.active());

    for (const char *ending : {"lift", "cancel"}) {
        SCOPED_TRACE(ending);
        reports.clear();
        state.startPosition();
        EXPECT_EQ(reports.size(), 0); // a drag start alone reports nothing
        moveBy({50, -50});
        ASSERT_EQ(reports.size(), 1);
        if (QByteArray(ending) == "lift")
            state.endPosition();
        else
            state.cancelPosition();
        ASSERT_EQ(reports.size(), 2);
        expectReport(lastReport(), {0, 0, 0, 0});
        EXPECT_EQ(state.knobOffset(), QPointF());
        EXPECT_EQ(state.waveLevel(), 0);
        EXPECT_EQ(state.pointerAngle(), 0);
        EXPECT_EQ(state.mode(), JoystickState::Mode::Neutral);
        EXPECT_TRUE(state.active()); // stays active: the next move counts at once
    }
}

TEST_F(JoystickStateTest, ReportsBeforeTheViewHearsOfTheChange)
{
    QStringList order;
    // The report already sees the new state.
    QObject::connect(&state, &JoystickState::reported, [&](qreal x) {
        order << QStringLiteral("reported");
        EXPECT_EQ(state.x(), x);
    });
    QObject::connect(&state, &JoystickState::updated, [&] { order << QStringLiteral("updated"); });
    state.startPosition();
    moveBy({kTravel, 0});
    // Nothing but these two entries may appear, so startPosition() must emit neither signal.
    EXPECT_EQ(order, QStringList({"reported", "updated"}));
}

TEST_F(JoystickStateTest, ModeColourAndArrowFollowTheLastPosition)
{
    struct Case
    {
        const char *name;
        QPointF finger;
        JoystickState::Mode mode;
        JoystickState::Arrow arrow;
        QRgb colour;
    };
    using M = JoystickState::Mode;
    using A = JoystickState::Arrow;
    // Divided by 120, (-10.8, 10.8) is 0.09 on both axes and stays neutral. (36, 6) has y = -0.05
    // but x = 0.3, so it has left the band and counts as reverse. With y exactly 0 the mode is
    // neutral however large x is.
    const Case cases[] = {
        {"within 0.1 of the centre", {6, -6}, M::Neutral, A::None, JoystickState::kNeutralColor},
        {"just inside the band backwards", {-10.8, 10.8}, M::Neutral, A::None, JoystickState::kNeutralColor},
        {"on the horizontal axis, far out", {60, 0}, M::Neutral, A::None, JoystickState::kNeutralColor},
        {"forward, small x", {6, -24}, M::Forward, A::Up, JoystickState::kForwardColor},
        {"reverse, small y", {36, 6}, M::Reverse, A::Down, JoystickState::kReverseColor},
        {"forward to the left", {-100, -20}, M::Forward, A::Up, JoystickState::kForwardColor},
    };
    state.startPosition();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        moveBy(c.finger);
        EXPECT_EQ(state.mode(), c.mode);
        EXPECT_EQ(state.arrow(), c.arrow);
        EXPECT_EQ(state.modeColor(), QColor::fromRgba(c.colour));
        EXPECT_EQ(state.waveColor().rgb(), QColor::fromRgba(c.colour).rgb());
        EXPECT_LT(state.waveColor().alpha(), 255); // the wave is faint
        // forward() has no neutral value: it is also true on y = 0, where mode() says neutral.
        EXPECT_EQ(state.forward(), state.y() >= 0);
    }
}

TEST_F(JoystickStateTest, GivesOneHeavyImpactOnLeavingRestOnEveryCrossingAndOnRelease)
{
    struct Step
    {
        const char *name;
        std::function<void(JoystickState &)> act;
        int impacts; // with a vibrator
    };
    // offset is copied into the returned lambda, which runs long after to() has returned.
    const auto to = [](QPointF offset) {
        return [offset](JoystickState &j) { j.updatePosition(QPointF(kCentre, kCentre) + offset); };
    };
    // With a vibrator the steps add up to 7 impacts. The axis counts as a state of its own: going
    // from reverse to y = 0 taps once, and leaving it forward taps again.
    const std::vector<Step> steps = {
        {"drag start", &JoystickState::startPosition, 0},
        {"first move forward", to({10, -40}), 1},
        {"further forward", to({20, -80}), 0},
        {"forward to reverse", to({20, 60}), 1},
        {"further back", to({0, 90}), 0},
        {"onto the horizontal axis", to({50, 0}), 1},
        {"forward again", to({50, -10}), 1},
        {"release", &JoystickState::endPosition, 1},
        {"new drag", &JoystickState::startPosition, 0},
        {"first move back", to({0, 30}), 1},
        {"cancel", &JoystickState::cancelPosition, 1},
    };
    for (const bool hasVibrator : {true, false}) {
        SCOPED_TRACE(hasVibrator ? "with a vibrator" : "without a vibrator");
        VibrationStandIn device(hasVibrator);
        JoystickState joystick;
        joystick.setSize(kSize);
        joystick.setUp();
        // Until the device has answered, no taps.
        EXPECT_FALSE(joystick.vibratorPresent());
        joystick.startPosition();
        to({0, -50})(joystick);
        joystick.endPosition();
        EXPECT_EQ(device.heavyImpacts(), 0);
        // Fatal because the running total below assumes the answer has arrived by now. The drag
        // above has ended, so the steps begin from rest.
        ASSERT_EQ(joystick.vibratorPresent(), hasVibrator);

        int total = 0;
        for (const Step &step : steps) {
            SCOPED_TRACE(step.name);
            step.act(joystick);
            total += hasVibrator ? step.impacts : 0;
            EXPECT_EQ(device.heavyImpacts(), total);
        }
    }
}

TEST(JoystickStateSetUp, AMissingVibrationPluginMeansNoVibrator)
{
    toolkit::MethodChannel(QString::fromLatin1(plugins::vibration::kChannel),
                           toolkit::Binding::ensureInitialized().platformMessenger())
        .setMethodCallHandler({});
    JoystickState state;
    QSignalSpy changed(&state, &JoystickState::vibratorPresentChanged);
    state.setUp();
    // Gives an asynchronous reply time to arrive; a change that must not happen can't be waited
    // for by condition.
    QTest::qWait(50);
    EXPECT_FALSE(state.vibratorPresent());
    EXPECT_EQ(changed.size(), 0);
}

TEST(JoystickPainters, WaveRisesFromTheBottomWithItsLevelAndTravelsWithThePhase)
{
    constexpr qreal kSide = 200;
    // Scans downward from above the top edge, since a crest at level 1 lies 10 above y = 0, and
    // falls back to the bottom edge when the column holds no fill.
    const auto surfaceAt = [&](qreal level, qreal phase, qreal x) {
        const QPainterPath path = WaterWavePainter::wavePath(kSide, kSide, level, phase);
        // The highest point of the fill in the column at x.
        for (qreal y = -20; y <= kSide; y += 0.25) {
            if (path.contains(QPointF(x, y)))
                return y;
        }
        return kSide;
    };
    struct Case
    {
        qreal level, phase, x, surface;
    };
    // The rows fit y = 200·(1 − level) + 10·sin(2π(x/200 − phase)), cut off at the bottom edge:
    // level 0.5, phase 0.25 and x = 100 give 100 + 10·sin(π/2) = 110.
    const Case cases[] = {
        {0, 0, 150, kSide - 10},  // level 0: only the crest shows at the bottom
        {0, 0, 50, kSide},        // ... and the trough is below it
        {0.5, 0, 100, kSide / 2}, // a node sits on the level
        {0.5, 0, 150, kSide / 2 - 10},
        {0.5, 0.5, 150, kSide / 2 + 10},  // half a period on: crest and trough swap
        {0.5, 0.25, 100, kSide / 2 + 10}, // a quarter on: the trough has moved right to x = 100
        {1, 0, 100, 0},                   // level 1 reaches the top
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " phase " << c.phase << " x " << c.x);
        EXPECT_NEAR(surfaceAt(c.level, c.phase, c.x), c.surface, 0.6);
    }
}

TEST(JoystickPainters, PointerSitsOnTheTopEdgeAndTheSideSectorsShowTheLimits)
{
    constexpr int kSide = 240;
    GridPainter grid;
    grid.setSize(QSizeF(kSide, kSide));
    // Captures grid by reference, so each call paints its present angle; the transparent fill
    // leaves untouched pixels at alpha 0.
    const auto render = [&] {
        QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        grid.paint(&painter);
        return image;
    };
    const QRgb pointer = QColor::fromRgba(0xFF0855F2).rgb();
    // The pointer's body just inside the top edge, on the vertical axis.
    const QPoint pointerBody(kSide / 2, int(kSide / 2 * 0.1));
    QImage image = render();
    EXPECT_EQ(image.pixel(pointerBody) & 0xFFFFFF, pointer & 0xFFFFFF);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0); // nothing outside the disc

    // Swung by 65° clockwise, the pointer leaves the axis and sits to the right.
    grid.setPointerAngle(65 * M_PI / 180);
    image = render();
    EXPECT_NE(image.pixel(pointerBody) & 0xFFFFFF, pointer & 0xFFFFFF);
    // The same radius as pointerBody: 120 × 0.9 = 108, which at 65° lands on pixel (217, 74).
    const qreal r = kSide / 2 * (1 - 0.1);
    const QPoint swung(int(kSide / 2 + r * std::sin(65 * M_PI / 180)), int(kSide / 2 - r * std::cos(65 * M_PI / 180)));
    EXPECT_EQ(image.pixel(swung) & 0xFFFFFF, pointer & 0xFFFFFF);

    // The sectors tint the sides (within 25° of the horizontal) but not the top: two points
    // the same distance from the centre, off the grid lines and rings.
    const QPoint side(kSide / 2 + 85, kSide / 2 - 15);
    // Both points are about 86.3 from the centre; side lies 10° off the horizontal, inside its
    // sector, and top 10° off the vertical.
    const QPoint top(kSide / 2 + 15, kSide / 2 - 85);
    EXPECT_NE(image.pixel(side), image.pixel(top));
}
