// The order card and the load-state container in a window, driven by pointer events through
// their QML: copying the address, navigating, retrying, the fade and the loading animation.
// Rendered to PNG for review by eye (under $BOOTVANE_BIN_DIR/renders/widgets).
#include "widgets/common_sheets.h"
#include "widgets/order_task_item.h"
#include "utils/overlay_state.h"
#include "widgets/state_container.h"

#include "fake_url_launcher.h"
#include "pagekit/container.h"
#include "services/time_center_service.h"
#include "support/app_services.h"
#include "support/qml_warning_collector.h"
#include "support/text_fit.h"
#include "toolkit/media_data.h"
#include "toolkit/system_feedback.h"
#include "support/ui_steps.h"
#include "wait_until.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::LoadState;
using app::MapSheetView;
using app::OverlayState;
using pagekit::Navigator;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWidth = 375;
constexpr int kHeight = 640;

// The folder is created on demand, so saving works in an empty build directory. Without
// BOOTVANE_BIN_DIR the pictures go under the system's temporary directory.
QString renderFolder()
{
    QDir dir(qEnvironmentVariable("BOOTVANE_BIN_DIR", QDir::tempPath()));
    dir.mkpath(u"renders/widgets"_s);
    return dir.filePath(u"renders/widgets"_s);
}

/// One QML scene in a phone-sized window, over a blank page for the sheets it opens.
class SceneTest : public ::testing::Test
{
protected:
    // State is reset first and the clock put in next, because the scene's bindings run inside
    // create() and need the clock by then. The ASSERT lines return from this function only, but
    // googletest skips the test body after a fatal failure during SetUp(), so tests may use root
    // unchecked.
    void load(const QByteArray &qml)
    {
        apptest::resetAppState();
        // The card's countdown reads the app clock.
        auto clock = std::make_unique<app::TimeCenterService>();
        clock->init();
        pagekit::Container::instance().put<app::TimeCenterService>(std::move(clock),
                                                                   pagekit::Container::Scope::Permanent);
        Navigator::instance().to([] { return std::make_unique<BlankPage>(); });
        // The media size is shared by the whole process, so the old one is kept here, before it is
        // overwritten, for TearDown() to put back.
        m_savedSize = toolkit::MediaData::instance().size();
        toolkit::MediaData::instance().setSize({kWidth, kHeight});
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        component.setData(qml, QUrl::fromLocalFile(QDir::temp().filePath(u"order_card_scene.qml"_s)));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window.resize(kWidth, kHeight);
        // This sets the visual parent only. The unique_ptr stays the owner, and TearDown()
        // destroys the scene while window and engine still exist.
        root->setParentItem(window.contentItem());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The scene goes first, so that its bindings no longer react when the shared state is reset.
    // The warning check comes last and so covers loading, the test body and the destruction of the
    // scene.
    void TearDown() override
    {
        root.reset();
        apptest::resetAppState();
        toolkit::MediaData::instance().setSize(m_savedSize);
        EXPECT_EQ(collector.warnings(), QStringList());
    }

    QQuickItem *item(const char *name) { return findItem(root.get(), QString::fromLatin1(name)); }

    QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // One second is longer than Qt's default press-and-hold interval of 800 ms. The wait runs the
    // event loop, without which the hold timer could not fire between press and release.
    void longPress(QQuickItem *target)
    {
        QTest::mousePress(&window, Qt::LeftButton, {}, centreOf(target));
        QTest::qWait(1000);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, centreOf(target));
    }

    // The pause lets pending layout and drawing finish before the grab. The result of saving is
    // not checked, so a folder that can't be written does not fail a test.
    void save(const QString &name)
    {
        QTest::qWait(100);
        window.grabWindow().save(QDir(renderFolder()).filePath(name + u".png"_s));
    }

    QmlWarningCollector collector;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QSizeF m_savedSize;
};

// The first order is finished 61 seconds after its planned time (1797386461 - 1797386400); the
// second has neither a location nor a finish time. The tasks stand in parentheses because a bare
// brace after a QML property would open a block of statements, not an object. The tap area at z -1
// lies under the card's own content and gets the presses that this content lets through.
constexpr auto kCardScene = R"(
import QtQuick
import App

