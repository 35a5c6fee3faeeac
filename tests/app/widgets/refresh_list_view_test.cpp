/*
 * Shows the QML list in a window, drags it with simulated mouse events and checks texts,
 * visibility, scroll position and sent signals. Each test builds the same inline scene, changes
 * the number of rows through the root item where needed, and waits for a signal or for the list to
 * come to rest. Refreshes and loads are then ended by invoking the list's own methods by name. The
 * shared default styles are replaced before the scene exists and restored after it is gone, and
 * QML warnings gathered on the way fail the test.
 */
#include "widgets/refresh_control_util.h"
#include "widgets/refresh_list_state.h"

#include "support/qml_warning_collector.h"
#include "app/widgets/wait_until.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::RefreshControlUtil;
using app::RefreshIndicatorStyle;
using app::RefreshListState;
using namespace Qt::Literals::StringLiterals;

namespace {

// A page body as list pages write it: rows from a model, the empty view while there are none.
constexpr auto kScene = R"(
import QtQuick
import App

Rectangle {
    width: 390
    height: 844
    color: "#EDEFF3"

    property alias rows: list.model

    RefreshListView {
        id: list

        objectName: "list"
        anchors.fill: parent
        model: 30
        delegate: Rectangle {
            required property int index
            width: ListView.view.width
            height: 60
            color: index % 2 ? "white" : "#F5F6FA"
            Text {
                anchors.centerIn: parent
                text: "row " + parent.index
            }
        }
        emptyDelegate: Text {
            objectName: "empty"
            text: "暂无数据"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
)";

/// The list shown in an offscreen window with the app's header and footer.
class RefreshListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saving and replacing the styles comes before the scene is created, because the list
        // inside it takes over the defaults at that moment.
        saved = {RefreshListState::defaultHeaderStyle(), RefreshListState::defaultFooterStyle()};
        RefreshListState::setDefaultStyles(RefreshControlUtil::buildCustomHeader(),
                                           RefreshControlUtil::buildCustomFooter());
        // Lets the engine find the App module imported by the scene among the compiled-in
        // resources.
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        // The URL only serves as the base for relative paths and as the name in error messages;
        // the text comes from kScene and no such file is read.
        component.setData(kScene, QUrl::fromLocalFile(QDir::temp().filePath(u"refresh_scene.qml"_s)));
        // On a QML error create() returns null, the cast passes it on, and the assertion below
        // prints the component's errors.
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        window.resize(390, 844);
        // This places the item in the window but does not hand over ownership; `root` still
        // deletes it.
        root->setParentItem(window.contentItem());
        window.show();
        // Mouse events and layout need a window that is really exposed, so the tests must not
        // start earlier.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        list = root->findChild<QQuickItem *>(u"list"_s);
        ASSERT_TRUE(list);
        listState = list->property("refreshState").value<RefreshListState *>();
        ASSERT_TRUE(listState);
    }

    void TearDown() override
    {
        // Checked while the scene still exists, so only warnings from setting up and running the
        // test count, not those from taking it down.
        EXPECT_EQ(collector.warnings(), QStringList());
        root.reset();
        RefreshListState::setDefaultStyles(saved.first, saved.second);
    }

    /// Drags with the mouse from `from` by `dy` points in small steps, then lets go.
    void dragBy(QPoint from, int dy)
    {
        // Small steps let the list recognise a drag and follow it. Multiplying before dividing
        // keeps the integer steps exact at the end: 45 points give 2, 4, 6 and so on up to 45.
        constexpr int kSteps = 20;
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= kSteps; ++step)
            QTest::mouseMove(&window, from + QPoint(0, dy * step / kSteps), 16);
        // Resting before the release keeps the drag's speed from turning into a flick that would
        // carry the list further.
        QTest::qWait(50);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(0, dy));
    }

    [[nodiscard]] QString text(const char *name) const
    {
        auto *item = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        // A missing item gives a text that fails the comparison with a readable message instead of
        // a null access.
        return item ? item->property("text").toString() : u"<missing>"_s;
    }
    [[nodiscard]] bool visible(const char *name) const
    {
        auto *item = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        // False for a missing item as well as a hidden one, so a check for invisibility does not
        // prove that the item exists.
        return item && item->isVisible();
    }

    [[nodiscard]] qreal contentY() const { return list->property("contentY").toReal(); }
    // A ListView's content need not begin at zero, so positions are compared with this value. At
    // rest at the top, contentY equals it.
    [[nodiscard]] qreal originY() const { return list->property("originY").toReal(); }

    void saveShot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("BOOTVANE_SHOT_DIR");
        // Pictures are written only when the environment variable names a directory; normal runs
        // skip the grab.
        if (!dir.isEmpty())
            window.grabWindow().save(QDir(dir).filePath(name));
    }

    std::pair<RefreshIndicatorStyle, RefreshIndicatorStyle> saved;
    QmlWarningCollector collector;
    QQmlEngine engine;
    QQuickWindow window;
    // Declared after the engine and the window so that it is destroyed before them even without
    // the reset in TearDown.
    std::unique_ptr<QQuickItem> root;
    // Both pointers belong to the scene and must not be used once `root` has been reset.
    QQuickItem *list = nullptr;
    RefreshListState *listState = nullptr;
};

} // namespace

