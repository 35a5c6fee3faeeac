// Screen-size adapter and the text-scale cap.
#include "pagekit/max_scale_text_widget.h"
#include "pagekit/screen_adapter.h"
#include "toolkit/media_data.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>

using pagekit::ScreenAdapter;

namespace {

/// Restores the process's media data after each test.
class SizingTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        auto &media = toolkit::MediaData::instance();
        // The media data is shared by the whole process, so whatever a test leaves behind would
        // reach the next one.
        media.setSize(m_size);
        media.setTextScaleFactor(m_textScale);
        media.setBoldText(m_bold);
    }

private:
    // These initialisers run when the fixture is constructed, before the test body, so they hold
    // the values that TearDown() puts back.
    QSizeF m_size = toolkit::MediaData::instance().size();
    qreal m_textScale = toolkit::MediaData::instance().textScaleFactor();
    bool m_bold = toolkit::MediaData::instance().boldText();
};

TEST_F(SizingTest, WidthsAndTextScaleWithTheScreenWidth)
{
    auto &adapter = ScreenAdapter::instance();
    QSignalSpy sizeChanged(&adapter, &ScreenAdapter::sizeChanged);
    toolkit::MediaData::instance().setSize({390, 844});
    // 390 / 375 = 1.04, so 100 becomes 104.
    EXPECT_DOUBLE_EQ(adapter.w(100), 104.0);
    EXPECT_DOUBLE_EQ(adapter.sp(100), 104.0);
    EXPECT_DOUBLE_EQ(100 * adapter.scaleWidth(), 104.0);

    toolkit::MediaData::instance().setSize({375, 667});
    EXPECT_DOUBLE_EQ(adapter.w(100), 100.0) << "follows the media data";
    EXPECT_GE(sizeChanged.size(), 1);
}

TEST_F(SizingTest, RadiusTakesTheSmallerOfWidthAndSplitScreenHeightRatios)
{
    auto &adapter = ScreenAdapter::instance();
    toolkit::MediaData::instance().setSize({390, 640});
    // The height counts as at least 700: min(1.04, 700 / 690).
    EXPECT_DOUBLE_EQ(adapter.r(10), 10 * std::min(390.0 / 375, 700.0 / 690));
    // 700 / 690 is about 1.0145, below 1.04, so 10 becomes about 10.14. The raw height would give
    // 640 / 690, or about 9.28.
    EXPECT_NEAR(adapter.r(10), 10.14, 0.005);
    // A tall narrow screen: the width ratio wins.
    EXPECT_DOUBLE_EQ(ScreenAdapter::scaleRadiusFor({320, 900}), 320.0 / 375);
    // A wide short screen: the height ratio wins.
    EXPECT_DOUBLE_EQ(ScreenAdapter::scaleRadiusFor({600, 800}), 800.0 / 690);
}

struct CapCase
{
    qreal system;
    qreal expected;
};

// Deriving from SizingTest gives the parameterised cases the same restoring of media data.
class TextScaleCap : public SizingTest, public ::testing::WithParamInterface<CapCase>
{
};

TEST_P(TextScaleCap, CapsAtOneAndSwitchesBoldOff)
{
    auto &media = toolkit::MediaData::instance();
    // A width of 375 makes the width ratio 1, so scaleText() can be compared with the capped
    // factor directly.
    media.setSize({375, 690});
    media.setBoldText(true);
    pagekit::MaxScaleTextWidget widget;
    widget.setMaxScale(1.0);
    // Set after the widget exists, so the test also shows that the cap follows a later change of
    // the system factor.
    media.setTextScaleFactor(GetParam().system);

    EXPECT_DOUBLE_EQ(widget.textScaleFactor(), GetParam().expected);
    EXPECT_FALSE(widget.boldText());
    // Pages and overlays lay text out through the adapter, so the cap reaches both.
    EXPECT_DOUBLE_EQ(ScreenAdapter::instance().textScaleFactor(), GetParam().expected);
    EXPECT_DOUBLE_EQ(ScreenAdapter::instance().scaleText(), GetParam().expected);
}

// One factor above the cap, which is cut to 1.0, one below it, which passes unchanged, and one
// exactly at it.
INSTANTIATE_TEST_SUITE_P(SystemFactors, TextScaleCap,
                         ::testing::Values(CapCase{1.3, 1.0}, CapCase{0.8, 0.8}, CapCase{1.0, 1.0}));

TEST_F(SizingTest, WithoutTheCapTheSystemFactorApplies)
{
    toolkit::MediaData::instance().setTextScaleFactor(1.3);
    {
        // The inner scope ends the cap: the widget holds 1.3 down to 1.0 without a setMaxScale()
        // call, and its destruction brings 1.3 back.
        pagekit::MaxScaleTextWidget widget;
        EXPECT_DOUBLE_EQ(ScreenAdapter::instance().textScaleFactor(), 1.0);
    }
    EXPECT_DOUBLE_EQ(ScreenAdapter::instance().textScaleFactor(), 1.3);
}

} // namespace
