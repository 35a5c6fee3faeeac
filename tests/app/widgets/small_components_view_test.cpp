// The small shared components' QML in a window, driven by pointer events as a finger would:
// the press feedback, the tick square, the blinking text's idle frames, the position reporter
// inside a scrolled list, the "取消" button, the timeline row and the name with its figure.
#include "widgets/scale_tap.h"

#include "support/qml_warning_collector.h"
#include "toolkit/media_data.h"
#include "toolkit/system_feedback.h"
#include "qml_scene_test.h"
#include "wait_until.h"

#include <QDir>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::ScaleTapState;
using toolkit::SystemFeedback;

namespace {

// The object names are the keys the tests look items up by, and the coordinates matter too. A drag
// that starts in the ScaleTap must have room to leave it downwards, and the reporter sits where
// the scrolled list still shows it: content y 150, less the scroll of 100, is 50 down in a list
// 120 high.
constexpr auto kScene = R"(
import QtQuick
import App

Item {
    width: 375
    height: 600

    ScaleTap {
        objectName: "scaleTap"
        x: 20
        y: 20
        // Larger than its content: the empty corners take touches too.
        width: 80
        height: 60
        Rectangle {
            x: 28
            y: 18
            width: 24
            height: 24
            color: "#0855F2"
        }
    }
    SquareSelectWidget {
        objectName: "square"
        x: 20
        y: 100
        label: "同时切换该站点下所有车辆"
    }
    BlinkingText {
        objectName: "steady"
        x: 20
        y: 140
        text: "已开机"
    }
    BlinkingText {
        objectName: "blinking"
        x: 120
        y: 140
        text: "开机中"
        blink: false
    }
    Flickable {
        objectName: "list"
        x: 10
        y: 200
        width: 300
        height: 120
        clip: true
        contentHeight: 600
        contentY: 100
        WidgetReporter {
            objectName: "reporter"
            x: 30
            y: 150
            Rectangle {
                width: 56
                height: 26
                color: "#0855F2"
            }
        }
    }
    CustomButton {
        objectName: "button"
        x: 20
        y: 340
        outlined: true
    }
    Column {
        x: 0
        y: 400
        width: 375
        CustomTimeLineItem {
            objectName: "row1"
            width: 375
            leading: Item { implicitHeight: 40 }
            card: Item { implicitHeight: 58 }
        }
        CustomTimeLineItem {
            objectName: "row2"
            width: 375
            isLast: true
            leading: Item { implicitHeight: 12 }
            card: Item { implicitHeight: 12 }
        }
    }
    NamedFigure {
        objectName: "namedFigure"
        x: 20
        y: 480
        width: 200
        name: "自营商城"
        figure: "97.5%"
        pixelSize: 12
    }
}
)";

// GoogleTest builds a new fixture for each test, so a ticked square or a started blink in one test
// does not reach the next. The clicks go through the window rather than to the item, so hit
// testing, clipping and overlap take part as they do for a finger.
class SmallComponentsViewTest : public QmlSceneTest
{
protected:
    void SetUp() override { loadScene(kScene, QStringLiteral("small_components.qml"), {375, 600}); }

    // mapToScene turns the item's own coordinates into window coordinates, with the positions and
    // scrolling of its parents included. The result is rounded to whole pixels, so points within
    // half a pixel of an edge are a poor choice.
    void click(QQuickItem *in, QPointF local)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {}, in->mapToScene(local).toPoint());
    }

    // The size is read at the time of the click, so an item that has not been laid out yet would
    // be clicked at its top left corner.
    void clickCentre(QQuickItem *in) { click(in, QPointF(in->width() / 2, in->height() / 2)); }
};

} // namespace

// The press is held until the shrink has finished, then released, and the whole rebound is
// recorded: 1.0 down to 0.85, up past 1.05 and back to exactly 1.0. The tap itself must come with
// the release, without waiting for the rebound.
TEST_F(SmallComponentsViewTest, ScaleTapTapsOnceAnywhereInItsAreaAndSettlesBackToRest)
{
    QQuickItem *tap = item("scaleTap");
    auto *state = tap->property("scaleTapState").value<ScaleTapState *>();
    ASSERT_NE(state, nullptr);
    // The static type QQuickItem has no member called tap, so the signal is named as text and
    // looked up in the object's run-time meta-object.
    QSignalSpy taps(tap, SIGNAL(tap()));
    QList<qreal> scales;
    // The swell lies between two resting values and is over once the animation stops, so the
    // values are collected while they pass.
    QObject::connect(state, &ScaleTapState::scaleChanged, [&] { scales.append(state->scale()); });

    // A transparent corner, far from the drawn square.
    const QPoint corner = tap->mapToScene(QPointF(3, 3)).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, corner);
    ASSERT_TRUE(waitUntil([&] { return qFuzzyCompare(state->scale(), 0.85); }));
    // The state object holding 0.85 is not enough; the item that draws the content has to be bound
    // to it.
    EXPECT_NEAR(findItem(tap, QStringLiteral("scaleTapContent"))->scale(), 0.85, 1e-9);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, corner);
    EXPECT_EQ(taps.count(), 1);
    // A read before the animation stops would catch some value on the way, so the exact comparison
    // with 1.0 has to wait for it.
    ASSERT_TRUE(waitUntil([&] { return state->animation()->state() == QAbstractAnimation::Stopped; }));
    EXPECT_DOUBLE_EQ(state->scale(), 1.0);
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.05); // it swelled on the way
    // Counted a second time, because a tap sent at the end of the rebound would come after the
    // first check.
    EXPECT_EQ(taps.count(), 1);
}