TEST_F(RefreshListViewTest, PullingDownPastTheTriggerRefreshesAndHoldsTheHeader)
{
    // The signals are looked up by name because the list is known here only as a QQuickItem, which
    // does not declare them.
    QSignalSpy refreshes(list, SIGNAL(refreshRequested()));
    QSignalSpy loads(list, SIGNAL(loadMoreRequested()));
    EXPECT_FALSE(visible("refreshHeader"));

    // The finger travels 300 points, far more than the 50 needed, because the list moves less than
    // the finger once it is past its top.
    dragBy({195, 200}, 300);
    ASSERT_TRUE(waitUntil([&] { return refreshes.count() == 1; }));
    EXPECT_EQ(loads.count(), 0);
    EXPECT_TRUE(visible("refreshHeader"));
    EXPECT_EQ(text("refreshHeaderText"), u"正在刷新..."_s);
    EXPECT_TRUE(text("refreshHeaderMessage").startsWith(u"最后刷新时间 "_s));
    // The list settles with the header's extent shown above the first row.
    ASSERT_TRUE(waitUntil([&] { return !list->property("moving").toBool(); }));
    EXPECT_DOUBLE_EQ(contentY(), originY() - 50);
    saveShot(u"refresh_list_refreshing.png"_s);
    // The header rides with the rows: it is on screen, right above the first row.
    auto *header = root->findChild<QQuickItem *>(u"refreshHeader"_s);
    // The list fills the window from the top, so zero in the scene is the upper edge of the list.
    EXPECT_DOUBLE_EQ(header->mapToScene({0, 0}).y(), 0);
    EXPECT_DOUBLE_EQ(header->height(), 50);

    // The call runs directly in the same thread, so the text can be checked at once without
    // waiting.
    QMetaObject::invokeMethod(list, "finishRefresh");
    EXPECT_EQ(text("refreshHeaderText"), u"刷新完成"_s);
    saveShot(u"refresh_list_done.png"_s);
    ASSERT_TRUE(waitUntil([&] { return !visible("refreshHeader"); }, RefreshListState::kResultHold * 3));
    // qFuzzyCompare does not work when a value is zero, so both sides are raised by one.
    ASSERT_TRUE(waitUntil([&] { return qFuzzyCompare(1 + contentY(), 1 + originY()); }));
}

TEST_F(RefreshListViewTest, ShortPullSnapsBackWithoutRefreshing)
{
    QSignalSpy refreshes(list, SIGNAL(refreshRequested()));
    // A drag of 45 points moves the list less than the 50-point trigger past its top.
    dragBy({195, 200}, 45);
    ASSERT_TRUE(waitUntil([&] { return !list->property("moving").toBool(); }));
    EXPECT_EQ(refreshes.count(), 0);
    EXPECT_FALSE(visible("refreshHeader"));
    EXPECT_DOUBLE_EQ(contentY(), originY());
}

TEST_F(RefreshListViewTest, PullingUpAShortListLoadsMoreUntilNothingMore)
{
    // Three rows of 60 points fill 180 of the 844, so the footer has to work without any content
    // to scroll through first.
    root->setProperty("rows", 3);
    QSignalSpy loads(list, SIGNAL(loadMoreRequested()));
    dragBy({195, 600}, -300);
    ASSERT_TRUE(waitUntil([&] { return loads.count() == 1; }));
    EXPECT_EQ(text("refreshFooterText"), u"正在加载..."_s);
    EXPECT_TRUE(visible("refreshFooter"));
    EXPECT_FALSE(visible("refreshFooterMessage"));
    // A short list settles back at its top.
    ASSERT_TRUE(waitUntil([&] { return !list->property("moving").toBool(); }));
    EXPECT_DOUBLE_EQ(contentY(), originY());

    QMetaObject::invokeMethod(list, "finishLoad", Q_ARG(bool, true));
    EXPECT_EQ(text("refreshFooterText"), u"没有更多内容了"_s);
    saveShot(u"refresh_list_no_more.png"_s);
    // Until the footer lets go of its place the next drag would not test the settled end-of-list
    // state.
    ASSERT_TRUE(waitUntil([&] { return !listState->footerHeld(); }, RefreshListState::kResultHold * 3));

    dragBy({195, 600}, -300);
    // There is no event to wait for when nothing should happen, so a fixed pause gives a wrong
    // signal time to arrive.
    QTest::qWait(200);
    EXPECT_EQ(loads.count(), 1);
}

TEST_F(RefreshListViewTest, EmptyListShowsTheEmptyViewAndStillRefreshes)
{
    root->setProperty("rows", 0);
    QSignalSpy refreshes(list, SIGNAL(refreshRequested()));
    QSignalSpy loads(list, SIGNAL(loadMoreRequested()));
    ASSERT_TRUE(waitUntil([&] { return visible("empty"); }));
    EXPECT_EQ(text("empty"), u"暂无数据"_s);

    // With no rows there is no page to continue from, so pulling up must not ask for more, while
    // pulling down below still refreshes.
    dragBy({195, 600}, -300);
    QTest::qWait(200);
    EXPECT_EQ(loads.count(), 0);

    dragBy({195, 200}, 300);
    ASSERT_TRUE(waitUntil([&] { return refreshes.count() == 1; }));
    saveShot(u"refresh_list_empty_refreshing.png"_s);
    QMetaObject::invokeMethod(list, "failRefresh");
    // The app's header sets no text for a failure, so the component's own text shows through.
    EXPECT_EQ(text("refreshHeaderText"), RefreshIndicatorStyle::componentHeader().failedText);
}
