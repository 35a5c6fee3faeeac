// What the statistics tab writes: the tiles of each section with the state they open and its
// board title, the counts in their short forms, and the on-time rate.
#include "modules/common/on_time_rate_text.h"
#include "modules/statistics/controllers/statistics_display.h"

#include "support/qstring_printer.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using app::OrderStatus;
using app::StatisticsDisplay;

// Checks the display rules behind the tab directly, with no server, controller or window involved.
// A fixed set of sections lists the tiles and the state each opens; the restriction then narrows
// it, and QML receives the same choice as variant lists. Counts and on-time rates become text plus
// a hint for their look, a font size or a low flag, so the two are checked together. Expected
// values are written out by hand, so a change of wording, order or colour has to be repeated here.
TEST(StatisticsDisplay, EveryTileOpensItsStateUnderItsGroupTitleInItsColours)
{
    constexpr QRgb blue = 0xFF0855F2, blueTile = 0xFFE9EFFA, red = 0xFFFF2400, redTile = 0xFFFFEDE7;
    constexpr QRgb green = 0xFF00B260, greenTile = 0xFFE9F9E7, orange = 0xFFFB7600, orangeTile = 0xFFFBF0E7;
    // Rows stand in display order, because the loop below pairs them with the shown tiles by
    // position.
    const struct
    {
        const char *section;
        const char *label;
        OrderStatus status;
        const char *boardTitle;
        QRgb countColor;
        QRgb tileColor;
    } tiles[] = {
        {"待处理订单", "仓内准备", OrderStatus::innerPrepare, "待处理订单", blue, blueTile},
        {"待处理订单", "台面订单", OrderStatus::pending, "待处理订单", blue, blueTile},
        {"待处理订单", "配送异常", OrderStatus::abnormal, "待处理订单", red, redTile},
        {"待处理订单", "定位异常", OrderStatus::addressAbnormal, "待处理订单", red, redTile},
        {"无人车订单", "待取货", OrderStatus::preLoad, "无人车订单", green, greenTile},
        {"无人车订单", "待装车", OrderStatus::loading, "无人车订单", green, greenTile},
        {"无人车订单", "已装车", OrderStatus::loaded, "无人车订单", green, greenTile},
        {"无人车订单", "在途中", OrderStatus::arriving, "无人车订单", green, greenTile},
        {"无人车订单", "待接力", OrderStatus::arrived, "无人车订单", orange, orangeTile},
        {"无人车订单", "接力中", OrderStatus::relaying, "无人车订单", orange, orangeTile},
        {"骑手订单", "待取货", OrderStatus::taking, "骑手订单", blue, blueTile},
        {"骑手订单", "配送中", OrderStatus::delivering, "骑手订单", blue, blueTile},
        {"第三方订单", "待接单", OrderStatus::third_pending, "第三方订单", blue, blueTile},
        {"第三方订单", "已接单", OrderStatus::third_assigned, "第三方订单", blue, blueTile},
        {"第三方订单", "已到店", OrderStatus::third_arrive_shop, "第三方订单", blue, blueTile},
        {"第三方订单", "配送中", OrderStatus::third_delivering, "第三方订单", blue, blueTile},
    };
    QList<std::pair<QString, app::LiveTile>> shown;
    for (const app::LiveSection &section : StatisticsDisplay::sections()) {
        for (const app::LiveTile &tile : section.tiles)
            shown.append({section.title, tile});
    }
    // Has to stop the test on a mismatch: the loop takes its length from `shown`, and a longer
    // list would read past the end of `tiles`.
    ASSERT_EQ(shown.size(), std::size(tiles));
    for (int i = 0; i < shown.size(); ++i) {
        const auto &want = tiles[i];
        SCOPED_TRACE(want.label);
        EXPECT_EQ(shown.at(i).first, QString::fromUtf8(want.section));
        EXPECT_EQ(shown.at(i).second.label, QString::fromUtf8(want.label));
        EXPECT_EQ(shown.at(i).second.status, want.status);
        // The board title is looked up from the state alone, not from the section, so these are
        // two sources that have to agree.
        EXPECT_EQ(app::orderGroupNameOf(want.status), QString::fromUtf8(want.boardTitle));
        EXPECT_EQ(shown.at(i).second.countColor, want.countColor);
        EXPECT_EQ(shown.at(i).second.tileColor, want.tileColor);
    }
}

