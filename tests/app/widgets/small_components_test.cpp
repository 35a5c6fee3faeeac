// The small shared components' cores: the spring curve, the press-feedback sequence stepped
// through its animation, the grapheme split of the blinking text, the timeline row's geometry and
// the marker bubble's outline, drawing and width factor (the upright screen's in either orientation).
#include "widgets/blinking_text.h"
#include "widgets/curve_spring.h"
#include "widgets/custom_time_line_item.h"
#include "widgets/map_image_util.h"
#include "widgets/pain_bubble_painter.h"
#include "widgets/scale_tap.h"

#include "toolkit/media_data.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using app::BlinkingTextLayout;
using app::CurveSpring;
using app::CustomTimeLineItemLayout;
using app::PainBubblePainter;
using app::ScaleTapState;

TEST(CurveSpring, SpringConstantsFollowFromMassStiffnessAndDamping)
{
    EXPECT_NEAR(CurveSpring::damping(), 11.713240371477058, 1e-12);
    EXPECT_NEAR(CurveSpring::decayRate(), 5.856620, 1e-6);
    EXPECT_NEAR(CurveSpring::dampedFrequency(), 5.974948, 1e-6);
    // x(t) = 1 − e^(−5.856620 t)(cos 5.974948 t + 0.980196 sin 5.974948 t)
    for (const double t : {0.1, 0.37, 0.8}) {
        const double expected =
            1 - std::exp(-5.856620 * t) * (std::cos(5.974948 * t) + 0.980196 * std::sin(5.974948 * t));
        EXPECT_NEAR(CurveSpring::position(t), expected, 1e-6) << t;
    }
}

TEST(CurveSpring, StartsAtZeroEndsExactlyAtOneAndOvershootsOnTheWay)
{
    EXPECT_EQ(CurveSpring::transform(0.0), 0.0);
    EXPECT_EQ(CurveSpring::transform(1.0), 1.0);
    EXPECT_NEAR(CurveSpring::transform(0.4), 1.0066, 1e-4);

    double peak = 0;
    double peakAt = 0;
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        if (CurveSpring::transform(t) > peak) {
            peak = CurveSpring::transform(t);
            peakAt = t;
        }
    }
    EXPECT_NEAR(peak, 1.046, 0.002);
    EXPECT_NEAR(peakAt, 0.5, 0.05);

    // The easing curve the animations use is this function.
    const QEasingCurve &curve = CurveSpring::defaultScaleCurve();
    EXPECT_EQ(curve.type(), QEasingCurve::Custom);
    for (const double t : {0.0, 0.25, 0.4, 0.526, 1.0})
        EXPECT_DOUBLE_EQ(curve.valueForProgress(t), CurveSpring::transform(t)) << t;
}

namespace {

/// Runs the step now animating to its end by stepping its time (no event loop turns).
void finishStep(ScaleTapState &state)
{
    QVariantAnimation *animation = state.animation();
    ASSERT_EQ(animation->state(), QAbstractAnimation::Running);
    animation->setCurrentTime(animation->duration());
}

} // namespace

