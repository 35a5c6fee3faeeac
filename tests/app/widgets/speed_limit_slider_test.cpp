/*
 * Checks the slider's state object directly, with no QML: geometry for several screen widths,
 * colours by position, and selection by dragging and tapping. Sizes scale with the screen width
 * held by the shared MediaData, which the fixture sets before a test and restores after it. Steps
 * and initial index are given first, then setUp applies them. Drags and taps both end in the
 * selected signal, recorded by a spy, so the tests compare the sequence of reports as well as the
 * final index.
 */
#include "widgets/speed_limit_slider.h"

#include "toolkit/media_data.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

using app::SpeedLimitSliderState;

namespace {

/// The panel's slider, steps 1, 3, 5, 7 starting at index 1, on a screen of `width` points.
class SpeedLimitSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the next line overwrites it, so that TearDown can put it back for other
        // tests in the process.
        m_savedSize = toolkit::MediaData::instance().size();
        setScreenWidth(375);
        slider.setItems({1, 3, 5, 7});
        slider.setInitialIndex(1);
        slider.setUp();
    }
    void TearDown() override { toolkit::MediaData::instance().setSize(m_savedSize); }

    static void setScreenWidth(qreal width) { toolkit::MediaData::instance().setSize({width, 812}); }

    [[nodiscard]] QList<int> reportedIndexes() const
    {
        QList<int> indexes;
        for (const QList<QVariant> &args : reports)
            indexes << args.at(0).toInt();
        return indexes;
    }

    SpeedLimitSliderState slider;
    // Declared after the slider because members are built in that order and the spy connects to
    // it. It listens before setUp runs, so a report made there would be recorded too.
    QSignalSpy reports{&slider, &SpeedLimitSliderState::selected};
    QSizeF m_savedSize;
};

} // namespace

TEST_F(SpeedLimitSliderTest, LaysTheStepsOutAcrossTheTrackForTheScreenWidth)
{
    struct Case
    {
        qreal screenWidth;
        qreal stepWidth;
    };
    // S = (w − 42u − 35u·4) / 3 + 35u with u = w / 375.
    for (const Case c : {Case{375, 193.0 / 3 + 35}, Case{390, (193.0 / 3 + 35) * 390 / 375},
                         Case{320, (193.0 / 3 + 35) * 320 / 375}}) {
        SCOPED_TRACE(c.screenWidth);
        // The width changes after setUp, so the geometry must follow the screen without a second
        // setUp.
        setScreenWidth(c.screenWidth);
        const qreal u = c.screenWidth / 375;
        // At 375, u is 1 and the step is (375 - 42 - 140) / 3 + 35 = 99.33; at 390 it is 1.04
        // times that, 103.31.
        EXPECT_NEAR(slider.stepWidth(), c.stepWidth, 1e-9);
        EXPECT_NEAR(slider.trackWidth(), c.screenWidth - 30 * u, 1e-9);
        // 6u in from both ends of the track.
        EXPECT_NEAR(slider.buttonX(0), 6 * u, 1e-9);
        // At 375: 6 + 3 * 99.33 = 304, plus the button's 35 and a gap of 6, gives the track's 345.
        EXPECT_NEAR(slider.buttonX(3) + slider.buttonSize() + slider.endGap(), slider.trackWidth(), 1e-9);
        // The bar reaches just past the selected button.
        EXPECT_NEAR(slider.barWidth(), slider.stepWidth() + 43 * u, 1e-9);
        // At 375 the bar ends at 142.33 and button 1 at 6 + 99.33 + 35 = 140.33, so it reaches 2
        // further.
        EXPECT_GT(slider.barWidth(), slider.buttonX(1) + slider.buttonSize());
    }
}

TEST_F(SpeedLimitSliderTest, ColoursEachButtonByItsPlaceAgainstTheSelection)
{
    EXPECT_EQ(slider.selectedIndex(), 1);
    struct Case
    {
        int index;
        QRgb button, text;
    };
    // Three looks are covered: before the selection (0), the selection itself (1) and after it (2
    // and 3).
    for (const Case c : {Case{0, 0xFF0855F2, 0xFF7EA7FC}, Case{1, 0xFF0687FF, 0xFFFFFFFF},
                         Case{2, 0xFFBDCDE7, 0xFF103684}, Case{3, 0xFFBDCDE7, 0xFF103684}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SpeedLimitSliderState::buttonColor(c.index, slider.selectedIndex()), QColor::fromRgba(c.button));
        EXPECT_EQ(SpeedLimitSliderState::textColor(c.index, slider.selectedIndex()), QColor::fromRgba(c.text));
    }
}

