// The bar charts' drawing as numbers: scale tops, axis labels, bar lengths at every growth,
// label texts and boxes (long names kept apart inside their own boxes), the dashed grid and the
// scrollable width, and the degenerate sizes that must draw nothing instead of looping.
#include "widgets/bar_chart_geometry.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using app::ChartData;
namespace bc = app::barchart;

namespace {

// The name is built before the append changes the size, so the items are called 站1, 站2 and so on
// in list order. The tests compare bar names against these.
QList<ChartData> values(std::initializer_list<double> list)
{
    QList<ChartData> data;
    for (double value : list)
        data.append({QStringLiteral("站%1").arg(data.size() + 1), value});
    return data;
}

QStringList texts(const QList<bc::TextBox> &boxes)
{
    QStringList list;
    for (const bc::TextBox &box : boxes)
        list.append(box.text);
    return list;
}

// Taking off the 50 points under the columns leaves a base line at 309. Nine tenths of that,
// 278.1, is the span from zero to the scale top.
constexpr QSizeF kColumnSize(359, 359);

} // namespace

TEST(BarChartGeometry, ScaleTopIsTheNextMultipleOfFiveAtLeastFive)
{
    // The largest value decides, wherever it stands: {1, 50, 2} gives 50. An exact multiple stays
    // as it is (5 gives 5), while 5.1 goes up to 10. Zero still gets a top of 5, so a bar's length
    // never divides by zero.
    const struct
    {
        std::initializer_list<double> data;
        double top;
    } cases[] = {
        {{0}, 5}, {{3}, 5}, {{5}, 5}, {{5.1}, 10}, {{23}, 25}, {{12.4, 7}, 15}, {{1, 50, 2}, 50}, {{0.01}, 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bc::scaleTop(values(c.data)), c.top) << c.data.begin()[0];
}

TEST(BarChartGeometry, AxisReadsFromZeroToTheTopTenAboveItsGridLines)
{
    const struct
    {
        std::initializer_list<double> data;
        QStringList labels;
    } cases[] = {
        {{3}, {"0", "1", "2", "3", "4", "5"}},
        {{12.4, 7}, {"0", "3", "6", "9", "12", "15"}},
        {{0, 5, 5.1, 23}, {"0", "5", "10", "15", "20", "25"}},
    };
    // The six labels split the scale top into five equal steps. For {12.4, 7} the top is 15 and
    // the step 3, which gives 0, 3, 6, 9, 12, 15.
    for (const auto &c : cases) {
        const bc::Geometry axis = bc::axisLabels(values(c.data), 359);
        EXPECT_EQ(texts(axis.labels), c.labels);
    }
    // Each label's top 10 above the grid line of its value; right-aligned in 30.
    const bc::Geometry axis = bc::axisLabels(values({3}), 359);
    // The axis and the chart come from separate calls that share no result, so the same values and
    // the same height must lead both to the same top and the same grid heights.
    const bc::Geometry chart = bc::columnChart(values({3}), kColumnSize, 1);
    // With base 309 and span 278.1, one step is 55.62. Label 1 therefore has its grid line at
    // 253.38 and its box top at 243.38.
    const qreal base = 359 - 50, span = 0.9 * base;
    ASSERT_EQ(axis.labels.size(), 6);
    for (int k = 0; k < 6; ++k) {
        const QRectF box = axis.labels[k].box;
        EXPECT_DOUBLE_EQ(box.top(), base - span / 5 * k - 10) << k;
        EXPECT_EQ(box.left(), 0);
        EXPECT_EQ(box.width(), 30);
        EXPECT_EQ(axis.labels[k].alignment, Qt::AlignRight);
        // The label's height and the dash's height are worked out separately, so they are matched
        // within a tiny tolerance instead of bit for bit.
        EXPECT_TRUE(std::any_of(chart.dashes.begin(), chart.dashes.end(),
                                [&](const QLineF &dash) { return std::abs(dash.y1() - (box.top() + 10)) < 1e-9; }))
            << "no grid line under label " << k;
    }
}

TEST(BarChartGeometry, ColumnsStandOnTheBaseAndGrowWithProgress)
{
    // The length of a bar follows the unrounded value; only its text is rounded. 12.4 under a top
    // of 15 is 229.896 points long at full growth, yet reads "12".
    const qreal base = kColumnSize.height() - 50, span = 0.9 * base;
    const struct
    {
        std::initializer_list<double> data;
        double progress;
        QStringList valueTexts;
    } cases[] = {
        {{3}, 1, {"3"}},
        {{12.4, 7}, 1, {"12", "7"}},
        {{0, 5, 5.1, 23}, 1, {"0", "5", "5", "23"}},
        {{12.4, 7}, 0.5, {"6", "4"}},                  // 3.5 rounds up
        {{0, 5, 5.1, 23}, 0.5, {"0", "3", "3", "12"}}, // 2.5, 2.55, 11.5 round up
        {{3}, 0, {"0"}},
    };
    for (const auto &c : cases) {
        const QList<ChartData> data = values(c.data);
        // Growth scales the bars and their texts but not the scale top, which depends on the data
        // alone. Otherwise the grid would move while the bars grow.
        const bc::Geometry chart = bc::columnChart(data, kColumnSize, c.progress);
        ASSERT_EQ(chart.bars.size(), data.size());
        QStringList valueTexts;
        for (qsizetype i = 0; i < data.size(); ++i) {
            const bc::Bar &bar = chart.bars[i];
            // Slots are 62 wide and begin at 35, and a bar's left edge stands at the middle of its
            // slot: 66 for the first bar, 128 for the second.
            const qreal x = 35 + (i + 0.5) * 62;
            const qreal length = data[i].value / chart.top * span * c.progress;
            EXPECT_DOUBLE_EQ(bar.rect.left(), x);
            EXPECT_DOUBLE_EQ(bar.rect.width(), 22);
            EXPECT_DOUBLE_EQ(bar.rect.bottom(), base);
            // The height is a difference of two coordinates, so it may be off in the last bits and
            // is compared within a tolerance.
            EXPECT_NEAR(bar.rect.height(), length, 1e-9);
            EXPECT_EQ(bar.radius, 11);
            EXPECT_EQ(bar.gradientStart, QPointF(x, base)); // bottom: the darker end
            EXPECT_NEAR(bar.gradientEnd.y(), base - length, 1e-9);
            // The value box is 44 wide around a bar of 22, so 11 sticks out on either side and
            // both share one centre. It starts 20 above the bar and is 14 tall, which leaves a gap
            // of 6.
            EXPECT_EQ(bar.value.box, QRectF(x - 11, base - length - 20, 44, 14));
            EXPECT_EQ(bar.value.alignment, Qt::AlignHCenter);
            EXPECT_EQ(bar.name.text, data[i].name);
            // The name box is centred on the bar and as wide as a slot. The first runs from 46 to
            // 108 and the second begins at 108, so neighbours touch but never overlap.
            EXPECT_EQ(bar.name.box.left(), x + 11 - 31);
            EXPECT_EQ(bar.name.box.width(), 62);
            EXPECT_EQ(bar.name.box.top(), base + 15);
            EXPECT_TRUE(bar.name.wrap);
            valueTexts.append(bar.value.text);
        }
        EXPECT_EQ(valueTexts, c.valueTexts) << c.progress;
    }
    // One item of 3: the bar ends at 3/5 of the span.
    EXPECT_DOUBLE_EQ(bc::columnChart(values({3}), kColumnSize, 1).bars[0].rect.height(), span * 3 / 5);
    // Half a second in: every bar is half its final length.
    const bc::Geometry full = bc::columnChart(values({0, 5, 5.1, 23}), kColumnSize, 1);
    // The same data give the same top of 25 in both calls, so the lengths differ by the growth
    // factor alone. The zero bar passes too, since twice nothing is nothing.
    const bc::Geometry half = bc::columnChart(values({0, 5, 5.1, 23}), kColumnSize, 0.5);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(half.bars[i].rect.height() * 2, full.bars[i].rect.height());
}

TEST(BarChartGeometry, ColumnGridLinesAreDashesFromTheStripToTheRightEdge)
{
    // The width of 375 is itself a multiple of ten past 35, so it tests the limit: a dash may
    // start at 365 but not at 375.
    const QSizeF size(375, 359);
    const bc::Geometry chart = bc::columnChart(values({3}), size, 1);
    const qreal base = 359 - 50, span = 0.9 * base;
    // Six lines, the last at the top's height.
    QList<qreal> heights;
    // Heights are compared exactly, which works only because the dashes of one line share the same
    // number. They are kept in order of first appearance, so the check below also requires the
    // lines to be listed from the base upwards.
    for (const QLineF &dash : chart.dashes) {
        if (!heights.contains(dash.y1()))
            heights.append(dash.y1());
    }
    ASSERT_EQ(heights.size(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(heights[k], base - span / 5 * k);
    // One line: 5 long every 10 from 35, none starting at or after W.
    QList<QLineF> line;
    for (const QLineF &dash : chart.dashes) {
        // Exact equality is enough for the lowest line, as nothing is subtracted from the base
        // there.
        if (dash.y1() == base)
            line.append(dash);
    }
    // The starts run from 35 to 365 in steps of 10, which makes (365 - 35) / 10 + 1 = 34.
    ASSERT_EQ(line.size(), 34); // 35, 45, … 365
    EXPECT_EQ(line.first(), QLineF(35, base, 40, base));
    EXPECT_EQ(line.last().x1(), 365);
    for (qsizetype j = 0; j < line.size(); ++j) {
        EXPECT_EQ(line[j].x1(), 35 + 10 * j);
        EXPECT_EQ(line[j].length(), 5);
        EXPECT_EQ(line[j].y2(), base);
    }
    // W = 366: 365 still starts before W; W = 365: it does not.
    EXPECT_EQ(bc::columnChart(values({3}), QSizeF(366, 359), 1).dashes.size(), 6 * 34);
    // At a width of 365 the last dash starts at 355, one fewer on each of the six lines.
    EXPECT_EQ(bc::columnChart(values({3}), QSizeF(365, 359), 1).dashes.size(), 6 * 33);
}

TEST(BarChartGeometry, TheScrollableWidthReachesTheLastBarAndItsName)
{
    // The counts 5 and 6 lie on either side of the point where the chart outgrows a view of 375:
    // five items need 356 and keep the view's width, six need 418.
    for (const int n : {1, 3, 5, 6, 12, 40}) {
        const QList<ChartData> data(n, {QStringLiteral("某某站点名称"), 4});
        // The last name box ends at 35 + (n - 0.5) * 62 + 11 - 31 + 62, which is 62n + 46. That is
        // exactly the width asked for here, so a smaller margin would cut off the last name.
        const qreal width = bc::columnChartWidth(n, 375);
        EXPECT_GE(width, 375);
        EXPECT_GE(width, 50.0 * n);
        const bc::Geometry chart = bc::columnChart(data, QSizeF(width, 359), 1);
        ASSERT_EQ(chart.bars.size(), n);
        EXPECT_LE(chart.bars.last().rect.right(), width) << n;
        EXPECT_LE(chart.bars.last().name.box.right(), width) << n;
        EXPECT_LE(chart.bars.last().value.box.right(), width) << n;
    }
    // Six items need 418, more than the view's 375, so the chart becomes scrollable. Three need
    // only 232, and the view's width wins below.
    EXPECT_EQ(bc::columnChartWidth(6, 375), 62 * 6 + 46);
    EXPECT_EQ(bc::columnChartWidth(40, 375), 62 * 40 + 46);
    EXPECT_EQ(bc::columnChartWidth(3, 375), 375);
    EXPECT_EQ(bc::columnChartWidth(0, 375), 375);
    // A caller's larger slot still counts.
    EXPECT_EQ(bc::columnChartWidth(10, 375, 80), 800);
}

TEST(BarChartGeometry, AVisibleSliceListsOnlyWhatReachesIntoIt)
{
    const QList<ChartData> data(40, {QStringLiteral("站点"), 4});
    // Forty items make the chart 2526 wide, so the slice from 1000 to 1375 has bars outside it on
    // both sides.
    const QSizeF size(bc::columnChartWidth(40, 375), 359);
    const bc::Geometry all = bc::columnChart(data, size, 1);
    const qreal from = 1000, to = 1375;
    const bc::Geometry slice = bc::columnChart(data, size, 1, from, to);
    // Both comparisons are strict, so something that only touches an edge of the slice is left
    // out. The dash from 995 to 1000 is such a case, and so is one starting at 1375.
    const auto reaches = [&](qreal left, qreal right) { return right > from && left < to; };
    QList<QRectF> expectedBars;
    for (const bc::Bar &bar : all.bars) {
        // The name box decides, being the widest part of an item. If the bar's own 22 points
        // decided, a name would vanish at the edge while part of it should still show.
        if (reaches(bar.name.box.left(), bar.name.box.right()))
            expectedBars.append(bar.rect);
    }
    QList<QRectF> sliceBars;
    for (const bc::Bar &bar : slice.bars)
        sliceBars.append(bar.rect);
    // Name boxes run from 46 + 62i to 108 + 62i, so items 15 to 21 reach into the slice. The
    // comparison covers their order and their exact rectangles, so a slice must not shift or
    // rescale anything.
    EXPECT_EQ(sliceBars, expectedBars);
    // This keeps the comparison above from passing on two empty lists.
    EXPECT_GE(sliceBars.size(), 6);
    QList<QLineF> expectedDashes;
    for (const QLineF &dash : all.dashes) {
        if (reaches(dash.x1(), dash.x2()))
            expectedDashes.append(dash);
    }
    // Dashes are judged by their own ends, not by the items near them. On each line the first kept
    // one starts at 1005 and the last at 1365.
    EXPECT_EQ(slice.dashes, expectedDashes);
}

// The value is multiplied by the growth first and rounded afterwards: 4.5 at half growth is 2.25,
// shown as "2.3". Values such as 2.25 and 0.5 are exact in binary and so are real ties; rounding
// to even would give "2.2" and "0".
TEST(BarChartGeometry, ValueLabelsRoundHalvesUp)
{
    const struct
    {
        double value;
        double progress;
        int digits;
        const char *text;
    } cases[] = {
        {2.25, 1, 1, "2.3"}, {2.0, 1, 1, "2.0"},   {2.5, 1, 0, "3"}, {0.5, 1, 0, "1"}, {12.4, 1, 0, "12"},
        {7, 0.5, 0, "4"},    {4.5, 0.5, 1, "2.3"}, {0, 0, 1, "0.0"}, {23, 1, 0, "23"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bc::valueLabel(c.value, c.progress, c.digits), QString::fromLatin1(c.text)) << c.value;
}

// The outer spaces go first, then anything beyond 12 characters, then the inner spaces. " AB CD EF
// GH IJ " is 14 characters once trimmed, so it is cut to "AB CD EF GH " and becomes "ABCDEFGH...".
// With the spaces removed first, its ten letters would have fitted whole. Exactly 12 characters
// are not cut.
TEST(BarChartGeometry, BarLabelsAreTrimmedCutAndStrippedOfSpaces)
{
    const struct
    {
        const char *name;
        const char *label;
    } cases[] = {
        {"  A B C  ", "ABC"},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL..."},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {" AB CD EF GH IJ ", "ABCDEFGH..."}, // cut before the spaces go
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bc::barLabel(QString::fromUtf8(c.name)), QString::fromUtf8(c.label)) << c.name;
}

TEST(BarChartGeometry, BarsRunRightOfTheLabelColumnOneRowEvery44)
{
    const QSizeF size(359, 359);
    // The bars start at 100, after a name column of 95 and a gap of 5. At a width of 359 that
    // leaves 259, of which 85 percent, 220.15, is the span; the rest leaves room for the value to
    // the right of the bar.
    const qreal span = 0.85 * (359 - 100);
    // The names cover inner spaces, fifteen characters that must be cut, and a plain short name.
    // The largest value is 4, so the scale top is 5.
    const QList<ChartData> data = {{" 甲 乙 丙 ", 2.25}, {"一二三四五六七八九十壹贰叁肆伍", 2.0}, {"中转站", 4}};
    for (const double progress : {1.0, 0.5}) {
        const bc::Geometry chart = bc::barChart(data, size, progress, 1);
        ASSERT_EQ(chart.top, 5);
        ASSERT_EQ(chart.bars.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const bc::Bar &bar = chart.bars[i];
            const qreal y = 12.5 + 44 * i;
            // The value 2.25 gives 2.25 / 5 * 220.15 = 99.0675 at full growth and half of that at
            // 0.5. The value's box follows the growing end at a distance of 5.
            const qreal length = data[i].value / 5 * span * progress;
            EXPECT_EQ(bar.rect.topLeft(), QPointF(100, y));
            EXPECT_DOUBLE_EQ(bar.rect.width(), length);
            EXPECT_EQ(bar.rect.height(), 22);
            EXPECT_EQ(bar.radius, 0);
            EXPECT_EQ(bar.gradientStart, QPointF(100, y)); // left: the darker end
            EXPECT_DOUBLE_EQ(bar.gradientEnd.x(), 100 + length);
            EXPECT_DOUBLE_EQ(bar.value.box.left(), 100 + length + 5);
            EXPECT_EQ(bar.value.box.top(), y + 5);
            EXPECT_EQ(bar.name.box.left(), 0);
            EXPECT_EQ(bar.name.box.width(), 95);
            EXPECT_EQ(bar.name.alignment, Qt::AlignRight);
            EXPECT_EQ(bar.name.maxLines, 2);
        }
        // The short name: three characters at y + 4; the long one: 12 + "..." at y − 2.
        EXPECT_EQ(chart.bars[0].name.text, QStringLiteral("甲乙丙"));
        // A name that needs two lines starts 6 points higher than a one-line name, so that both
        // sit beside their bar.
        EXPECT_EQ(chart.bars[0].name.box.top(), 12.5 + 4);
        EXPECT_EQ(chart.bars[1].name.text, QStringLiteral("一二三四五六七八九十壹贰..."));
        EXPECT_EQ(chart.bars[1].name.box.top(), 12.5 + 44 - 2);
        EXPECT_EQ(chart.bars[2].name.box.top(), 12.5 + 88 + 4);
    }
    EXPECT_EQ(bc::barChart(data, size, 1, 1).bars[0].value.text, QStringLiteral("2.3"));
    EXPECT_EQ(bc::barChart(data, size, 1, 1).bars[1].value.text, QStringLiteral("2.0"));
    // The text counts up with the growth: 2.0 at half growth reads "1.0".
    EXPECT_EQ(bc::barChart(data, size, 0.5, 1).bars[1].value.text, QStringLiteral("1.0"));
    EXPECT_EQ(bc::barChart(data, size, 1, 0).bars[2].value.text, QStringLiteral("4"));
}

TEST(BarChartGeometry, BarGridLinesAreVerticalDashesWhileInsideTheWidth)
{
    // A height of 132 is no multiple of ten, so the last dash starts inside at 130 and would end
    // at 135. Only its start has to lie inside.
    const QSizeF size(359, 132);
    const qreal span = 0.85 * (359 - 100);
    const bc::Geometry chart = bc::barChart(values({3}), size, 1, 0);
    QList<qreal> columns;
    for (const QLineF &dash : chart.dashes) {
        EXPECT_EQ(dash.x1(), dash.x2());
        EXPECT_EQ(dash.length(), 5);
        EXPECT_LT(dash.y1(), 132);
        if (!columns.contains(dash.x1()))
            columns.append(dash.x1());
    }
    // The sixth line stands at 100 + 220.15 = 320.15, still within the width of 359, so none of
    // the six is dropped.
    ASSERT_EQ(columns.size(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(columns[k], 100 + span / 5 * k);
    ASSERT_EQ(chart.dashes.size(), 6 * 14); // 0, 10, … 130
    EXPECT_EQ(chart.dashes.first(), QLineF(100, 0, 100, 5));
}

TEST(BarChartGeometry, DegenerateInputsDrawNothing)
{
    const QList<ChartData> some = values({3, 8});
    EXPECT_TRUE(bc::columnChart({}, QSizeF(375, 359), 1).isEmpty());
    EXPECT_TRUE(bc::axisLabels({}, 359).isEmpty());
    EXPECT_TRUE(bc::barChart({}, QSizeF(359, 359), 1, 0).isEmpty());
    // Fifty points lie under the base line, so a height of 50 puts the base at zero and anything
    // smaller puts it above the top edge. Either way no span is left to divide into grid steps.
    for (const qreal height : {50.0, 10.0, 0.0, -20.0}) {
        EXPECT_TRUE(bc::columnChart(some, QSizeF(375, height), 1).isEmpty()) << height;
        EXPECT_TRUE(bc::axisLabels(some, height).isEmpty()) << height;
    }
    // The bars begin at 100, so at this width or less there is no room for a span.
    for (const qreal width : {100.0, 60.0, 0.0})
        EXPECT_TRUE(bc::barChart(some, QSizeF(width, 359), 1, 0).isEmpty()) << width;
    // Just past the limits something is drawn.
    EXPECT_FALSE(bc::columnChart(some, QSizeF(375, 51), 1).isEmpty());
    // One point past the limit already leaves a span above zero, so the limits themselves are the
    // last empty sizes.
    EXPECT_FALSE(bc::barChart(some, QSizeF(101, 359), 1, 0).isEmpty());

    // Painting an empty drawing leaves the picture untouched.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be filled before a pixel can prove that
    // nothing was painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // A height of 40 is below the limit of 50, so this geometry is empty although the data are
    // not.
    bc::paint(painter, bc::columnChart(some, QSizeF(40, 40), 1));
    painter.end();
    EXPECT_EQ(image.pixel(20, 20), 0u);
}

TEST(BarChartGeometry, ChartDataComeFromGadgetsAndObjects)
{
    const QVariantList list = {QVariant::fromValue(ChartData{QStringLiteral("甲"), 3}),
                               QVariantMap{{"name", "乙"}, {"value", 4.5}}, QVariant(7)};
    // Gadgets and maps with name and value may be mixed and keep their order. The bare number 7 is
    // neither and is skipped without leaving an empty item, so three entries give two.
    const QList<ChartData> data = ChartData::listFrom(list);
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(data[0], (ChartData{QStringLiteral("甲"), 3}));
    EXPECT_EQ(data[1], (ChartData{QStringLiteral("乙"), 4.5}));
}

TEST(BarChartGeometry, ASliceOfTheBarChartPaintsExactlyWhatTheWholeChartPaintsThere)
{
    // 40 rows with names of one and of two lines; the painting as tall as the page makes it.
    QList<ChartData> data;
    // Every third name is cut to four characters and stays on one line. The values jump about
    // between 0.25 and 49.25: 0.25, 37.25, 24.25 and so on.
    for (int i = 0; i < 40; ++i)
        data.append({QStringLiteral("站点%1 望京西园%2号楼").arg(i + 1).arg(i % 7).left(i % 3 == 0 ? 4 : 20),
                     (i * 37) % 50 + 0.25});
    const QSizeF size(375, 44 * 40);
    const auto picture = [](const bc::Geometry &geometry, QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        bc::paint(painter, geometry);
        return image;
    };
    // This picture of all rows is the reference. A growth of 0.6 makes the bars end at fractions
    // of a pixel, so even small shifts in a slice would show in the smoothed edges.
    const QImage whole = picture(bc::barChart(data, size, 0.6, 1), size.toSize());

    struct Slice
    {
        int from;
        int to;
    };
    // The top, rows cut at both edges, a slice inside one row, the end.
    for (const Slice slice : {Slice{0, 400}, Slice{457, 873}, Slice{1001, 1020}, Slice{1359, 1760}}) {
        SCOPED_TRACE(slice.from);
        // The scale must come from all the data, not from the rows in the slice. Rows 10 to 19,
        // which reach into 457 to 873, have 44.25 at most and alone would give a top of 45 instead
        // of 50, making their bars too long.
        bc::Geometry geometry = bc::barChart(data, size, 0.6, 1, bc::kLabelWidth, slice.from, slice.to);
        // Only the rows whose band reaches into the slice.
        for (const bc::Bar &bar : geometry.bars) {
            // A row's band reaches from 11 above its bar to 33 below the bar's top, 44 in all, so
            // the bands adjoin without gaps.
            EXPECT_GT(bar.rect.top() + 33, slice.from);
            EXPECT_LT(bar.rect.top() - 11, slice.to);
        }
        // The 2 allows for a partly visible row at either end. Even the slice from 1001 to 1020
        // touches two bands, 969.5 to 1013.5 and 1013.5 to 1057.5, while 19 / 44 gives 0.
        EXPECT_LE(geometry.bars.size(), (slice.to - slice.from) / 44 + 2);
        // Moving by a whole number of pixels keeps each edge at the same fraction of a pixel,
        // without which the exact comparison below could not hold.
        geometry.translate(QPointF(0, -slice.from));
        const QImage part = picture(geometry, QSize(375, slice.to - slice.from));
        const QImage expected = whole.copy(0, slice.from, 375, slice.to - slice.from);
        EXPECT_TRUE(part == expected);
    }
}

TEST(BarChartGeometry, LongColumnNamesStayApartInsideTheirOwnBoxes)
{
    // Names as long as a server's may be (cut to 200 characters) and as real names get (about
    // 30), in Chinese and in Latin letters with and without spaces; a short one stays whole.
    const QString station = QStringLiteral("望京西园三区北门配送站");
    const QString latin = QStringLiteral("Wangjing West Garden North Gate ");
    // The names of 200 and 30 characters cover text that can break anywhere, text that breaks at
    // spaces and text with no space at all. The repeated "gjpqy" has letters that hang below the
    // line, so lines set too close would overlap.
    const QStringList names = {station.repeated(20).left(200),       station.repeated(3).left(30),
                               latin.repeated(7).left(200),          latin.left(30),
                               QStringLiteral("gjpqy").repeated(40), QStringLiteral("望京站")};
    QList<ChartData> data;
    for (const QString &name : names)
        data.append({name, 3});
    const qreal width = bc::columnChartWidth(data.size(), 375);
    const bc::Geometry chart = bc::columnChart(data, QSizeF(width, 359), 1);
    ASSERT_EQ(chart.bars.size(), names.size());
    // The lines must be measured in the font the chart is drawn with, or their sizes would say
    // nothing about the painting.
    const QFont font = bc::chartFont();
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].size());
        SCOPED_TRACE(names[i].left(8).toStdString());
        const bc::TextBox &name = chart.bars[i].name;
        // Each box in its own slot, inside the painting.
        if (i + 1 < names.size()) {
            // Touching is allowed, since boxes as wide as a slot share their edges.
            EXPECT_LE(name.box.right(), chart.bars[i + 1].name.box.left());
        }
        EXPECT_LE(name.box.bottom(), 359);
        const QList<bc::TextLine> lines = bc::textLines(name, font);
        ASSERT_FALSE(lines.isEmpty());
        QString shown;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE(k);
            // Within the box (half a point for rounding), and below the line before it.
            EXPECT_TRUE(name.box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(lines[k].rect))
                << lines[k].rect.x() << "," << lines[k].rect.y() << " " << lines[k].rect.width() << "x"
                << lines[k].rect.height() << " in " << name.box.x() << "," << name.box.y() << " " << name.box.width()
                << "x" << name.box.height();
            if (k > 0) {
                EXPECT_LE(lines[k - 1].rect.bottom(), lines[k].rect.top());
            }
            // The lines are joined in order, so that what is shown can be held against the whole
            // name.
            shown += lines[k].text;
        }
        // The name's start; a name cut short ends in "…".
        if (shown != name.text) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // The ellipsis is dropped before comparing, and spaces at the ends are trimmed because
            // a cut may fall right after a word.
            EXPECT_TRUE(name.text.startsWith(shown.chopped(1).trimmed())) << shown.toStdString();
        }
    }
    EXPECT_EQ(bc::textLines(chart.bars.last().name, font).size(), 1);
    EXPECT_EQ(bc::textLines(chart.bars.last().name, font).first().text, QStringLiteral("望京站"));
    // Two lines of a long Chinese name fit under its bar.
    EXPECT_EQ(bc::textLines(chart.bars.first().name, font).size(), 2);
}
