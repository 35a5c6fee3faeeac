/*
 * Checks sizes that scale with screen width / 375, up to a factor of 1.2 for getRealSize and 1 for
 * getScaleWithMaxSize. At 414 the factor is 1.104, so 10 becomes 11.04 or stays 10. The width is
 * latched at first use for the whole process, so each case needs a ScreenWidth to set the screen
 * and clear the latch.
 */
#include "utils/ui_util.h"

#include "toolkit/media_data.h"

#include <gtest/gtest.h>

using app::UIUtil;

namespace {

/// Puts the screen at `width` points and forgets the latched width.
class ScreenWidth
{
public:
    explicit ScreenWidth(double width)
        : m_saved(toolkit::MediaData::instance().size())
    {
        toolkit::MediaData::instance().setSize({width, 844});
        UIUtil::resetScreenWidthForTesting();
    }
    ~ScreenWidth()
    {
        toolkit::MediaData::instance().setSize(m_saved);
        // Cleared after the old size is back, so that the next use latches that size.
        UIUtil::resetScreenWidthForTesting();
    }

private:
    QSizeF m_saved;
};

} // namespace

TEST(UIUtil, ScalesByScreenWidthWithTheirCaps)
{
    struct Case
    {
        double width;
        double real;
        double capped;
    };
    const Case cases[] = {
        {375, 10, 10},
        {414, 11.04, 10},
        {600, 12, 10},         // getRealSize stops at 1.2
        {320, 8.5333, 8.5333}, // small screens shrink in proportion
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        ScreenWidth screen(c.width);
        EXPECT_NEAR(UIUtil::getRealSize(10), c.real, 1e-3);
        EXPECT_NEAR(UIUtil::getScaleWithMaxSize(10), c.capped, 1e-3);
    }
}

TEST(UIUtil, KeepsTheWidthOfItsFirstUseWhenTheScreenTurns)
{
    ScreenWidth screen(414);
    EXPECT_NEAR(UIUtil::getRealSize(10), 11.04, 1e-9);
    // Read again, 844 / 375 = 2.25 would hit the cap and give 12.
    toolkit::MediaData::instance().setSize({844, 414});
    EXPECT_NEAR(UIUtil::getRealSize(10), 11.04, 1e-9);
    EXPECT_DOUBLE_EQ(UIUtil::getScaleWithMaxSize(10), 10);
}