TEST(ScaleTapState, ATapShrinksThenSwellsThenSettles)
{
    ScaleTapState state;
    EXPECT_EQ(state.scale(), 1.0);

    state.press();
    EXPECT_EQ(state.animation()->duration(), 120);
    // On the spring curve: it overshoots the target half-way, then settles on it.
    for (const int ms : {12, 60, 96}) {
        state.animation()->setCurrentTime(ms);
        EXPECT_NEAR(state.scale(), 1.0 - 0.15 * CurveSpring::transform(ms / 120.0), 1e-9) << ms;
    }
    EXPECT_LT(state.scale(), 0.85);
    finishStep(state);
    EXPECT_DOUBLE_EQ(state.scale(), 0.85);

    state.tap();
    EXPECT_EQ(state.animation()->duration(), 200);
    EXPECT_DOUBLE_EQ(state.animation()->startValue().toReal(), 0.85);
    finishStep(state);
    // The swell ran to its end: the settle step follows from 1.08.
    EXPECT_EQ(state.animation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(state.animation()->duration(), 300);
    EXPECT_DOUBLE_EQ(state.animation()->startValue().toReal(), 1.08);
    state.animation()->setCurrentTime(30);
    EXPECT_NEAR(state.scale(), 1.08 - 0.08 * CurveSpring::transform(0.1), 1e-9);
    finishStep(state);
    EXPECT_DOUBLE_EQ(state.scale(), 1.0);
    EXPECT_EQ(state.animation()->state(), QAbstractAnimation::Stopped);
}

TEST(ScaleTapState, ATouchDuringTheSwellShrinksFromTheValueReachedAndDropsTheSettle)
{
    ScaleTapState state;
    state.press();
    finishStep(state);
    state.tap();
    state.animation()->setCurrentTime(100);
    const qreal reached = state.scale();
    EXPECT_GT(reached, 1.0);

    state.press();
    EXPECT_DOUBLE_EQ(state.animation()->startValue().toReal(), reached);
    EXPECT_DOUBLE_EQ(state.animation()->endValue().toReal(), 0.85);
    state.animation()->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(state.scale(), reached);
    finishStep(state);
    EXPECT_DOUBLE_EQ(state.scale(), 0.85);
    // The stopped swell's settle step never runs.
    EXPECT_EQ(state.animation()->state(), QAbstractAnimation::Stopped);
}

TEST(ScaleTapState, CancelReturnsToRestFromWhereverItIs)
{
    ScaleTapState state;
    state.press();
    state.animation()->setCurrentTime(50);
    const qreal reached = state.scale();
    state.cancel();
    EXPECT_EQ(state.animation()->duration(), 120);
    EXPECT_DOUBLE_EQ(state.animation()->startValue().toReal(), reached);
    finishStep(state);
    EXPECT_DOUBLE_EQ(state.scale(), 1.0);
    EXPECT_EQ(state.animation()->state(), QAbstractAnimation::Stopped);
}

TEST(BlinkingTextLayout, SplitsIntoUserPerceivedCharacters)
{
    const struct
    {
        QString text;
        QStringList pieces;
    } cases[] = {
        {QStringLiteral("开机中"), {QStringLiteral("开"), QStringLiteral("机"), QStringLiteral("中")}},
        {QString(), {}},
        // A woman technologist: woman, zero-width joiner, laptop; one glyph.
        {QStringLiteral("A\U0001F469\u200D\U0001F4BBB"),
         {QStringLiteral("A"), QStringLiteral("\U0001F469\u200D\U0001F4BB"), QStringLiteral("B")}},
        // A flag: two regional indicators, each a surrogate pair.
        {QStringLiteral("\U0001F1E8\U0001F1F3中"), {QStringLiteral("\U0001F1E8\U0001F1F3"), QStringLiteral("中")}},
        // A letter with a combining accent.
        {QStringLiteral("e\u0301x"), {QStringLiteral("e\u0301"), QStringLiteral("x")}},
    };
    for (const auto &c : cases) {
        const QStringList pieces = BlinkingTextLayout::characters(c.text);
        EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
        EXPECT_EQ(pieces.join(QString()), c.text);
    }
}

TEST(BlinkingTextLayout, LineBoxIsTheTwelvePointFontWithItsLeadingWhateverTheSize)
{
    QFont small;
    small.setPixelSize(12);
    QFont large = small;
    large.setPixelSize(20);
    const QFontMetricsF metrics(small);
    EXPECT_NEAR(BlinkingTextLayout::strutHeight(small), metrics.ascent() + metrics.descent() + 1.2, 1e-9);
    EXPECT_EQ(BlinkingTextLayout::strutHeight(large), BlinkingTextLayout::strutHeight(small));
}

TEST(CustomTimeLineItemLayout, RowTakesItsTallestPartAndTheLineFillsBelowTheDot)
{
    const struct
    {
        qreal leading, card, row;
    } cases[] = {
        {0, 0, 30},   // the leading box's least height
        {40, 58, 58}, // the card is tallest
        {72, 20, 72}, // the times are tallest
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CustomTimeLineItemLayout::rowHeight(c.leading, c.card), c.row) << c.leading << " " << c.card;
        // Dot box: 5 + 10 + 5.
        EXPECT_EQ(CustomTimeLineItemLayout::lineHeight(c.row, false), c.row - 20);
        EXPECT_EQ(CustomTimeLineItemLayout::lineHeight(c.row, true), 0);
    }
}

TEST(PainBubblePainter, OutlineSpansTheBodyWithThePointerBelowIt)
{
    // A label 40 units wide: a picture of (40k + 52k) × 57k; at p = 3 the body is W × H device
    // pixels, shifted by p.
    for (const qreal k : {1.0, 414.0 / 375.0}) {
        SCOPED_TRACE(k);
        constexpr qreal p = 3;
        const QSizeF logical(92 * k, 57 * k);
        const qreal w = (logical.width() - 2) * p;
        const qreal h = (logical.height() - 12) * p;
        const QPainterPath path = PainBubblePainter::bubblePath(QSizeF(w, h), p, k);
        const QRectF bounds = path.boundingRect();
        EXPECT_NEAR(bounds.left(), 3, 1e-9);
        EXPECT_NEAR(bounds.right(), (92 * k - 1) * 3, 1e-9);
        EXPECT_NEAR(bounds.top(), 3, 1e-9);
        // The pointer's tip: 30k device pixels below the box's bottom edge, at the middle.
        const qreal boxBottom = h + p;
        EXPECT_NEAR(bounds.bottom(), boxBottom + 30 * k, 1e-9);
        EXPECT_TRUE(path.contains(QPointF(p + w / 2, boxBottom + 30 * k - 2)));
        EXPECT_FALSE(path.contains(QPointF(p + w / 2 - 12 * k, boxBottom + 30 * k - 2)));
        // Curved corners: the very corner of the box is outside, the middle of each edge inside.
        EXPECT_FALSE(path.contains(QPointF(p + 1, p + 1)));
        EXPECT_TRUE(path.contains(QPointF(p + 1, p + h / 2)));
        EXPECT_TRUE(path.contains(QPointF(p + w / 2, p + 1)));
    }
}

