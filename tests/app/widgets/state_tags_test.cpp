// The state tags' tables (working state, employment, vehicle state, lock, power, Bluetooth
// control), their QML form, and the numbered map markers decoded back from their PNG bytes.
#include "utils/ui_util.h"
#include "widgets/state_tags.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using app::TagStyle;
using app::UIUtil;
using app::UIUtilQml;
using app::VehicleStatus;

namespace {

// fromRgba keeps the alpha byte, whereas QColor's constructor from a QRgb ignores it and gives an
// opaque colour.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

// States 0 to 6 have their own rows. A number outside them and a missing state fall back to the
// same result: an empty text, grey 767777 and background E9F9E7. That background also belongs to
// states 1 and 6, so it cannot be used to recognise an unknown state.
TEST(StateTagTables, WorkingStateTextAndColours)
{
    struct Case
    {
        std::optional<qint64> state;
        const char *text;
        QRgb color;
        QRgb background;
    };
    const Case cases[] = {
        {0, "休息中", 0xFF98989A, 0xFFECEEF0}, {1, "工作中", 0xFF00B260, 0xFFE9F9E7},
        {2, "排队中", 0xFFFF2400, 0xFFFFEDE7}, {3, "等待中", 0xFFDE4825, 0xFFFEE8E4},
        {4, "配送中", 0xFF0855F2, 0xFFE4F2FA}, {5, "返程中", 0xFFFB7600, 0xFFFBF0E7},
        {6, "派单中", 0xFF00A2FF, 0xFFE9F9E7}, {7, "", 0xFF767777, 0xFFE9F9E7},
        {-1, "", 0xFF767777, 0xFFE9F9E7},      {std::nullopt, "", 0xFF767777, 0xFFE9F9E7},
    };
    for (const Case &c : cases) {
        // A missing state is traced as -99, because -1 is a case of its own.
        SCOPED_TRACE(c.state ? *c.state : -99);
        EXPECT_EQ(UIUtil::getWorkStateText(c.state), QString::fromUtf8(c.text));
        EXPECT_EQ(UIUtil::getDisplayTextColor(c.state), argb(c.color));
        EXPECT_EQ(UIUtil::getDisplayBgColor(c.state), argb(c.background));
    }
    // The counter shows only for a start time that is present and not 0.
    EXPECT_FALSE(UIUtil::showsWorkCounter(std::nullopt));
    EXPECT_FALSE(UIUtil::showsWorkCounter(0));
    EXPECT_TRUE(UIUtil::showsWorkCounter(1'797'386'400));
}

// This table is separate from the working-state one, though both take the same numbers: 1 reads
// "空闲中" here and "工作中" there, and 4 and 5 share their texts but not their colours. A new state
// therefore has to be considered in both.
TEST(StateTagTables, VehicleStateTagKnowsOnlyFreeDeliveringAndReturning)
{
    struct Case
    {
        std::optional<qint64> state;
        const char *text;
        QRgb color;
        QRgb background;
        const char *icon;
        int iconSize;
    };
    const Case shown[] = {
        {1, "空闲中", 0xFF01B556, 0xFFDAF8EE, "assets/svg/state_free.svg", 10},
        {4, "配送中", 0xFF1187DB, 0xFFE2F5FF, "assets/svg/state_delivering.svg", 12},
        {5, "返程中", 0xFFEE8031, 0xFFFFF4DA, "assets/svg/state_return.svg", 12},
    };
    for (const Case &c : shown) {
        SCOPED_TRACE(*c.state);
        const auto tag = UIUtil::getStatusTag(c.state);
        ASSERT_TRUE(tag);
        // The parentheses around the braced value are required: without them the preprocessor
        // would take its commas as separators between macro arguments.
        EXPECT_EQ(tag->tag, (TagStyle{QString::fromUtf8(c.text), argb(c.color), argb(c.background)}));
        EXPECT_EQ(tag->icon, QString::fromLatin1(c.icon));
        EXPECT_EQ(tag->iconSize, c.iconSize);
        // The icon is decoded from the resources and not just compared by name, so a path that
        // leads to no file or to an unreadable one fails here.
        EXPECT_FALSE(QImageReader(QStringLiteral(":/") + tag->icon).read().isNull()) << "the icon is bundled";
    }
    // Unlike the working-state table, which falls back to grey, this one returns no tag at all for
    // the remaining states, and the caller has to handle that.
    for (const std::optional<qint64> state :
         {std::optional<qint64>(0), std::optional<qint64>(2), std::optional<qint64>(3), std::optional<qint64>(6),
          std::optional<qint64>(7), std::optional<qint64>()}) {
        EXPECT_FALSE(UIUtil::getStatusTag(state)) << state.value_or(-99);
    }
}

// Each of these tags has two looks. The lock takes an optional value, and a missing one falls on
// the open side. For Bluetooth only the text differs; the two colours are the same whether the
// vehicle supports it or not.
TEST(StateTagTables, LockEmploymentAndBluetoothTags)
{
    const TagStyle closed{QStringLiteral("关"), argb(0xFF01B556), argb(0xFFECF8E8)};
    const TagStyle open{QStringLiteral("开"), argb(0xFFF13604), argb(0xFFFAE9E5)};
    EXPECT_EQ(UIUtil::getLockTag(true), closed);
    EXPECT_EQ(UIUtil::getLockTag(false), open);
    EXPECT_EQ(UIUtil::getLockTag(std::nullopt), open); // unknown never reads as closed

    EXPECT_EQ(UIUtil::getWorkType(true),
              (app::WorkTypeStyle{QStringLiteral("兼职"), argb(0xFFF3B33E), argb(0xFFEE7F31)}));
    EXPECT_EQ(UIUtil::getWorkType(false),
              (app::WorkTypeStyle{QStringLiteral("全职"), argb(0xFF56BCF9), argb(0xFF0855F2)}));

    EXPECT_EQ(UIUtil::getBleControlTag(true),
              (TagStyle{QStringLiteral("推荐使用"), argb(0xFF0057FB), argb(0xFFE0ECFF)}));
    EXPECT_EQ(UIUtil::getBleControlTag(false),
              (TagStyle{QStringLiteral("本车不支持"), argb(0xFF0057FB), argb(0xFFE0ECFF)}));
}

// At rest the action is the opposite of the state: a vehicle that is off offers "开机". While
// switching, both texts are the same and the tag blinks. The colours follow the state being
// reached, so starting up looks like started and shutting down like shut down.
TEST(StateTagTables, PowerTextsColoursAndBlinking)
{
    struct Case
    {
        VehicleStatus status;
        const char *state;
        const char *action;
        QRgb color;
        QRgb background;
        bool blinks;
    };
    const Case cases[] = {
        {VehicleStatus::Shutdown, "已关机", "开机", 0xFFF13603, 0xFFFEE8E4, false},
        {VehicleStatus::Startup, "已开机", "关机", 0xFF0057FB, 0xFFE0ECFF, false},
        {VehicleStatus::StartupInProgress, "开机中", "开机中", 0xFF0057FB, 0xFFE0ECFF, true},
        {VehicleStatus::ShutdownInProgress, "关机中", "关机中", 0xFFF13603, 0xFFFEE8E4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // The order inside the lists is part of the contract: the state's text comes before the
        // action's, and below, the text colour before the background.
        EXPECT_EQ(UIUtil::getTextsWithOpenStatus(c.status),
                  (QStringList{QString::fromUtf8(c.state), QString::fromUtf8(c.action)}));
        EXPECT_EQ(UIUtil::getColorsWithOpenStatus(c.status), (QList<QColor>{argb(c.color), argb(c.background)}));
        const app::PowerTagStyle tag = UIUtil::getPowerTag(c.status);
        // The combined tag must agree with the separate lists above, so a changed text or colour
        // is caught if it reaches just one of them.
        EXPECT_EQ(tag.tag, (TagStyle{QString::fromUtf8(c.state), argb(c.color), argb(c.background)}));
        EXPECT_EQ(tag.blinks, c.blinks);
    }
}

// QML hands over loosely typed values, so this layer decides what counts as a state before the
// tables are asked. A value it cannot take as a whole number is treated like a missing one.
TEST(StateTagTables, QmlFormReadsStatesAsTheModelsGiveThem)
{
    // Numbers arrive as int or double; null, undefined, fractions and text are "none".
    EXPECT_EQ(UIUtilQml::getWorkStateText(QVariant(4)), QStringLiteral("配送中"));
    EXPECT_EQ(UIUtilQml::getWorkStateText(QVariant(4.0)), QStringLiteral("配送中"));
    // Rounding or truncating 4.5 would give 4 or 5 and a real state's colour; the grey shows that
    // it was refused instead.
    EXPECT_EQ(UIUtilQml::getDisplayTextColor(QVariant(4.5)), argb(0xFF767777));
    EXPECT_EQ(UIUtilQml::getDisplayTextColor(QVariant::fromValue(nullptr)), argb(0xFF767777));
    // The text "4" is refused too, although QVariant could convert it to a number.
    EXPECT_EQ(UIUtilQml::getDisplayBgColor(QVariant(QStringLiteral("4"))), argb(0xFFE9F9E7));
    EXPECT_FALSE(UIUtilQml::showsWorkCounter(QVariant()));
    EXPECT_FALSE(UIUtilQml::showsWorkCounter(QVariant(0)));
    EXPECT_TRUE(UIUtilQml::showsWorkCounter(QVariant(qint64(1'797'386'400))));

    // The missing tag of the C++ form becomes an empty map here, which QML can test without a null
    // check.
    EXPECT_TRUE(UIUtilQml::getStatusTag(QVariant(2)).isEmpty());
    // The C++ table holds a path without a scheme; the QML form turns it into a qrc URL that an
    // image can load.
    EXPECT_EQ(UIUtilQml::getStatusTag(QVariant(1)).value(QStringLiteral("icon")).toUrl(),
              QUrl(QStringLiteral("qrc:/assets/svg/state_free.svg")));
    EXPECT_EQ(UIUtilQml::getLockTag(QVariant()).value(QStringLiteral("text")).toString(), QStringLiteral("开"));
    EXPECT_EQ(UIUtilQml::getLockTag(QVariant(true)).value(QStringLiteral("text")).toString(), QStringLiteral("关"));

    // Power: "openStatus" codes; an unknown code or none has no tag, texts or colours.
    EXPECT_EQ(UIUtilQml::getPowerTag(QVariant(11)).value(QStringLiteral("blink")), QVariant(true));
    EXPECT_EQ(UIUtilQml::getPowerTag(QVariant(1)).value(QStringLiteral("blink")), QVariant(false));
    // 2 and 5 are numbers without a power state. They give empty results, the same as no value,
    // and do not fall back to one of the four known looks.
    for (const QVariant &unknown : {QVariant(), QVariant(5), QVariant(2)}) {
        EXPECT_TRUE(UIUtilQml::getPowerTag(unknown).isEmpty());
        EXPECT_TRUE(UIUtilQml::getTextsWithOpenStatus(unknown).isEmpty());
        EXPECT_TRUE(UIUtilQml::getColorsWithOpenStatus(unknown).isEmpty());
    }
    // Code 12 is shutting down, so its last entry, the action, repeats the state's text.
    EXPECT_EQ(UIUtilQml::getTextsWithOpenStatus(QVariant(12)).last(), QStringLiteral("关机中"));
}

// --- markers -------------------------------------------------------------------------------------

namespace {

const QString kPlan = QStringLiteral("assets/images/plan_marker.png");
const QString kDelivery = QStringLiteral("assets/images/delivery_icon_bg.png");

/// The marker of `number`, decoded from its PNG bytes.
QImage marker(const QString &asset, QRgb color, int number, int size, qreal r)
{
    const QByteArray bytes = UIUtil::generate(asset, argb(color), number, size, r);
    // Failing here points to the encoding, or to an asset that was not found and gave no bytes,
    // before the pixel checks run on an empty image.
    EXPECT_TRUE(bytes.startsWith("\x89PNG"));
    return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
}

/// The marker's picture alone, drawn as the marker draws it.
QImage pictureAlone(const QString &asset, int size, qreal r)
{
    // The same rounding down as the marker's own canvas, so that the two images can be compared
    // pixel by pixel.
    const int side = int(std::floor(size * r));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, so without this the area around the pin would hold
    // leftover memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(QPointF(0, 0), UIUtil::getImage(asset, size, r));
    // The painter must be finished with the image before its pixels are converted and returned.
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

/// Where `withText` differs from `without`: the number's ink.
struct Ink
{
    QRect box;
    bool hasExactColor = false;
};

// Compares two images of equal size pixel by pixel and returns the box around the changed ones.
// The loop bounds come from the first image, so the second must be at least as large.
Ink inkOf(const QImage &withText, const QImage &without, QRgb color)
{
    Ink ink;
    for (int y = 0; y < withText.height(); ++y) {
        for (int x = 0; x < withText.width(); ++x) {
            const QRgb a = withText.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            const int diff = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                             + std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            // The four channel differences add up to at most 1020. A white pixel turned into
            // 00A040 gives 255 + 95 + 191 = 541 and counts, while faint smoothing at a glyph's
            // edge stays below 96 and is left out.
            if (diff > 96) {
                // Uniting with a null rectangle gives the other one, so the first changed pixel
                // starts the box and no special case is needed.
                ink.box |= QRect(x, y, 1, 1);
                // One pixel lying wholly inside a stroke is enough; those at the edges are blended
                // with the picture behind them.
                ink.hasExactColor |= a == color;
            }
        }
    }
    return ink;
}

} // namespace

TEST(NumberedMarker, IsASquareOfSizeTimesPixelRatio)
{
    struct Case
    {
        QString asset;
        int size;
        qreal r;
        int side;
    };
    // The fractional ratio is the case that tells rounding down from rounding to nearest: 30 *
    // 2.625 = 78.75 gives 78, not 79.
    const Case cases[] = {
        {kPlan, 30, 3, 90},
        {kPlan, 30, 2, 60},
        {kDelivery, 25, 3, 75},
        {kPlan, 30, 2.625, 78}, // truncated to whole pixels
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.r);
        const QImage image = marker(c.asset, 0xFFFFFFFF, 7, c.size, c.r);
        EXPECT_EQ(image.size(), QSize(c.side, c.side));
        EXPECT_TRUE(image.hasAlphaChannel());
        // The corners are outside the pin: transparent.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(c.side - 1, 0), QPoint(0, c.side - 1), QPoint(c.side - 1, c.side - 1)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
        // The pin itself is drawn.
        EXPECT_EQ(qAlpha(image.pixel(c.side / 2, c.side / 2)), 255);
    }
}

// The number is isolated by subtracting the bare picture from the marker, then its height and
// position are compared with what Qt's font metrics predict for the same font.
TEST(NumberedMarker, NumberInkHasTheColourAndA42PixelFontAtRatio3)
{
    constexpr QRgb green = 0xFF00A040;
    const QImage image = marker(kPlan, green, 7, 30, 3);
    const Ink ink = inkOf(image, pictureAlone(kPlan, 30, 3), green);
    ASSERT_FALSE(ink.box.isEmpty());
    EXPECT_TRUE(ink.hasExactColor) << "the glyph's inside is in the given colour";
    QFont font;
    font.setPixelSize(42);
    font.setWeight(QFont::DemiBold);
    // The rectangle is measured from the baseline, so its top is negative, and ascent plus top is
    // the empty space above the glyph.
    const QRectF glyph = QFontMetricsF(font).tightBoundingRect(QStringLiteral("7"));
    // Pixels at the glyph's edge may fall under inkOf's threshold, so the measured box can differ
    // a little from the metrics.
    EXPECT_NEAR(ink.box.height(), glyph.height(), 3);
    // The text's top sits (30/5 - 1) * 3 = 15 pixels down, plus the font's space above the glyph.
    EXPECT_NEAR(ink.box.top(), 15 + QFontMetricsF(font).ascent() + glyph.top(), 3);
}

TEST(NumberedMarker, OneAndTwoDigitNumbersSitOnTheMarkerAtEveryRatio)
{
    struct Case
    {
        int number;
        qreal r;
    };
    const Case cases[] = {{7, 2}, {7, 3}, {12, 2}, {12, 3}, {99, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at r=%2").arg(c.number).arg(c.r).toStdString());
        const QImage image = marker(kPlan, 0xFF00A040, c.number, 30, c.r);
        const Ink ink = inkOf(image, pictureAlone(kPlan, 30, c.r), 0xFF00A040);
        ASSERT_FALSE(ink.box.isEmpty());
        // With a width of 90 at ratio 3 the allowed shift is 5.4 pixels, and with 60 at ratio 2 it
        // is 3.6.
        const double centre = ink.box.left() + ink.box.width() / 2.0;
        // Within 6 % of the marker's width of its middle (a two-digit number placed without the
        // pixel ratio lands 8 % or more off at r = 2 and 12 % at r = 3).
        EXPECT_NEAR(centre, image.width() / 2.0, image.width() * 0.06);
        EXPECT_GE(ink.box.left(), 0);
        // QRect's right() is the last column inside the box. Ink in the image's final column would
        // suggest that the number runs on past the edge, so that column has to stay free.
        EXPECT_LT(ink.box.right(), image.width() - 1) << "the number is not cut off";
    }
}

TEST(NumberedMarker, GetImageKeepsTheAspectAndMissingAssetsGiveNothing)
{
    const QString asset = QStringLiteral("assets/public/inreview_placeholder.png");
    const QSize natural = QImageReader(QStringLiteral(":/") + asset).size();
    ASSERT_TRUE(natural.isValid());
    // With a square picture the height check below would pass even if the aspect were ignored.
    ASSERT_NE(natural.width(), natural.height());
    const QImage image = UIUtil::getImage(asset, 100, 2.5);
    // The size argument sets the width: 100 * 2.5 = 250. The height follows from the picture's own
    // proportions.
    EXPECT_EQ(image.width(), 250);
    EXPECT_NEAR(image.height(), 250.0 * natural.height() / natural.width(), 0.5);

    EXPECT_TRUE(UIUtil::getImage(QStringLiteral("assets/images/none.png"), 30, 2).isNull());
    // Without its picture a marker is not drawn as a bare number; the caller gets empty bytes.
    EXPECT_TRUE(UIUtil::generate(QStringLiteral("assets/images/none.png"), Qt::white, 1, 30, 2).isEmpty());
}