// Press inside, slide out, let go: the content returns to rest as after a tap, but no tap is sent.
TEST_F(SmallComponentsViewTest, ScaleTapReleasedOutsideIsCancelledWithoutATap)
{
    QQuickItem *tap = item("scaleTap");
    auto *state = tap->property("scaleTapState").value<ScaleTapState *>();
    QSignalSpy taps(tap, SIGNAL(tap()));
    const QPoint inside = tap->mapToScene(QPointF(40, 30)).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, inside);
    // Any clear shrink will do here; it shows that the press was accepted before the drag begins.
    ASSERT_TRUE(waitUntil([&] { return state->scale() < 0.9; }));
    // The pointer travels in 15 moves of 10 pixels, 5 ms apart, like a finger and not in one jump.
    // It starts at window y 50 (20 + 30) and ends at 200, well below the ScaleTap's bottom edge at
    // 80.
    for (int dy = 10; dy <= 150; dy += 10)
        QTest::mouseMove(&window, inside + QPoint(0, dy), 5);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, inside + QPoint(0, 150));
    ASSERT_TRUE(waitUntil([&] { return state->animation()->state() == QAbstractAnimation::Stopped; }));
    EXPECT_DOUBLE_EQ(state->scale(), 1.0);
    EXPECT_EQ(taps.count(), 0);
}

// A tap on the label must change nothing, while two taps on the square turn it on and off again
// with one feedback for each.
TEST_F(SmallComponentsViewTest, OnlyTheSquareTicksAndEachTapGivesFeedback)
{
    QQuickItem *widget = item("square");
    QSignalSpy changes(widget, SIGNAL(changed(bool)));
    // The counter is static and other tests add to it, so the checks compare differences and not
    // totals.
    const int feedbackBefore = SystemFeedback::tapCount();

    clickCentre(findItem(widget, QStringLiteral("label")));
    // A signal that must not come cannot be waited for, so a late one gets 50 ms to show itself
    // before the count is read.
    QTest::qWait(50);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(SystemFeedback::tapCount(), feedbackBefore);
    EXPECT_FALSE(widget->property("selected").toBool());

    QQuickItem *square = findItem(widget, QStringLiteral("square"));
    clickCentre(square);
    QTest::qWait(50);
    clickCentre(square);
    // Asserted rather than expected, since the next two lines index both entries.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_FALSE(changes.at(1).at(0).toBool());
    EXPECT_EQ(SystemFeedback::tapCount(), feedbackBefore + 2);
}

// Opacity alone cannot prove that nothing is running, so the frames the window swaps are counted
// as well. The order is idle, blinking, idle again, because an animation that fails to stop would
// show up only in the last part.
TEST_F(SmallComponentsViewTest, SteadyBlinkingTextIsOpaqueAndDrawsNoFramesWhenIdle)
{
    QQuickItem *steady = item("steady");
    QQuickItem *blinking = item("blinking");
    const QList<QQuickItem *> glyphs = findAllItems(blinking, QStringLiteral("blinkingGlyph"));
    // One glyph item for each of the three characters of "开机中".
    ASSERT_EQ(glyphs.size(), 3);

    // Nothing blinks: after the first frames settle, the window draws nothing more.
    QTest::qWait(200);
    int frames = 0;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
    QTest::qWait(400);
    // One swapped frame in these 400 ms would mean that something still asks for repaints.
    EXPECT_EQ(frames, 0);
    for (QQuickItem *glyph : findAllItems(steady, QStringLiteral("blinkingGlyph")) + glyphs)
        EXPECT_EQ(glyph->opacity(), 1.0);

    // Blinking: the glyphs fade together and frames are drawn.
    blinking->setProperty("blink", true);
    // The range leaves out both ends of the fade, so a glyph that merely jumped between shown and
    // hidden would not pass.
    ASSERT_TRUE(waitUntil([&] { return glyphs.first()->opacity() > 0.2 && glyphs.first()->opacity() < 0.8; }));
    // No events are processed between these reads, so the animation cannot advance and exact
    // equality is a fair demand.
    for (QQuickItem *glyph : glyphs)
        EXPECT_EQ(glyph->opacity(), glyphs.first()->opacity());
    // The counter was last seen at 0 and has not been reset since, so what it holds now came from
    // the blinking.
    EXPECT_GT(frames, 0);

    // Steady again: opaque at once, and idle.
    blinking->setProperty("blink", false);
    // Nothing waits between switching the blink off and this loop: the opacity must be restored by
    // the property change itself, not by a later animation step.
    for (QQuickItem *glyph : glyphs)
        EXPECT_EQ(glyph->opacity(), 1.0);
    QTest::qWait(200);
    // Reset after the 200 ms pause, so that the repaint back to full opacity is not counted
    // against the idle period.
    frames = 0;
    QTest::qWait(400);
    EXPECT_EQ(frames, 0);
    // The lambda refers to a local counter, while the window belongs to the fixture and outlives
    // this function, so the connection has to end here.
    QObject::disconnect(connection);
}