TEST(StatisticsDisplay, RestrictedUsersSeeOnlyThePendingAndRiderSections)
{
    // Counts tiles along with titles: a restricted user gets 4 + 2 = 6, an unrestricted one 4 + 6
    // + 2 + 4 = 16.
    const auto titles = [](bool notLimited) {
        QStringList list;
        int tiles = 0;
        for (const app::LiveSection &section : StatisticsDisplay::visibleSections(notLimited)) {
            list.append(section.title);
            tiles += int(section.tiles.size());
        }
        return std::pair{list, tiles};
    };
    EXPECT_EQ(titles(false), (std::pair{QStringList{"待处理订单", "骑手订单"}, 6}));
    EXPECT_EQ(titles(true), (std::pair{QStringList{"待处理订单", "无人车订单", "骑手订单", "第三方订单"}, 16}));
    const QVariantList forQml = StatisticsDisplay::sectionsForQml(false);
    ASSERT_EQ(forQml.size(), 2);
    const QVariantMap first = forQml.at(0).toMap();
    EXPECT_EQ(first.value("icon").toString(), "qrc:/assets/images/warning_icon.png");
    EXPECT_EQ(first.value("tiles").toList().at(3).toMap().value("status").value<OrderStatus>(),
              OrderStatus::addressAbnormal);
}

// Short forms are cut, not rounded: 9998 / 1000 = 9.998 shows as 9.99k, where rounding would give
// 10.00k. From 10000 on the unit is w, ten thousand.
TEST(StatisticsDisplay, CountsShowTheirShortFormInTheirFontAndAbsentOnesADash)
{
    const struct
    {
        app::OptInt count;
        const char *text;
        int font;
    } cases[] = {
        {0, "0", 25},
        {999, "999", 25},
        {1000, "1.00k", 16},
        {1150, "1.15k", 16},
        {1500, "1.50k", 16},
        {9998, "9.99k", 16},
        // The short form's own rule keeps 9999 whole; it is still past the large font.
        {9999, "9999", 16},
        {10000, "1.00w", 16},
        {12345, "1.23w", 16},
        {std::nullopt, "-", 25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // 1150 is the case to watch when changing the arithmetic: 1.15 has no exact double, and
        // cutting 1.15 * 100 computed that way leaves 114, hence 1.14k.
        EXPECT_EQ(StatisticsDisplay::countText(c.count), QString::fromLatin1(c.text));
        EXPECT_EQ(StatisticsDisplay::countFontSize(c.count), c.font);
    }
}

// The rate is finished / (finished + overtime), so finished stands for the orders on time. The
// text is rounded, 2 / 3 becoming 66.7%, and no orders at all read as 100.0% instead of dividing
// zero by zero. The mark itself is not low: 19 / 20 gives 95.0%.
TEST(StatisticsDisplay, OnTimeRateHasOneDecimalAndIsLowBelowNinetyFivePercent)
{
    const struct
    {
        qint64 finished;
        qint64 overtime;
        const char *text;
        bool low;
    } cases[] = {
        {0, 0, "100.0%", false}, {19, 1, "95.0%", false}, {18, 1, "94.7%", true},
        {0, 5, "0.0%", true},    {5, 0, "100.0%", false}, {2, 1, "66.7%", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto rate = app::OnTimeRateText::of(c.finished, c.overtime);
        EXPECT_EQ(rate.text, QString::fromLatin1(c.text));
        EXPECT_EQ(rate.low, c.low);
    }
}

TEST(StatisticsDisplay, OriginCellsHoldTheNameAndTheRateApartWithADashForNoRate)
{
    // The statistics tab and the ranking page build their per-origin rows from these cells.
    const auto rate = [](QJsonObject json) { return app::OnTimeRate::fromJson(json); };
    // The inputs cover a rate sent as text, one sent as a number without a name, and no rate at
    // all. The percent sign goes on a rate but not on the dash, and a missing name becomes an
    // empty text.
    const QVariantList cells = app::OnTimeRateText::originCells(
        {rate({{"type", 1}, {"originName", "自营商城"}, {"rate", "97.5"}}), rate({{"type", 2}, {"rate", 90}}),
         rate({{"type", 3}, {"originName", "外部平台"}})});
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells.at(0).toMap(), (QVariantMap{{"name", "自营商城"}, {"rate", "97.5%"}}));
    EXPECT_EQ(cells.at(1).toMap(), (QVariantMap{{"name", ""}, {"rate", "90%"}}));
    EXPECT_EQ(cells.at(2).toMap(), (QVariantMap{{"name", "外部平台"}, {"rate", "-"}}));
}
