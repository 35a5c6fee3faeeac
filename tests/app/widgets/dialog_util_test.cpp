/*
 * Opens dialogs and bottom sheets through DialogUtil over one plain page and checks the resulting
 * views and route stack. Tests reach a dialog's state object through the top route and call its
 * tap methods directly, so no mouse events are involved. Navigator and Container are process-wide
 * singletons shared by the tests, so the fixture resets them before and after each one. With the
 * single page of SetUp, depth 1 means that the overlay has gone and depth 2 that it is still open.
 */
#include "support/start_fixture.h"
#include "widgets/common_sheets.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_util.h"

#include "modules/home/views/home_view.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "pagekit/route.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using app::DialogOptions;
using app::DialogUtil;
using app::MapType;
using pagekit::Navigator;

namespace {

/// A page stack with one plain page ("/View") to open dialogs and sheets over.
class DialogUtilTest : public ::testing::Test
{
protected:
    // The reset has to come before the push: routes left in the singleton would otherwise sit
    // below the page and spoil the depth checks.
    void SetUp() override
    {
        Navigator::instance().reset();
        pagekit::Container::instance().reset();
        Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    }

    // After the resets, qWait runs the event loop briefly, which also delivers pending deleteLater
    // calls before the next test starts.
    void TearDown() override
    {
        Navigator::instance().reset();
        pagekit::Container::instance().reset();
        QTest::qWait(1);
    }

    // Names come in stack order, with a later page after an earlier one. Overlays get a fixed
    // marker, so a dialog left open makes an expected list of page names fail.
    static QStringList routeNames()
    {
        QStringList names;
        for (const pagekit::Route *route : Navigator::instance().routes())
            names.append(route->kind() == pagekit::Route::Kind::Page ? route->name() : QStringLiteral("<overlay>"));
        return names;
    }

    // Gives null both when there is no top route and when its view is not a V, so a test that
    // dereferences the result relies on the overlay having just been opened.
    template <class V>
    static V *top()
    {
        auto *route = Navigator::instance().topRoute();
        return route ? qobject_cast<V *>(route->view()) : nullptr;
    }

    static QQuickItem *find(pagekit::View *view, const char *name)
    {
        return starttest::findItem(view ? view->item() : nullptr, QString::fromLatin1(name));
    }

    // Takes no arguments and is static, so it can be passed as an onConfirm callback as it stands.
    static void pushPage() { Navigator::instance().to(pagekit::builder<app::HomeView>()); }
};

} // namespace

TEST_F(DialogUtilTest, ShowsOnlyTheBoxesItWasGiven)
{
    struct Case
    {
        const char *name;
        DialogOptions options;
        bool titleBox;
        bool contentBox;
        bool cancel;
        // The confirm button is 110 wide beside a cancel button and 210 when it stands alone, so
        // this value changes together with showCancel.
        qreal confirmWidth;
    };
    const Case cases[] = {
        {"title and content", {.title = "提示", .content = "确认删除?"}, true, true, true, 110},
        {"neither", {}, false, false, true, 110},
        {"title alone", {.title = "确认要打开货箱门锁?"}, true, false, true, 110},
        {"content alone", {.content = "确认删除?"}, false, true, true, 110},
        {"one button",
         {.title = "扫码成功", .confirmBtnTitle = "确认并继续", .showCancel = false},
         true,
         false,
         false,
         210},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogUtil::showDialog(c.options);
        ASSERT_TRUE(Navigator::instance().isDialogOpen());
        // The view and its item must be asserted here, because the lookups below dereference what
        // they find and a null would crash the whole run instead of failing one case.
        auto *view = top<app::ConfirmDialogView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->item(), nullptr);
        EXPECT_EQ(find(view, "titleBox")->isVisible(), c.titleBox);
        EXPECT_EQ(find(view, "contentBox")->isVisible(), c.contentBox);
        EXPECT_EQ(find(view, "cancelButton")->isVisible(), c.cancel);
        EXPECT_EQ(find(view, "confirmButton")->width(), c.confirmWidth);
        // Closes this case's dialog, so that the next one opens over the page alone.
        Navigator::instance().back();
    }
}