Rectangle {
    width: 375
    height: 640
    color: "#F4F6FA"
    Column {
        width: parent.width
        OrderTaskItem {
            objectName: "located"
            width: parent.width
            task: ({title: "#1024", isInner: true, deliveryAddress: "幸福路8号院3号楼1单元502",
                    deliveryLocation: {lat: 39.9, lng: 116.4}, distance: 850, community: "幸福小区",
                    cargoNum: 2, cargoWeight: 3, cargoSpace: "A-3", taskType: 1,
                    planFinishTime: 1797386400, orderFinishTime: 1797386461,
                    deliveryType: 0, riderName: "王五", abnormalCategory: 2})
            // As the order lists hold their cards: a tap area under the card's content.
            MouseArea {
                property int taps: 0
                objectName: "cardTapArea"
                anchors.fill: parent
                z: -1
                onClicked: taps++
            }
        }
        OrderTaskItem {
            objectName: "unlocated"
            width: parent.width
            task: ({title: "#1025", deliveryAddress: "无定位的地址", taskType: 2})
        }
    }
}
)";

class OrderCardViewTest : public SceneTest
{
protected:
    void SetUp() override { load(kCardScene); }

    // Both cards hold items of the same names, so the search has to start at one card, not at the
    // root.
    QQuickItem *inCard(const char *card, const char *name) { return findItem(item(card), QString::fromLatin1(name)); }
};

TEST_F(OrderCardViewTest, LongPressCopiesTheRawAddressAndSaysSo)
{
    save(u"OrderTaskItem-view"_s);
    QQuickItem *address = inCard("located", "address");
    ASSERT_TRUE(address);
    // U+200B is a zero-width space, a place where a line may break. The shown text contains it but
    // the copied text must not, which the exact comparison with the clipboard below checks.
    EXPECT_TRUE(address->property("text").toString().contains(QChar(0x200B)));
    QGuiApplication::clipboard()->clear();
    apptest::ToastRecorder toasts;
    toasts.start();

    tap(address); // a tap is not a long press
    QTest::qWait(100);
    EXPECT_TRUE(toasts.toasts.isEmpty());

    longPress(address);
    ASSERT_TRUE(waitUntil([&] { return !toasts.toasts.isEmpty(); }));
    EXPECT_EQ(toasts.toasts, QStringList{u"拷贝成功"_s});
    EXPECT_EQ(OverlayState::instance().toastGravity(), OverlayState::ToastGravity::Bottom);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"幸福路8号院3号楼1单元502"_s);
}

TEST_F(OrderCardViewTest, AShortTapOnTheAddressIsTheCardsALongPressAndTheNavigationAreNot)
{
    FakeUrlLauncher launcher({u"amapuri"_s, u"baidumap"_s});
    QQuickItem *address = inCard("located", "address");
    QQuickItem *cardTap = inCard("located", "cardTapArea");
    ASSERT_TRUE(address && cardTap);

    // Below the address's first line too: the whole address is one tap target.
    QTest::mouseClick(&window, Qt::LeftButton, {}, address->mapToScene({10, address->height() - 3}).toPoint());
    QTest::qWait(100);
    EXPECT_EQ(cardTap->property("taps").toInt(), 1);
    tap(inCard("located", "header"));
    QTest::qWait(100);
    EXPECT_EQ(cardTap->property("taps").toInt(), 2);

    // The header tap and the press that follows could otherwise be joined into a double click. The
    // interval is a platform setting, so it is read at run time, with 100 ms on top.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100); // not a double click
    QGuiApplication::clipboard()->clear();
    longPress(address);
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::clipboard()->text() == u"幸福路8号院3号楼1单元502"_s; }));
    QTest::qWait(100);
    // Still the two clicks from before: the release that ends a long press must not count as a tap
    // on the card.
    EXPECT_EQ(cardTap->property("taps").toInt(), 2);

    tap(inCard("located", "navigationTapArea"));
    ASSERT_TRUE(waitUntil([&] { return topViewAs<MapSheetView>() != nullptr; }));
    EXPECT_EQ(cardTap->property("taps").toInt(), 2);
}

TEST_F(OrderCardViewTest, NavigationOpensTheChooserAndTheChoiceIsLaunched)
{
    FakeUrlLauncher launcher({u"amapuri"_s, u"baidumap"_s});
    QQuickItem *navigation = inCard("located", "navigationTapArea");
    ASSERT_TRUE(navigation);
    EXPECT_EQ(inCard("located", "distance")->property("text").toString(), u"850.0m"_s);
    tap(navigation);
    auto *sheet = topViewAs<MapSheetView>();
    ASSERT_TRUE(sheet);
    sheet->state()->chooseAmap();
    ASSERT_TRUE(waitUntil([&] { return launcher.launched().size() == 1; }));
    EXPECT_TRUE(launcher.launched().first().startsWith(u"amapuri://"_s));
    // The task calls its longitude lng, while the launched address calls it lon.
    EXPECT_TRUE(launcher.launched().first().contains(u"lat=39.9&lon=116.4"_s))
        << launcher.launched().first().toStdString();
}

