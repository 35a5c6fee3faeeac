// A long bar chart in a scrolling list: it paints only the rows in sight, yet shows exactly the
// pixels of the whole chart painted at once, wherever the list stands; and what of an item shows
// through its clipping ancestors and the window.
#include "widgets/visible_area.h"

#include "qml_scene_test.h"
#include "wait_until.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kRows = 40;

constexpr auto kScrollScene = R"(
import QtQuick
import App

Row {
    id: scene

    readonly property var rows: {
        var list = []
        for (var i = 0; i < 40; ++i)
            list.push({name: ("站点" + (i + 1) + " 望京西园" + (i % 7) + "号楼").slice(0, i % 3 === 0 ? 4 : 20),
                       value: (i * 37) % 50 + 0.25})
        return list
    }

    Flickable {
        objectName: "list"
        width: 375
        height: 400
        clip: true
        contentHeight: chart.height

        AnimatedHorizontalBarChart {
            id: chart

            objectName: "chart"
            width: 375
            height: 44 * 40
            fractionDigits: 1
            chartData: scene.rows
        }
    }
    // The same chart as one painting of its whole height, as a reference.
    Flickable {
        objectName: "reference"
        width: 375
        height: 400
        clip: true
        contentHeight: 44 * 40

        Rectangle {
            width: 375
            height: 44 * 40
            color: "#0d2366"

            HorizontalBarChartPainter {
                width: parent.width
                height: Math.min(parent.height, 50 * scene.rows.length)
                fractionDigits: 1
                chartData: scene.rows
            }
        }
    }
}
)";

class BarChartScrollTest : public QmlSceneTest
{
};

/// The painted slice of the chart covers the list's view and little more (a point either side,
/// on whole points).
void expectSliceCoversTheView(QQuickItem *bars, QQuickItem *list)
{
    const QRectF slice = bars->mapRectToItem(list, QRectF(0, 0, bars->width(), bars->height()));
    EXPECT_LE(slice.top(), 0);
    EXPECT_GE(slice.bottom(), list->height());
    EXPECT_LE(bars->height(), list->height() + 4);
    EXPECT_EQ(bars->property("contentY").toReal(), bars->y());
}

/// Pixels of `image` other than the charts' background.
int paintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != 0xff0d2366 ? 1 : 0;
    }
    return count;
}

} // namespace

TEST_F(BarChartScrollTest, TheScrolledChartShowsThePixelsOfTheWholePaintingAndPaintsOnlyWhatShows)
{
    loadScene(kScrollScene, QStringLiteral("bar_chart_scroll.qml"), QSize(750, 400));
    QQuickItem *chart = item("chart");
    QQuickItem *list = item("list");
    QQuickItem *reference = item("reference");
    ASSERT_TRUE(chart && list && reference);
    ASSERT_TRUE(waitUntil([&] { return chart->property("progress").toReal() >= 1; }));
    QQuickItem *bars = findItem(chart, QStringLiteral("bars"));
    ASSERT_NE(bars, nullptr);

    // The top, a fractional offset, a row cut at both edges, the end.
    for (const qreal y : {0.0, 37.5, 873.0, 44.0 * kRows - 400}) {
        SCOPED_TRACE(y);
        list->setProperty("contentY", y);
        reference->setProperty("contentY", y);
        QTest::qWait(50);
        expectSliceCoversTheView(bars, list);

        const QImage image = window.grabWindow();
        const qreal ratio = image.devicePixelRatio();
        const QImage shown = image.copy(QRectF(0, 0, 375 * ratio, 400 * ratio).toRect());
        const QImage whole = image.copy(QRectF(375 * ratio, 0, 375 * ratio, 400 * ratio).toRect());
        EXPECT_TRUE(shown == whole);
        // Not two blank halves: bars, names and values are drawn over the background.
        EXPECT_GT(paintedPixels(shown), 5000);
    }

    // Scrolled a step at a time both ways, the slice always covers the view.
    for (const qreal step : {17.25, -23.0}) {
        for (int i = 0; i < 60; ++i) {
            const qreal y = std::clamp(list->property("contentY").toReal() + step, 0.0, 44.0 * kRows - 400);
            list->setProperty("contentY", y);
            expectSliceCoversTheView(bars, list);
        }
    }
    // A chart given fewer rows paints no more than their height.
    chart->setProperty("chartData", QVariantList{QVariantMap{{"name", "新站"}, {"value", 4}}});
    list->setProperty("contentY", 0);
    EXPECT_EQ(bars->y(), 0);
    EXPECT_EQ(bars->height(), 50);
}

TEST_F(BarChartScrollTest, TheVisibleAreaIsCutByClippingAncestorsAndTheWindowAndFollowsThem)
{
    loadScene(R"(
import QtQuick

Item {
    Flickable {
        objectName: "list"
        y: 100
        width: 300
        height: 200
        clip: true
        contentHeight: 1000

        Item {
            objectName: "target"
            y: 50
            width: 300
            height: 600
        }
    }
    Item {
        objectName: "elsewhere"
        y: 450
        width: 300
        height: 100
        clip: true
    }
}
)",
              QStringLiteral("visible_area.qml"), QSize(300, 500));
    QQuickItem *list = item("list");
    QQuickItem *target = item("target");
    ASSERT_TRUE(list && target);
    app::VisibleArea area;
    area.setItem(target);
    QSignalSpy changes(&area, &app::VisibleArea::rectChanged);

    struct Case
    {
        qreal contentY;
        qreal listY;
        bool clip;
        QRectF expected;
    };
    // The list's viewport shows 200 of the target from where it is scrolled; the window (500
    // high) cuts what the list does not; scrolled past its end nothing shows.
    const Case cases[] = {
        {0, 100, true, QRectF(0, 0, 300, 150)},      {100, 100, true, QRectF(0, 50, 300, 200)},
        {37.5, 100, true, QRectF(0, 0, 300, 187.5)}, {700, 100, true, QRectF()},
        {0, 400, true, QRectF(0, 0, 300, 50)},       {0, 100, false, QRectF(0, 0, 300, 350)},
        {200, 100, false, QRectF(0, 50, 300, 500)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contentY);
        SCOPED_TRACE(c.listY);
        list->setClip(c.clip);
        list->setY(c.listY);
        list->setProperty("contentY", c.contentY);
        EXPECT_EQ(area.rect(), c.expected);
        EXPECT_EQ(area.rect(), app::VisibleArea::visibleRect(target));
    }
    EXPECT_GE(changes.size(), 6);

    // Moved into another clipping parent, it follows that one.
    QQuickItem *elsewhere = item("elsewhere");
    target->setParentItem(elsewhere);
    target->setY(-20);
    EXPECT_EQ(area.rect(), QRectF(0, 20, 300, 50)); // the parent cut at 100, the window at 50
    list->setProperty("contentY", 0);
    elsewhere->setY(300);
    EXPECT_EQ(area.rect(), QRectF(0, 20, 300, 100));
}