TEST_F(SpeedLimitSliderTest, DragFollowsTheFingerByWholeStepsAndReportsEachChangeOnce)
{
    const qreal s = slider.stepWidth();
    struct Case
    {
        const char *name;
        qreal startX;
        QList<qreal> moves; // offsets from the start, in step widths
        QList<int> reported;
        int finalIndex;
    };
    // The cases continue from one another, starting at indexes 1, 2, 2, 3 and 1. Offsets count
    // from the drag's start and are rounded to whole steps: 0.6 from index 1 is 1.6, so 2, while
    // -0.45 from index 2 is 1.55, still 2. In the fourth case -2.6 gives 0.4, so 0; -9 stays at 0;
    // and -1.6 gives 1.4, so 1. Overshooting therefore does not move the origin.
    const Case cases[] = {
        {"1.4 steps right", 150, {0.3, 0.6, 1.0, 1.4}, {2}, 2},
        {"back by less than half a step", 150, {-0.2, -0.45}, {}, 2},
        {"past the right end", 20, {1, 5, 20}, {3}, 3},
        {"past the left end, then back", 300, {-1, -2.6, -9, -1.6}, {2, 0, 1}, 1},
        {"no movement", 100, {0}, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        slider.horizontalDragStart(c.startX);
        for (const qreal move : c.moves)
            slider.horizontalDragUpdate(c.startX + move * s);
        EXPECT_EQ(reportedIndexes(), c.reported);
        EXPECT_EQ(slider.selectedIndex(), c.finalIndex);
    }
}

TEST_F(SpeedLimitSliderTest, TapSelectsAnotherStepAndIgnoresTheSelectedOne)
{
    QSignalSpy bar(&slider, &SpeedLimitSliderState::barWidthChanged);
    slider.tapItem(1);
    slider.tapItem(7); // no such step
    slider.tapItem(-1);
    EXPECT_EQ(reports.size(), 0);
    EXPECT_EQ(bar.size(), 0);
    slider.tapItem(3);
    slider.tapItem(3);
    slider.tapItem(0);
    EXPECT_EQ(reportedIndexes(), QList<int>({3, 0}));
    EXPECT_EQ(bar.size(), 2);
    // At index 0 no step is added, so the fixed 43 remains.
    EXPECT_NEAR(slider.barWidth(), 43, 1e-9);
}

TEST_F(SpeedLimitSliderTest, TakesTheInitialIndexOnlyAtFirstShow)
{
    slider.setInitialIndex(3);
    slider.setUp();
    // The second setUp is ignored: the index stays where the fixture's first one put it.
    EXPECT_EQ(slider.selectedIndex(), 1);
    EXPECT_EQ(reports.size(), 0);

    // An index outside the steps starts at the nearest end.
    SpeedLimitSliderState other;
    other.setItems({1, 3, 5, 7});
    other.setInitialIndex(9);
    other.setUp();
    EXPECT_EQ(other.selectedIndex(), 3);
}

TEST_F(SpeedLimitSliderTest, WithFewerThanTwoStepsThereIsNothingToChoose)
{
    for (const QList<int> &items : {QList<int>{5}, QList<int>{}}) {
        SCOPED_TRACE(items.size());
        SpeedLimitSliderState single;
        QSignalSpy singleReports(&single, &SpeedLimitSliderState::selected);
        single.setItems(items);
        single.setInitialIndex(1);
        single.setUp();
        EXPECT_EQ(single.selectedIndex(), 0);
        // The step formula divides by the number of steps less one, which is 0 for a single step,
        // so this case needs its own answer.
        EXPECT_EQ(single.stepWidth(), 0);
        single.tapItem(0);
        single.horizontalDragStart(10);
        single.horizontalDragUpdate(300);
        single.horizontalDragUpdate(-300);
        EXPECT_EQ(singleReports.size(), 0);
        EXPECT_EQ(single.selectedIndex(), 0);
        EXPECT_TRUE(std::isfinite(single.barWidth()));
    }
}