// The report gives the top left corner in window coordinates, not the point clicked: x is 10 + 30
// = 40 and y is 200 + 150 - 100 = 250. Leaving out the scroll offset would give 350.
TEST_F(SmallComponentsViewTest, ReporterGivesTheChildsWindowPositionInsideAScrolledList)
{
    QQuickItem *reporter = item("reporter");
    QSignalSpy reports(reporter, SIGNAL(reported(QPointF, QSizeF)));
    clickCentre(reporter);
    ASSERT_EQ(reports.count(), 1);
    // The list sits at (10, 200), scrolled by 100; the reporter at (30, 150) in its content.
    EXPECT_EQ(reports.at(0).at(0).toPointF(), QPointF(40, 250));
    EXPECT_EQ(reports.at(0).at(1).toSizeF(), QSizeF(56, 26));
}

TEST_F(SmallComponentsViewTest, ButtonTapsWithFeedbackAndHighlightsWhilePressed)
{
    QQuickItem *button = item("button");
    QSignalSpy taps(button, SIGNAL(tapped()));
    const int feedbackBefore = SystemFeedback::tapCount();
    QQuickItem *highlight = findItem(button, QStringLiteral("pressHighlight"));
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    EXPECT_FALSE(highlight->isVisible());
    QTest::mousePress(&window, Qt::LeftButton, {}, centre);
    // Checked straight after the press with no wait, so the highlight has to follow the pressed
    // state without a delay or a fade of its visibility.
    EXPECT_TRUE(highlight->isVisible());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre);
    EXPECT_FALSE(highlight->isVisible());
    EXPECT_EQ(taps.count(), 1);
    EXPECT_EQ(SystemFeedback::tapCount(), feedbackBefore + 1);
    // The scene sets no title on the button, so this is the component's own default.
    EXPECT_EQ(findItem(button, QStringLiteral("title"))->property("text").toString(), QStringLiteral("取消"));
}

// Row 1 takes the height of its taller part, max(40, 58) = 58. Its line starts at 20 and runs for
// the remaining 58 - 20 = 38, so it meets the following row without a gap.
TEST_F(SmallComponentsViewTest, TimelineRowsStretchToTheirTallestPartAndTheLastHasNoLine)
{
    QQuickItem *first = item("row1");
    QQuickItem *last = item("row2");
    EXPECT_EQ(first->height(), 58);
    QQuickItem *line = findItem(first, QStringLiteral("line"));
    EXPECT_TRUE(line->isVisible());
    // From below the dot's box to the bottom of the row, where the next row's dot begins.
    EXPECT_EQ(line->mapToItem(first, QPointF(0, 0)).y(), 20);
    EXPECT_EQ(line->height(), 38);
    // Both parts of this row are 12 high, so the 30 is a minimum that comes from the row itself.
    EXPECT_EQ(last->height(), 30);
    EXPECT_FALSE(findItem(last, QStringLiteral("line"))->isVisible());
    EXPECT_TRUE(findItem(last, QStringLiteral("dot"))->isVisible());
    // The card begins after the leading box and the dot column.
    EXPECT_EQ(findItem(first, QStringLiteral("card"))->x(), 65 + 12);
}

