/*
 * Checks the loading circle as a whole: what it paints before and after its pictures arrive, and
 * when its animation runs. The render helper paints the item straight onto an image, so the
 * drawing test needs no window, while the other test moves one item in and out of a window. The
 * fixture sets the pixel ratio on a shared object before each test and puts 1 back afterwards.
 */
#include "widgets/car_loading_new.h"

#include "toolkit/media_data.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include "wait_until.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::CarLoadingNew;

namespace {

QImage render(CarLoadingNew &item)
{
    QImage canvas(int(item.width()), int(item.height()), QImage::Format_ARGB32_Premultiplied);
    // Starting from full transparency makes alpha the sign of painting: a pixel the item did not
    // touch reads 0.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    item.paint(&painter);
    return canvas;
}

bool isClear(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

/// Pins the device pixel ratio that the car is laid out with.
class CarLoadingNewTest : public ::testing::Test
{
protected:
    void SetUp() override { toolkit::MediaData::instance().setDevicePixelRatio(3); }
    void TearDown() override { toolkit::MediaData::instance().setDevicePixelRatio(1); }
};

} // namespace

TEST_F(CarLoadingNewTest, ShowsNothingUntilAllPicturesAreInThenTheCircle)
{
    CarLoadingNew item;
    item.setSize(QSizeF(item.implicitWidth(), item.implicitHeight()));
    EXPECT_EQ(item.implicitWidth(), 104);
    EXPECT_EQ(item.implicitHeight(), 104);
    EXPECT_EQ(item.paintArea(), QRectF(0, 50, 104, 54));

    // Loading finishes on the event loop, never inside the constructor.
    EXPECT_FALSE(item.ready());
    EXPECT_TRUE(isClear(render(item)));

    // The spy is attached before the event loop runs, so the signal cannot be missed; wait() then
    // runs the loop for at most 2 s.
    QSignalSpy ready(&item, &CarLoadingNew::readyChanged);
    ASSERT_TRUE(ready.wait(2000));
    ASSERT_TRUE(item.ready()); // every picture is in the resources and decodes

    const QImage frame = render(item);
    EXPECT_FALSE(isClear(frame));
    // Clipped to the circle: the corners stay clear, the pale circle shows near its top.
    EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(103, 103)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(52, 3)), 0x33);
}

TEST_F(CarLoadingNewTest, RunsOnlyWhileVisibleInAWindow)
{
    QQuickWindow window;
    // The parent set below is only the visual one, so this pointer stays the owner throughout.
    auto item = std::make_unique<CarLoadingNew>();
    EXPECT_FALSE(item->running()); // not in a window yet

    item->setParentItem(window.contentItem());
    EXPECT_TRUE(item->running());
    EXPECT_TRUE(item->state().isRunning());
    const qreal start = item->state().motionValue();
    EXPECT_TRUE(waitUntil([&] { return item->state().motionValue() != start; }));

    item->setVisible(false);
    EXPECT_FALSE(item->running());
    EXPECT_FALSE(item->state().isRunning());
    const qreal paused = item->state().motionValue();
    // Events are processed for 50 ms here, so an animation that was still going would move the
    // value.
    QTest::qWait(50);
    EXPECT_EQ(item->state().motionValue(), paused);

    item->setVisible(true);
    EXPECT_TRUE(item->state().isRunning());

    item->setParentItem(nullptr);
    EXPECT_FALSE(item->running());
    EXPECT_FALSE(item->state().isRunning());
}
