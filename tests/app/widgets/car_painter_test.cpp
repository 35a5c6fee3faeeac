/*
 * Checks the car scene mostly as plain geometry: a painter is built from a motion and a background
 * phase, and the rectangles, lines and angles it derives from them are compared with worked
 * numbers. The coordinates are unscaled, so at scale 0.5 the 104 wide area counts as 208. Only the
 * last test paints pixels, to show the stacking order and that absent pictures are skipped.
 */
#include "widgets/car_painter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using app::CarPainter;

namespace {

constexpr QSizeF kArea(104, 54);

// The pictures are left null because the geometry does not depend on them: layouts, shadow, dashes
// and wheel angle come from the phases, and the background takes its picture size as an argument.
CarPainter painterAt(qreal motion, qreal background = 0)
{
    return CarPainter(motion, background, {}, {}, {}, CarPainter::kDefaultScale, CarPainter::kDefaultScale, {});
}

QImage picture(int w, int h, Qt::GlobalColor colour)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(colour);
    return img;
}

} // namespace

TEST(CarPainterTest, CarAndRoadFollowThePixelRatio)
{
    // The rows follow two straight lines in the ratio: carX is 124 - 27 * ratio and base is 52 -
    // 16 * ratio. For ratio 2 that gives 124 - 54 = 70 and 52 - 32 = 20. At rest the road, the
    // body's bottom and the axle share one height, 64 below base.
    const struct
    {
        qreal ratio;
        qreal carX;
        qreal base;
    } cases[] = {
        {3, 43, 4},
        {2, 70, 20},
        {1, 97, 36},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ratio);
        const CarPainter::Layout l = painterAt(0).layout(kArea, c.ratio);
        EXPECT_DOUBLE_EQ(l.carX, c.carX);
        EXPECT_DOUBLE_EQ(l.base, c.base);
        EXPECT_DOUBLE_EQ(l.roadY, 64 + c.base);
        EXPECT_DOUBLE_EQ(l.bodyBottom, 64 + c.base);
        EXPECT_DOUBLE_EQ(l.axle, 64 + c.base);
        EXPECT_EQ(CarPainter::bodyRect(l), QRectF(c.carX, c.base, 108, 64));
    }
}

TEST(CarPainterTest, BodyBobsAndShadowBreathesWithTheMotion)
{
    const qreal ratio = 3;
    const CarPainter::Layout rest = painterAt(0).layout(kArea, ratio);
    const QRectF restShadow = CarPainter::shadowRect(rest, ratio);
    EXPECT_DOUBLE_EQ(restShadow.top(), rest.axle + 7.5 - ratio);
    EXPECT_DOUBLE_EQ(restShadow.height(), 6.4);
    EXPECT_DOUBLE_EQ(restShadow.width(), 108);

    // The shifts fit one sine wave per loop: full swing at 0.25, the opposite at 0.75, back to
    // rest at 0.5. The shadow's swing of 5.4 is 5% of its resting width of 108. A sine of half a
    // turn is not exactly 0 in floating point, hence the tolerance of 1e-9.
    const struct
    {
        qreal motion;
        qreal bodyShift; // y grows downwards
        qreal shadowGrowth;
        qreal axleShift;
    } cases[] = {
        {0.25, 2.5, 5.4, 1},
        {0.75, -2.5, -5.4, -1},
        {0.5, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.motion);
        const CarPainter::Layout l = painterAt(c.motion).layout(kArea, ratio);
        EXPECT_NEAR(CarPainter::bodyRect(l).bottom() - CarPainter::bodyRect(rest).bottom(), c.bodyShift, 1e-9);
        EXPECT_NEAR(l.axle - rest.axle, c.axleShift, 1e-9);
        EXPECT_DOUBLE_EQ(l.roadY, rest.roadY);
        const QRectF shadow = CarPainter::shadowRect(l, ratio);
        EXPECT_NEAR(shadow.width() - restShadow.width(), c.shadowGrowth, 1e-9);
        // The shadow stays centred under the car while it widens and narrows.
        EXPECT_NEAR(shadow.center().x(), restShadow.center().x(), 1e-9);
    }
}