TEST_F(DialogUtilTest, UsesItsDefaultLabelsColourAndCardWidth)
{
    DialogUtil::showDialog({.title = "提示", .content = "确认删除?"});
    auto *state = top<app::ConfirmDialogView>()->state();
    EXPECT_EQ(state->cancelBtnTitle(), "取消");
    EXPECT_EQ(state->confirmBtnTitle(), "确认");
    // The value is read as alpha, red, green, blue: opaque, with 08, 55 and F2.
    EXPECT_EQ(state->mainColor(), QColor::fromRgba(0xFF0855F2));
    // The card does not keep a fixed margin: 390 leaves 90 beside it and 320 leaves 60.
    EXPECT_EQ(app::ConfirmDialogState::cardWidthFor(390), 300);
    EXPECT_EQ(app::ConfirmDialogState::cardWidthFor(320), 260);
}

TEST_F(DialogUtilTest, AViewElementTakesThePlaceOfTheTitleOrContentText)
{
    // Deletes the folder when it goes out of scope, so it has to live until the dialog has loaded
    // the QML file from it.
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Probe.qml"));
    QFile qml(file);
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    // The property is required, so QML creates the element only if the label is supplied at
    // creation. Finding the element later therefore also shows that the property map was passed on
    // in time.
    qml.write("import QtQuick\nText { required property string label; objectName: \"probe\"; text: label }\n");
    // QFile buffers its writes; closing puts the text on disk before the dialog reads it.
    qml.close();

    DialogUtil::showDialog({.title = "不显示",
                            .titleWidget = app::DialogWidget{QUrl::fromLocalFile(file), {{"label", "标题"}}},
                            .content = "也不显示",
                            .contentWidget = app::DialogWidget{QUrl::fromLocalFile(file), {{"label", "内容"}}}});
    auto *view = top<app::ConfirmDialogView>();
    EXPECT_FALSE(find(view, "titleText")->isVisible());
    EXPECT_FALSE(find(view, "contentText")->isVisible());
    // The created element is read through the "item" property, which is null if loading failed,
    // hence the assertion before its text is used.
    auto *titleWidget = find(view, "titleWidget")->property("item").value<QQuickItem *>();
    auto *contentWidget = find(view, "contentWidget")->property("item").value<QQuickItem *>();
    ASSERT_TRUE(titleWidget && contentWidget);
    EXPECT_EQ(titleWidget->property("text").toString(), "标题");
    EXPECT_EQ(contentWidget->property("text").toString(), "内容");
}

