// The two chart views in a window: the growth runs once to 1 and new data do not restart it, and
// the column chart scrolls to its last bar under the fixed axis strip.
#include "widgets/bar_chart_geometry.h"

#include "support/qml_warning_collector.h"
#include "support/visual_tree.h"
#include "wait_until.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The twelve columns need 62 * 12 + 46 = 790 points in a chart 359 wide, so the upper chart has to
// scroll. The root has the charts' dark background, against which tinted pixels can be counted.
constexpr auto kScene = R"(
import QtQuick
import App

Rectangle {
    width: 375
    height: 720
    color: "#0d2366"

    AnimatedVerticalBarChart {
        objectName: "columnChart"
        x: 8
        y: 8
        width: 359
        height: 359
        chartData: [
            {name: "一号站", value: 3}, {name: "二号站", value: 12.4}, {name: "三号站", value: 7},
            {name: "四号站", value: 1}, {name: "五号站", value: 9}, {name: "六号站", value: 4},
            {name: "七号站", value: 11}, {name: "八号站", value: 2}, {name: "九号站", value: 6},
            {name: "十号站", value: 8}, {name: "十一站", value: 5}, {name: "末站", value: 10}
        ]
    }
    AnimatedHorizontalBarChart {
        objectName: "barChart"
        x: 8
        y: 400
        width: 359
        height: 300
        fractionDigits: 1
        chartData: [{name: "甲站", value: 2.25}, {name: "乙站", value: 2.0}]
    }
}
)";

// The members are destroyed in reverse order of declaration, so the items go before the window and
// the engine, and the collector outlives them all.
class BarChartViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The QML modules are built into the program's resources, and without this path the engine
        // may not find the App import.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // The URL only gives the inline scene a base address and a name for error messages; the
        // file need not exist.
        component.setData(kScene, QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("bar_charts.qml"))));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        // A failed creation leaves the root null. Stopping here prints the QML errors and keeps
        // the test body from running without a scene.
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window.resize(375, 720);
        // This makes the root visible in the window but does not hand over ownership, which stays
        // with the unique pointer.
        root->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override
    {
        // The scene is destroyed before the warnings are read, so those raised while bindings are
        // torn down count as well.
        root.reset();
        EXPECT_EQ(collector.warnings(), QStringList());
    }

    QQuickItem *item(const char *name) const
    {
        QQuickItem *found = findItem(root.get(), QString::fromLatin1(name));
        // A missing item marks the test as failed but does not stop it, so callers still have to
        // cope with null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QmlWarningCollector collector;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

/// Pixels of `image` inside `rect` (logical points) that have the charts' tint.
int tintPixels(const QImage &image, const QRectF &rect)
{
    const qreal ratio = image.devicePixelRatio();
    // Logical points become device pixels here: at a ratio of 2, a box of 62 by 20 covers 124 by
    // 40 pixels. It is widened to whole pixels and then cut to the image, so no pixel outside is
    // read.
    const QRect area = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect() & image.rect();
    int count = 0;
    const QColor tint = QColor::fromRgba(app::barchart::kTintColor);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may differ by up to 7, which lets slightly blended pixels count while
            // the dark background does not.
            if (std::abs(c.red() - tint.red()) < 8 && std::abs(c.green() - tint.green()) < 8
                && std::abs(c.blue() - tint.blue()) < 8)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST_F(BarChartViewTest, GrowthRunsOnceToOneAndNewDataDoNotRestartIt)
{
    for (const char *name : {"columnChart", "barChart"}) {
        SCOPED_TRACE(name);
        QQuickItem *chart = item(name);
        ASSERT_NE(chart, nullptr);
        QList<qreal> seen;
        ASSERT_TRUE(waitUntil(
            [&] {
                // Every poll is recorded, so the sorted check below can tell a steady growth from
                // one that fell back on its way to 1.
                seen.append(chart->property("progress").toReal());
                return seen.last() >= 1;
            },
            std::chrono::milliseconds(3000)));
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_DOUBLE_EQ(chart->property("progress").toReal(), 1.0);

        chart->setProperty("chartData", QVariantList{QVariantMap{{"name", "新站"}, {"value", 42}}});
        // The wait gives a wrongly restarted growth time to show up as a progress below 1.
        QTest::qWait(300);
        EXPECT_DOUBLE_EQ(chart->property("progress").toReal(), 1.0);
        // The painting item is checked as well as the view: the new single row must have reached
        // it, and it must still draw at full growth.
        QQuickItem *painter = item(std::string_view(name) == "columnChart" ? "columns" : "bars");
        EXPECT_EQ(painter->property("chartData").toList().size(), 1);
        EXPECT_DOUBLE_EQ(painter->property("progress").toReal(), 1.0);
    }
}

TEST_F(BarChartViewTest, ScrollingToTheEndShowsTheLastBarAndItsName)
{
    QQuickItem *chart = item("columnChart");
    auto *flick = findItem(chart, QStringLiteral("chartFlick"));
    ASSERT_NE(flick, nullptr);
    ASSERT_TRUE(waitUntil([&] { return chart->property("progress").toReal() >= 1; }));
    const qreal contentWidth = flick->property("contentWidth").toReal();
    EXPECT_EQ(contentWidth, 62 * 12 + 46);

    // The last name box, in the chart's coordinates, then on screen once scrolled to the end.
    const qreal x = 35 + 11.5 * 62;
    const QRectF nameBox(x + 11 - 31, 359 - 50 + 15, 62, 20);
    // This is the largest offset that does not scroll past the content.
    const qreal end = contentWidth - flick->width();
    flick->setProperty("contentX", end);
    QTest::qWait(100);
    // The painter has to know the scroll offset, as it draws the part in view and not the whole
    // width.
    EXPECT_EQ(item("columns")->property("contentX").toReal(), end);
    const QImage after = window.grabWindow();
    // Scrolling moves the content left, so the box is shifted back by the offset before it is
    // mapped into the window.
    EXPECT_GT(tintPixels(after, chart->mapRectToScene(nameBox.translated(-end, 0))), 10);
    // The axis strip stays where it was, over the scrolled columns.
    QQuickItem *strip = findItem(chart, QStringLiteral("axisStrip"));
    // The strip sits one point left of the chart, and the offset just set must not have moved it.
    EXPECT_EQ(strip->mapToScene(QPointF(0, 0)), chart->mapToScene(QPointF(-1, 0)));
    EXPECT_GT(tintPixels(after, strip->mapRectToScene(QRectF(0, 0, 30, 359))), 10);
}