TEST(CarPainterTest, WheelsSitAboveTheAxleAndTurnOncePerLoop)
{
    const CarPainter::Layout l = painterAt(0.25).layout(kArea, 2);
    const auto wheels = CarPainter::wheelCentres(l);
    // The wheels sit at 22% and 75% of the 108 wide body: 23.76 and 81, counted from carX 70 at
    // ratio 2. Their height is taken from the shifted axle, so they move with it.
    EXPECT_EQ(wheels[0], QPointF(70 + 23.76, l.axle - 6));
    EXPECT_EQ(wheels[1], QPointF(70 + 81, l.axle - 6));
    EXPECT_DOUBLE_EQ(painterAt(0).wheelAngle(), 0);
    EXPECT_DOUBLE_EQ(painterAt(0.25).wheelAngle(), 90);
    EXPECT_DOUBLE_EQ(painterAt(0.5).wheelAngle(), 180);
}

TEST(CarPainterTest, BackgroundCopiesMeetWithoutASeamAndSlideOneWidthPerLoop)
{
    // A 1200 × 300 picture drawn 150 high is 600 wide.
    const QSizeF picture(1200, 300);
    const struct
    {
        qreal background;
        qreal left;
    } cases[] = {{0, 0}, {0.5, -300}, {0.999, -599.4}};
    // The left edge is -600 times the phase. At 0.999 the first copy ends at 0.6 and the second
    // runs from there to 600.6, so the 208 wide area stays covered just before the loop starts
    // over.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.background);
        const auto rects = painterAt(0, c.background).backgroundRects(kArea, picture);
        EXPECT_NEAR(rects[0].left(), c.left, 1e-9);
        EXPECT_DOUBLE_EQ(rects[0].width(), 600);
        EXPECT_DOUBLE_EQ(rects[0].top(), 54 - 150);
        EXPECT_DOUBLE_EQ(rects[0].bottom(), 54);
        EXPECT_DOUBLE_EQ(rects[1].left(), rects[0].right());
        EXPECT_DOUBLE_EQ(rects[1].width(), 600);
        EXPECT_EQ(rects[1].top(), rects[0].top());
        // Together they always cover the scaled width of the area.
        EXPECT_LE(rects[0].left(), 0);
        EXPECT_GE(rects[1].right(), 104 / CarPainter::kDefaultScale);
    }
}

TEST(CarPainterTest, RoadDashesSlideOnePeriodPerLoop)
{
    // 104 / 0.5 / 30 rounded up is 7: dashes 1 to 6.
    const auto still = painterAt(0).roadDashes(kArea, 68);
    ASSERT_EQ(still.size(), 6u);
    for (std::size_t i = 0; i < still.size(); ++i) {
        const qreal x = 30.0 * qreal(i + 1);
        EXPECT_EQ(still[i], QLineF(x, 68, x + 20, 68)) << i;
    }
    // Half a loop moves each dash by half the period of 30, so the first goes from 30 to 15 and
    // the last from 180 to 165. The length of 20 is kept.
    const auto moved = painterAt(0.5).roadDashes(kArea, 68);
    ASSERT_EQ(moved.size(), 6u);
    EXPECT_EQ(moved.front(), QLineF(15, 68, 35, 68));
    EXPECT_EQ(moved.back(), QLineF(165, 68, 185, 68));
}

TEST(CarPainterTest, DrawsOnlyThePicturesThatArePresent)
{
    // Without pictures only the road is drawn; with them the body covers the background.
    const qreal ratio = 3;
    const auto render = [&](const CarPainter &painter) {
        QImage canvas(104, 54, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        painter.paint(&p, kArea, ratio);
        // Painting must end before the image is returned, as the painter would otherwise still be
        // active on it while the result is handed over.
        p.end();
        return canvas;
    };
    const CarPainter::Layout l = painterAt(0).layout(kArea, ratio);
    // A point of the body's box above the road, in unscaled pixels.
    const QPoint inBody(int((l.carX + 50) * 0.5), int((l.bodyBottom - 40) * 0.5));

    const QImage bare = render(painterAt(0));
    EXPECT_EQ(qAlpha(bare.pixel(inBody)), 0);
    const QPoint aboveCar(2, 2);
    EXPECT_EQ(qAlpha(bare.pixel(aboveCar)), 0);
    const QImage full = render(CarPainter(0, 0, picture(216, 128, Qt::blue), picture(216, 26, Qt::black),
                                          picture(1200, 300, Qt::green), 0.5, 0.5, picture(60, 60, Qt::red)));
    EXPECT_EQ(full.pixelColor(inBody), QColor(Qt::blue));
    EXPECT_EQ(full.pixelColor(aboveCar), QColor(Qt::green));
}