TEST_F(OrderCardViewTest, NavigationWithoutALocationDoesNothing)
{
    FakeUrlLauncher launcher({u"amapuri"_s, u"baidumap"_s});
    const int depth = Navigator::instance().depth();
    tap(inCard("unlocated", "navigationTapArea"));
    QTest::qWait(200);
    EXPECT_EQ(Navigator::instance().depth(), depth);
    EXPECT_FALSE(topViewAs<MapSheetView>());
    EXPECT_TRUE(launcher.asked().isEmpty());
    EXPECT_TRUE(launcher.launched().isEmpty());
}

TEST_F(OrderCardViewTest, LaysOutTheCardAsItsModelSays)
{
    QQuickItem *located = item("located");
    QQuickItem *finish = inCard("located", "finishTime");
    ASSERT_TRUE(finish);
    EXPECT_TRUE(finish->isVisible());
    // Being 61 seconds late gives one whole minute; the odd second is dropped.
    EXPECT_EQ(finish->property("text").toString(), u"超时1分"_s);
    // The stamp: 120 points, flush with the card's top, 15 from its right edge.
    QQuickItem *stamp = inCard("located", "stamp");
    ASSERT_TRUE(stamp && stamp->isVisible());
    const QPointF stampTopRight = stamp->mapToItem(located, QPointF(stamp->width(), 0));
    EXPECT_EQ(stampTopRight, QPointF(located->width() - 15, 8));
    EXPECT_EQ(stamp->size(), QSizeF(120, 120));
    EXPECT_FALSE(inCard("unlocated", "stamp")->isVisible());
    // The loading order's body is inset by 15 on both sides.
    QQuickItem *body = inCard("unlocated", "body");
    EXPECT_EQ(body->x(), 15);
    EXPECT_EQ(body->width(), kWidth - 30);
    EXPECT_EQ(inCard("located", "body")->x(), 0);
    // Not finished: the countdown, not a finish time.
    EXPECT_FALSE(inCard("unlocated", "finishTime")->isVisible());
    EXPECT_TRUE(inCard("unlocated", "countdown")->isVisible());
    EXPECT_FALSE(inCard("located", "countdown")->isVisible());
}

// An order's title as the station's orders have them, beside the vehicle tag and the deadline of
// a phone's width: it shows whole, on a second line where the first is full.
constexpr auto kTitleScene = R"(
import QtQuick
import App

Rectangle {
    width: 375
    height: 640
    color: "#F4F6FA"
    OrderTaskItem {
        objectName: "card"
        width: parent.width
        task: ({title: "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ", isInner: true, deliveryAddress: "北京市朝阳区望京花园2号楼2单元202",
                taskType: 1, planFinishTime: PLAN_FINISH})
    }
}
)";

// The deadline is relative to now, because a fixed time in the scene would one day pass and change
// what stands beside the title. The scene text holds the placeholder PLAN_FINISH, which SetUp()
// replaces before the QML is parsed.
class OrderCardTitleTest : public SceneTest
{
protected:
    void SetUp() override { load(QByteArray(kTitleScene).replace("PLAN_FINISH", QByteArray::number(due))); }

    /// The scene's order with another title; without its tag, or finished, when asked.
    [[nodiscard]] QVariantMap taskTitled(const QString &title, bool tagged = true, bool finished = false) const
    {
        QVariantMap task{{u"title"_s, title},
                         {u"isInner"_s, tagged},
                         {u"deliveryAddress"_s, u"北京市朝阳区望京花园2号楼2单元202"_s},
                         {u"taskType"_s, 1},
                         {u"planFinishTime"_s, due}};
        // Only this key makes the order a finished one. Its value lies one minute before the
        // deadline, so the order is finished in time, not late.
        if (finished)
            task.insert(u"orderFinishTime"_s, due - 60);
        return task;
    }

    // Set while the fixture is constructed, so it is ready when SetUp() builds the scene, and
    // constant, so orders put in later share the scene's deadline. It lies 14 * 60 = 840 seconds
    // ahead.
    const qint64 due = QDateTime::currentSecsSinceEpoch() + 14 * 60;
};