// Space runs out in a fixed order: first the name is cut, then it disappears, and then the
// figure's font shrinks. The figure's text is never cut in these cases. The cases share one item,
// so each also shows that the effects of the one before are undone.
TEST_F(SmallComponentsViewTest, ANamedFigureCutsItsNameFirstAndSetsItsFigureSmallerRatherThanCutIt)
{
    QQuickItem *pair = item("namedFigure");
    QQuickItem *name = findItem(pair, QStringLiteral("figureName"));
    QQuickItem *figure = findItem(pair, QStringLiteral("figure"));
    ASSERT_TRUE(name && figure);
    // The case widths are built from measured widths, so they hold whatever font the platform
    // picks.
    const qreal figureWidth = figure->implicitWidth();
    const qreal bothWidth = pair->implicitWidth();
    ASSERT_GT(figureWidth, 20);
    // The size the figure is set at (fontInfo follows the fitting; font.pixelSize stays).
    const auto fontSize = [&] {
        return figure->property("fontInfo").value<QJSValue>().property("pixelSize").toNumber();
    };
    // With the spacing of 3, a width of figure + 33 leaves 30 for the name, enough for some
    // characters and an ellipsis. Figure + 8 leaves 5, too little for a character at size 12, so
    // the name goes. At 0.9 of the figure's width the font has to shrink to about 12 * 0.9 = 10.8,
    // which lies inside the range of 10 to 12 checked below.
    const struct
    {
        const char *name;
        qreal width;
        int alignment;
        bool nameShown;
        bool nameCut;
        bool figureSmaller;
    } cases[] = {
        {"room for both, centred", bothWidth + 20, Qt::AlignHCenter, true, false, false},
        {"room for both, at the left", bothWidth + 20, Qt::AlignLeft, true, false, false},
        {"room for both, at the right", bothWidth + 20, Qt::AlignRight, true, false, false},
        {"the name ends in an ellipsis", figureWidth + 3 + 30, Qt::AlignHCenter, true, true, false},
        {"no room for a character of the name", figureWidth + 8, Qt::AlignHCenter, false, false, false},
        {"the figure alone is set smaller", figureWidth * 0.9, Qt::AlignHCenter, false, false, true},
        {"room for both, apart", bothWidth + 20, Qt::AlignJustify, true, false, false},
        {"apart, the name ends in an ellipsis", figureWidth + 3 + 30, Qt::AlignJustify, true, true, false},
        {"apart, no room for a character of the name", figureWidth + 8, Qt::AlignJustify, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pair->setProperty("alignment", c.alignment);
        pair->setWidth(c.width);
        // The new width and alignment need a turn of the event loop to be laid out before
        // positions are read.
        QTest::qWait(20);
        // The figure is whole and inside the item.
        EXPECT_FALSE(figure->property("truncated").toBool());
        EXPECT_EQ(figure->property("text").toString(), "97.5%");
        EXPECT_GE(figure->x(), -0.5);
        EXPECT_LE(figure->x() + figure->width(), c.width + 0.5);
        EXPECT_LE(figure->property("contentWidth").toReal(), figure->width() + 0.5);
        if (c.figureSmaller) {
            EXPECT_LT(fontSize(), 12);
            EXPECT_GE(fontSize(), 10);
        } else {
            EXPECT_EQ(fontSize(), 12);
        }
        // The name before it, whole or cut, or gone.
        EXPECT_EQ(name->isVisible(), c.nameShown);
        if (c.nameShown) {
            EXPECT_EQ(name->property("truncated").toBool(), c.nameCut);
            EXPECT_GE(name->x(), -0.5);
            // The figure follows what the name draws, a cut one too, after the spacing (apart: at
            // least the spacing).
            const qreal gap = figure->x() - (name->x() + name->property("contentWidth").toReal());
            if (c.alignment == Qt::AlignJustify)
                EXPECT_GE(gap, 3 - 0.5);
            else
                EXPECT_NEAR(gap, 3, 0.5);
        }
        // A hidden name's position means nothing, so the pair then starts at the figure.
        const qreal left = c.nameShown ? name->x() : figure->x();
        const qreal right = figure->x() + figure->width();
        if (c.alignment == Qt::AlignLeft) {
            EXPECT_NEAR(left, 0, 0.5);
        } else if (c.alignment == Qt::AlignRight) {
            EXPECT_NEAR(right, c.width, 0.5);
        } else if (c.alignment == Qt::AlignJustify) {
            // Without a name the figure stands alone at the right edge, for example at x = 8 in a
            // width of figure + 8, so there is no left edge to check and 0 is compared with 0.
            EXPECT_NEAR(c.nameShown ? left : 0, 0, 0.5);
            EXPECT_NEAR(right, c.width, 0.5);
        } else {
            // Centred means equal margins on both sides. The tolerance is 1 because a rounding of
            // half a pixel can occur at either end.
            EXPECT_NEAR(left, c.width - right, 1);
        }
    }
}
