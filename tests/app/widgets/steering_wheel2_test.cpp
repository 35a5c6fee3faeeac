// The steering wheel's maths and touch counting, as tables of touch points → angle and value.
#include "widgets/steering_wheel2.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <numbers>

using app::SteeringWheel2State;

namespace {

constexpr double kQuarter = std::numbers::pi / 2;
const QPointF kCentre(100, 100);

TEST(SteeringWheel2Test, DragStartSnapsToAQuarterTurnOnlyInTheLowerHalf)
{
    const struct
    {
        QPointF point;
        std::optional<double> angle;
    } cases[] = {
        {{40, 150}, -kQuarter},    // lower left
        {{160, 150}, kQuarter},    // lower right
        {{100, 150}, kQuarter},    // straight below: right by the rule "else"
        {{40, 100}, std::nullopt}, // the centre line is not below it
        {{160, 40}, std::nullopt}, // upper half: nothing until it moves
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(SteeringWheel2State::dragStartAngle(c.point, kCentre), c.angle);
    }
}

TEST(SteeringWheel2Test, DragUpdateFollowsTheFingerAboveAndHoldsBelow)
{
    const struct
    {
        QPointF point;
        double current, expected;
    } cases[] = {
        {{100, 0}, 0, 0},              // straight up
        {{200, 100}, 0, kQuarter},     // level right: a quarter turn by side
        {{0, 100}, 0, -kQuarter},      // level left
        {{200, 0}, 0, kQuarter / 2},   // up-right: 45°
        {{0, 0}, 0, -kQuarter / 2},    // up-left
        {{30, 180}, 0.3, kQuarter},    // below, turned right: holds right
        {{170, 180}, -0.3, -kQuarter}, // below, turned left: holds left whatever the side
        {{170, 180}, 0, kQuarter},     // below, straight: by side
        {{30, 180}, 0, -kQuarter},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y() << " at " << c.current);
        EXPECT_NEAR(SteeringWheel2State::dragUpdateAngle(c.point, kCentre, c.current), c.expected, 1e-9);
    }
}

TEST(SteeringWheel2Test, TouchesTurnReportAndStraighten)
{
    SteeringWheel2State wheel;
    wheel.setSize(200);
    QSignalSpy changed(&wheel, &SteeringWheel2State::changed);

    // From the centre line into the lower half: a full quarter turn by side, never more.
    wheel.touchDown({40, 100});
    EXPECT_EQ(changed.count(), 0);
    wheel.touchMoved({40, 160});
    ASSERT_FALSE(changed.isEmpty()) << "the turn was not reported";
    EXPECT_DOUBLE_EQ(changed.last().first().toDouble(), -1);
    wheel.touchMoved({100, 0});
    EXPECT_NEAR(changed.last().first().toDouble(), 0, 1e-9);
    wheel.touchMoved({200, 0});
    EXPECT_NEAR(changed.last().first().toDouble(), 0.5, 1e-9);

    // A second finger freezes the wheel where it is.
    wheel.touchDown({10, 10});
    EXPECT_EQ(wheel.pointers(), 2);
    const auto reported = changed.count();
    wheel.touchMoved({0, 0});
    EXPECT_EQ(changed.count(), reported);
    EXPECT_NEAR(wheel.angle(), kQuarter / 2, 1e-9);
    // One finger left: it turns again; the last one lifted straightens it.
    wheel.touchUp();
    wheel.touchMoved({0, 100});
    EXPECT_DOUBLE_EQ(changed.last().first().toDouble(), 1) << "held at the right quarter turn below";
    wheel.touchUp();
    EXPECT_EQ(wheel.pointers(), 0);
    EXPECT_EQ(wheel.angle(), 0);
    EXPECT_EQ(changed.last().first().toDouble(), 0);
}

TEST(SteeringWheel2Test, ACancelledTouchCountsAsLifted)
{
    SteeringWheel2State wheel;
    wheel.setSize(200);
    QSignalSpy changed(&wheel, &SteeringWheel2State::changed);
    wheel.touchDown({160, 150});
    EXPECT_DOUBLE_EQ(changed.last().first().toDouble(), 1);
    wheel.touchDown({20, 20});
    wheel.touchCancel();
    wheel.touchCancel();
    EXPECT_EQ(wheel.pointers(), 0);
    EXPECT_EQ(changed.last().first().toDouble(), 0) << "straightened, not left turned";
    wheel.touchCancel(); // nothing more to take away
    EXPECT_EQ(wheel.pointers(), 0);
    // The next touch turns it again (not frozen by a stale count).
    wheel.touchDown({40, 150});
    EXPECT_DOUBLE_EQ(changed.last().first().toDouble(), -1);
}

} // namespace