TEST_F(OrderCardTitleTest, ATitleShowsWholeOrWrapsToTwoLinesBesideItsTagAndDeadline)
{
    QQuickItem *card = item("card");
    QQuickItem *title = findItem(card, u"title"_s);
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(findItem(card, u"countdown"_s)->isVisible());
    const struct
    {
        const char *name;
        QString title;
        /// Whether the title is too long for its two lines (the second ends in "…").
        bool cut;
        const char *render;
    } cases[] = {
        // As the station's orders have them: whole, on a second line where the first is full.
        {"ordinary", u"#1 望京花园 2号楼2单元202"_s, false, "order_card_title"},
        // Runs without a break point wrap anywhere: no binding loop, two full lines.
        {"40 ASCII letters", u"ABCDEFGHIJ"_s.repeated(4), true, "order_card_title_ascii_run"},
        {"150 ASCII letters", u"abcdefghijklmno"_s.repeated(10), true, nullptr},
        {"40 of A长", u"A长"_s.repeated(40), true, "order_card_title_mixed_run"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The collector gathers over the whole test, so remembering its count here lets the check
        // at the end show only what this case printed.
        const qsizetype printedBefore = collector.warnings().size();
        // The card as the lists hold it: at the widths of phones and list margins, taking this
        // order over from another (with or without its tag, finished or not), as a list that
        // loads again does.
        for (const qreal width : {375.0, 369.2, 355.0, 320.0, 300.5, 250.0}) {
            // Six widths, two tag states, two finish states and three earlier titles make 72
            // takeovers for each title.
            card->setWidth(width);
            for (const bool tagged : {true, false}) {
                for (const bool finished : {true, false}) {
                    for (const QString &before : {u"#12"_s, u"长"_s.repeated(60), u"ABCDEFGHIJ"_s.repeated(4)}) {
                        // The earlier order has the opposite tag state, so each takeover adds or
                        // removes the tag together with the change of title. The finish state is
                        // the same on both sides.
                        card->setProperty("task", taskTitled(before, !tagged, finished));
                        QCoreApplication::processEvents();
                        card->setProperty("task", taskTitled(c.title, tagged, finished));
                        QCoreApplication::processEvents();
                    }
                }
            }
        }
        // The loops end at a width of 250 with an untagged, finished order. The checks below are
        // about a tagged, unfinished one at phone width, so that state is set up again here.
        card->setWidth(kWidth);
        card->setProperty("task", taskTitled(c.title));
        QTest::qWait(50);
        // The text property keeps the full string even when its end is drawn as an ellipsis, so
        // this shows that the right order arrived; truncated tells whether it was cut.
        ASSERT_EQ(title->property("text").toString(), c.title);
        TextFitRules rules;
        rules.elideIsFault = !c.cut;
        EXPECT_EQ(textFitFaultsAtRest([&] { return root.get(); }, rules), QStringList());
        EXPECT_EQ(title->property("truncated").toBool(), c.cut);
        EXPECT_LE(title->property("lineCount").toInt(), 2);
        // A cut title must have used both lines first. One line with an ellipsis would still pass
        // the upper limit above.
        if (c.cut) {
            EXPECT_EQ(title->property("lineCount").toInt(), 2);
        }
        // The title keeps to its room beside the tag and the deadline.
        EXPECT_LE(title->property("contentWidth").toReal(), title->width() + 0.5);
        // Both edges are brought into the card's coordinates to be comparable. The title's right
        // edge may touch the tag's left edge but not pass it.
        EXPECT_LE(title->mapToItem(card, QPointF(title->width(), 0)).x(),
                  findItem(card, u"headerTag"_s)->mapToItem(card, QPointF()).x());
        // Nothing printed on the way (a binding loop of the title's width prints a warning).
        EXPECT_EQ(collector.warnings().mid(printedBefore), QStringList());
        if (c.render)
            save(QString::fromLatin1(c.render));
    }
}

// The root counts retries through the container's handler, which gives a count on the QML side
// beside the signal spy. No state is set, so the container begins in its default one, and the
// tests rely on that showing the list.
constexpr auto kContainerScene = R"(
import QtQuick
import App

Item {
    width: 375
    height: 640
    property int retries: 0
    StateContainer {
        objectName: "container"
        anchors.fill: parent
        onRetry: parent.retries += 1
        ListView {
            objectName: "list"
            anchors.fill: parent
            model: 30
            delegate: Text { required property int index; text: "row " + index; height: 40 }
        }
    }
}
)";

class StateContainerViewTest : public SceneTest
{
protected:
    void SetUp() override { load(kContainerScene); }

    // The enum travels as an int, the form in which the tests also read the property back. The 50
    // ms let the container swap its views before the caller looks for them.
    void setState(LoadState state)
    {
        item("container")->setProperty("state", int(state));
        QTest::qWait(50);
    }
};