TEST(PainBubblePainter, TakesTheScreensWidthFactorWhenMade)
{
    const QSizeF saved = toolkit::MediaData::instance().size();
    toolkit::MediaData::instance().setSize({414, 896});
    EXPECT_DOUBLE_EQ(PainBubblePainter().k, 414.0 / 375.0);
    toolkit::MediaData::instance().setSize(saved);
}

TEST(PainBubblePainter, TakesTheUprightWidthAlsoWhileTheWindowLiesOnItsSide)
{
    // A drive page turns the window on its side while the page below it goes on drawing its
    // markers: they are made for that page, which is shown upright again.
    const QSizeF saved = toolkit::MediaData::instance().size();
    const app::CustomMarkerViewModel labelled{Qt::red, QStringLiteral("站"), QStringLiteral("望京花园东门"),
                                              std::nullopt, std::nullopt};
    const QSizeF phones[] = {{320, 568}, {375, 812}, {414, 896}};
    for (const QSizeF upright : phones) {
        SCOPED_TRACE(upright.width());
        toolkit::MediaData::instance().setSize(upright);
        const QSizeF bubble = app::MapImageUtil::bubbleSize(labelled);
        for (const QSizeF screen : {upright, upright.transposed()}) {
            toolkit::MediaData::instance().setSize(screen);
            EXPECT_DOUBLE_EQ(PainBubblePainter::screenFactor(), upright.width() / 375.0) << screen.width();
            EXPECT_DOUBLE_EQ(PainBubblePainter().k, upright.width() / 375.0) << screen.width();
            EXPECT_EQ(app::MapImageUtil::bubbleSize(labelled), bubble) << screen.width();
        }
    }
    toolkit::MediaData::instance().setSize(saved);
}