TEST_F(DialogUtilTest, ButtonsCloseOrStayAsTheirCallbacksSay)
{
    struct Case
    {
        const char *name;
        bool withCallback;
        bool autoBack;
        bool tapConfirm;
        bool staysOpen;
    };
    // A button without a callback closes the dialog. With a callback, cancel leaves it open, while
    // confirm closes it only if autoBack is set.
    const Case cases[] = {
        {"cancel without onCancel closes", false, true, false, false},
        {"cancel with onCancel stays", true, true, false, true},
        {"confirm without onConfirm closes", false, true, true, false},
        {"confirm without onConfirm closes even without autoBack", false, false, true, false},
        {"confirm with onConfirm and autoBack closes", true, true, true, false},
        {"confirm with onConfirm without autoBack stays", true, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        DialogOptions options{.title = "提示", .autoBack = c.autoBack};
        // Only the tapped button gets the counting callback, so one call proves that the right one
        // ran.
        if (c.withCallback) {
            (c.tapConfirm ? options.onConfirm : options.onCancel) = [&calls] { ++calls; };
        }
        DialogUtil::showDialog(options);
        auto *state = top<app::ConfirmDialogView>()->state();
        c.tapConfirm ? state->confirmTapped() : state->cancelTapped();
        EXPECT_EQ(calls, c.withCallback ? 1 : 0);
        EXPECT_EQ(Navigator::instance().isDialogOpen(), c.staysOpen);
        EXPECT_EQ(Navigator::instance().depth(), c.staysOpen ? 2 : 1);
        // A dialog left open on purpose is closed here, or the next case would start at depth 2.
        if (c.staysOpen)
            Navigator::instance().back();
    }
}

TEST_F(DialogUtilTest, AConfirmThatPushesAPageClosesTheDialogAndKeepsTheNewPage)
{
    DialogUtil::showDialog({.title = "提示", .onConfirm = pushPage});
    top<app::ConfirmDialogView>()->state()->confirmTapped();
    // A plain back after the callback would have removed the new page and left the overlay, so
    // this list shows that the dialog itself is what was taken out.
    EXPECT_EQ(routeNames(), QStringList({"/View", "/HomeView"}));
    EXPECT_EQ(Navigator::instance().currentRoute(), "/HomeView");
}

TEST_F(DialogUtilTest, AConfirmThatClosesTheDialogItselfIsFollowedByOneMoreBack)
{
    // "取货成功": "返回" closes the dialog itself, and the automatic close then leaves the page.
    pushPage();
    DialogUtil::showDialog({.title = "取货成功",
                            .cancelBtnTitle = "继续扫码",
                            .confirmBtnTitle = "返回",
                            .onCancel = [] {},
                            .onConfirm = [] { Navigator::instance().back(); }});
    top<app::ConfirmDialogView>()->state()->confirmTapped();
    // The stack held /View, /HomeView and the dialog. The callback's back removes the dialog and
    // the automatic one removes /HomeView.
    EXPECT_EQ(routeNames(), QStringList({"/View"}));
}

TEST_F(DialogUtilTest, CommonSheetClosesBeforeItsCallbackReceivesTheIndex)
{
    QList<int> chosen;
    // Starts as true so that the check below also fails if the callback never runs.
    bool sheetOpenInCallback = true;
    DialogUtil::showCommonSheet({"骑手", "装货", "管家"}, [&](int index) {
        chosen.append(index);
        sheetOpenInCallback = Navigator::instance().isBottomSheetOpen();
    });
    ASSERT_TRUE(Navigator::instance().isBottomSheetOpen());
    EXPECT_TRUE(Navigator::instance().topRoute()->scrollControlled());
    auto *view = top<app::CommonSheetView>();
    EXPECT_TRUE(find(view, "choice2") != nullptr);
    // Indexes count from zero, so this picks the second entry, and the callback receives the same
    // 1.
    view->state()->choose(1);
    EXPECT_EQ(chosen, QList<int>{1});
    EXPECT_FALSE(sheetOpenInCallback);
    EXPECT_EQ(Navigator::instance().depth(), 1);
}

TEST_F(DialogUtilTest, CommonSheetCancelAndBackdropCallNothing)
{
    int calls = 0;
    DialogUtil::showCommonSheet({}, [&](int) { ++calls; });
    auto *view = top<app::CommonSheetView>();
    // An empty list hides the whole choice group, while the cancel row stays usable.
    EXPECT_FALSE(find(view, "choiceGroup")->isVisible());
    EXPECT_TRUE(find(view, "cancelRow")->isVisible());
    view->state()->cancel();
    EXPECT_EQ(Navigator::instance().depth(), 1);

    DialogUtil::showCommonSheet({"识别不到,手动输入"}, [&](int) { ++calls; });
    Navigator::instance().topRoute()->dismiss(); // a tap on the dimmed backdrop
    EXPECT_EQ(Navigator::instance().depth(), 1);
    // The counter covers both sheets, the cancelled one and the dismissed one.
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogUtilTest, MapSheetStaysOpenUnderEachChoiceUntilCancelled)
{
    QStringList chosen;
    DialogUtil::showMapSheetWith([&](MapType type) { chosen.append(app::mapTypeName(type)); });
    ASSERT_TRUE(Navigator::instance().isBottomSheetOpen());
    EXPECT_EQ(Navigator::instance().topRoute()->transitionDuration(), 1);
    EXPECT_FALSE(Navigator::instance().topRoute()->scrollControlled());
    auto *state = top<app::MapSheetView>()->state();
    state->chooseBaidu();
    EXPECT_TRUE(Navigator::instance().isBottomSheetOpen());
    state->chooseAmap();
    EXPECT_TRUE(Navigator::instance().isBottomSheetOpen());
    // One sheet delivers both choices in tap order, since choosing does not close it.
    EXPECT_EQ(chosen, QStringList({"MapType.baidu", "MapType.amap"}));
    state->cancel();
    EXPECT_EQ(Navigator::instance().depth(), 1);
    // Still two entries, so cancelling reported no choice.
    EXPECT_EQ(chosen.size(), 2);
}