TEST_F(StateContainerViewTest, ShowsTheViewOfEachState)
{
    QQuickItem *container = item("container");
    ASSERT_TRUE(container);
    EXPECT_TRUE(item("list")->isVisible());
    EXPECT_FALSE(item("failureView"));

    setState(LoadState::loading);
    EXPECT_FALSE(item("list")->isVisible());
    QQuickItem *animation = item("loadingAnimation");
    ASSERT_TRUE(animation);
    // 30 points, centred across, 220 below the top.
    EXPECT_EQ(animation->size(), QSizeF(30, 30));
    EXPECT_EQ(animation->mapToItem(container, QPointF(0, 0)), QPointF((kWidth - 30) / 2.0, 220));
    // "Ready" (2) once the file is parsed: every feature it uses is understood.
    ASSERT_TRUE(waitUntil([&] { return animation->property("status").toInt() == 2; }));
    save(u"StateContainer-loading"_s);

    setState(LoadState::error);
    ASSERT_TRUE(item("failureView"));
    EXPECT_EQ(item("failureView")->width(), kWidth);
    EXPECT_TRUE(item("errorImage"));
    EXPECT_EQ(item("errorImage")->width(), 94.5);
    EXPECT_EQ(item("errorImage")->mapToItem(container, QPointF(0, 0)).y(), 60.5);
    EXPECT_TRUE(item("failureText")->isVisible());
    EXPECT_EQ(item("failureText")->property("text").toString(), u"加载异常,请稍后重试"_s);
    EXPECT_TRUE(item("retryButton"));
    EXPECT_FALSE(item("loadingAnimation"));
    save(u"StateContainer-error"_s);

    setState(LoadState::empty);
    EXPECT_TRUE(item("emptyIcon"));
    EXPECT_EQ(item("emptyIcon")->size(), QSizeF(50, 50));
    // In the empty state the text item still exists and is only hidden; this lookup relies on
    // that, as it uses the result without a null check.
    EXPECT_FALSE(item("failureText")->isVisible());
    EXPECT_TRUE(item("retryButton"));
    save(u"StateContainer-empty"_s);

    setState(LoadState::success);
    EXPECT_TRUE(item("list")->isVisible());
    EXPECT_FALSE(item("failureView"));
}

TEST_F(StateContainerViewTest, EachRetryTapCallsOnceAndLeavesTheState)
{
    setState(LoadState::error);
    // The signal is given as a signature string and looked up at run time, because the item is
    // held as a QQuickItem, which has no retry signal to name at compile time.
    QSignalSpy retries(item("container"), SIGNAL(retry()));
    // The counter belongs to the process and may already hold taps from earlier tests, so only the
    // difference is compared.
    const int feedbackBefore = toolkit::SystemFeedback::tapCount();
    tap(item("retryTapArea"));
    tap(item("retryTapArea"));
    EXPECT_EQ(retries.size(), 2);
    EXPECT_EQ(toolkit::SystemFeedback::tapCount(), feedbackBefore + 2);
    EXPECT_EQ(root->property("retries").toInt(), 2);
    // The container only reports the tap. It stays in its state until something outside sets
    // another one.
    EXPECT_EQ(item("container")->property("state").toInt(), int(LoadState::error));

    setState(LoadState::empty);
    tap(item("retryTapArea"));
    EXPECT_EQ(retries.size(), 3);
    EXPECT_EQ(item("container")->property("state").toInt(), int(LoadState::empty));
}

TEST_F(StateContainerViewTest, FadesInOnceWhenFirstShown)
{
    QQuickItem *container = item("container");
    // Shown with success: the content at once, fading in over 600 ms.
    EXPECT_LT(container->opacity(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return container->opacity() == 1.0; }, std::chrono::milliseconds(2000)));
    for (LoadState state : {LoadState::loading, LoadState::success, LoadState::error, LoadState::empty}) {
        setState(state);
        // setState() waits 50 ms, so a fade started again by the change would be only about a
        // twelfth through its 600 ms, with the opacity still below 1.
        EXPECT_EQ(container->opacity(), 1.0) << app::loadStateName(state).toStdString();
    }
}

} // namespace

TEST(LoadStateNames, TextForms)
{
    const std::pair<LoadState, const char *> cases[] = {{LoadState::success, "LoadState.success"},
                                                        {LoadState::loading, "LoadState.loading"},
                                                        {LoadState::error, "LoadState.error"},
                                                        {LoadState::empty, "LoadState.empty"}};
    for (const auto &[state, name] : cases)
        EXPECT_EQ(app::loadStateName(state), QString::fromLatin1(name));
}