namespace {

/// A bubble as the marker-image utility paints it: logical size × p in device pixels.
QImage renderBubble(const PainBubblePainter &bubble, QSizeF logical, qreal p)
{
    QImage image(QSize(int(std::ceil(logical.width() * p)), int(std::ceil(logical.height() * p))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    bubble.paint(painter, logical, p);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(PainBubblePainter, DrawsTheRimOutsideTheBodyTheFillInsideAndTheBadge)
{
    PainBubblePainter bubble;
    bubble.k = 1;
    bubble.fillColor = QColor(0xff, 0xff, 0xff);
    bubble.borderColor = QColor(0xff, 0x00, 0x00);
    bubble.badgeColor = QColor(0x08, 0x55, 0xf2);
    constexpr qreal p = 3;
    const QSizeF logical(92, 57);
    const QImage image = renderBubble(bubble, logical, p);
    const qreal h = (57 - 12) * p;

    // Just outside the body's left edge: the rim, red and partly transparent.
    const QColor rim = image.pixelColor(1, int(p + h / 2));
    EXPECT_EQ(rim.red(), 255);
    EXPECT_EQ(rim.green(), 0);
    EXPECT_GT(rim.alpha(), 20);
    EXPECT_LT(rim.alpha(), 255);
    // Further out (the picture's corner, beyond the curved corner): nearly nothing.
    EXPECT_LT(image.pixelColor(0, 0).alpha(), 20);
    // Inside the body, away from the badge: the fill, opaque.
    EXPECT_EQ(image.pixelColor(int(p + 80 * p), int(p + 10)), QColor(0xff, 0xff, 0xff));
    // The badge's centre: (6k·p + b/2, H/2) with b = 30k·p.
    const qreal b = 30 * p;
    EXPECT_EQ(image.pixelColor(int(6 * p + b / 2), int(h / 2)), QColor(0x08, 0x55, 0xf2));
    // The pointer's tip region is rim-coloured beyond the body and the fill inside.
    EXPECT_EQ(image.pixelColor(int(p + (92 - 2) * p / 2), int(p + h + 10)), QColor(0xff, 0xff, 0xff));
}

TEST(PainBubblePainter, LabelStartsAfterTheBadgeAndIsCentredOnTheBody)
{
    PainBubblePainter bubble;
    bubble.k = 1;
    bubble.borderColor = Qt::transparent;
    bubble.badgeColor = QColor(0x08, 0x55, 0xf2);
    bubble.badgeText = QStringLiteral("站");
    bubble.label = QStringLiteral("HHHH");
    constexpr qreal p = 3;
    const QImage image = renderBubble(bubble, QSizeF(120, 57), p);
    const qreal h = (57 - 12) * p;

    // The label's dark pixels: from 120k on (b + 10k·p), centred on the body's height.
    int left = image.width();
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255 && c.red() < 0x80 && c.green() < 0x80 && c.blue() < 0x80) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "no label drawn";
    EXPECT_GE(left, 120);
    EXPECT_LE(left, 120 + 8);
    EXPECT_NEAR((top + bottom) / 2.0, h / 2, 12);
}

namespace {

/// What a rendered bubble shows, found by colour: the badge's disc (pixels of exactly its colour),
/// the character's white pixels and the label's dark ones.
struct BubbleInk
{
    QRect badge;
    QList<QPoint> character;
    QRect label;
};

BubbleInk inkOf(const QImage &image, const QColor &badgeColor)
{
    BubbleInk ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() != 255)
                continue;
            if (c == badgeColor)
                ink.badge |= QRect(x, y, 1, 1);
            else if (c.red() >= 0xf0 && c.green() >= 0xf0 && c.blue() >= 0xf0)
                ink.character.append(QPoint(x, y));
            else if (c.red() < 0x80 && c.green() < 0x80 && c.blue() < 0x80)
                ink.label |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

TEST(PainBubblePainter, DrawsTheCharacterInsideItsBadgeAndTheLabelRightOfItAtEveryPixelRatio)
{
    const QColor orange(0xff, 0x8a, 0x1f);
    for (const qreal k : {1.0, 414.0 / 375.0}) {
        for (const qreal p : {1.0, 2.0, 3.0}) {
            SCOPED_TRACE(testing::Message() << "k " << k << ", pixel ratio " << p);
            PainBubblePainter bubble;
            bubble.k = k;
            // A light fill that is neither the character's white nor the label's grey.
            bubble.fillColor = QColor(0xe0, 0xe8, 0xf0);
            bubble.borderColor = Qt::transparent;
            bubble.badgeColor = orange;
            bubble.badgeText = QStringLiteral("发");
            bubble.label = QStringLiteral("良渚站");
            // The size the marker-image utility gives it: the label's width + 52k by 57k.
            QFont labelFont;
            labelFont.setPixelSize(int(std::lround(16 * k)));
            const QSizeF logical(QFontMetricsF(labelFont).horizontalAdvance(bubble.label) + 52 * k, 57 * k);
            const QImage image = renderBubble(bubble, logical, p);
            QDir renders(qEnvironmentVariable("BOOTVANE_BIN_DIR", QDir::tempPath()));
            renders.mkpath(QStringLiteral("renders/small_components"));
            image.save(renders.filePath(
                QStringLiteral("renders/small_components/bubble-k%1-p%2.png").arg(k, 0, 'f', 2).arg(int(p))));

            const BubbleInk ink = inkOf(image, orange);
            const qreal b = 30 * k * p;
            ASSERT_FALSE(ink.badge.isEmpty()) << "no badge drawn";
            EXPECT_NEAR(ink.badge.width(), b, 2);
            EXPECT_NEAR(ink.badge.height(), b, 2);
            ASSERT_GE(ink.character.size(), 10 * p * p) << "no character drawn";
            ASSERT_FALSE(ink.label.isEmpty()) << "no label drawn";

            // Every white pixel of the character lies on the badge's disc...
            const QPointF centre = QRectF(ink.badge).center();
            const qreal radius = b / 2;
            QRect characterBox;
            int outside = 0;
            for (const QPoint &pixel : ink.character) {
                characterBox |= QRect(pixel, QSize(1, 1));
                if (QLineF(centre, QPointF(pixel) + QPointF(0.5, 0.5)).length() > radius)
                    ++outside;
            }
            EXPECT_EQ(outside, 0) << "of " << ink.character.size() << " pixels of the character";
            // ...and the character is centred on it.
            EXPECT_NEAR(QRectF(characterBox).center().x(), centre.x(), b / 10);
            EXPECT_NEAR(QRectF(characterBox).center().y(), centre.y(), b / 10);
            // The label starts right of the badge and ends inside the body.
            EXPECT_GT(ink.label.left(), ink.badge.right());
            EXPECT_LT(ink.label.right(), (logical.width() - 1) * p);
        }
    }
}
