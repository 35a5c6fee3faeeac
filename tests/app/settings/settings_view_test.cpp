// The settings page, shop switch, account deletion and update dialog loaded offscreen in the
// app root: what each shows for a user, taps on rows and ticks, and renderings for review by
// eye (renders/settings/*.png under the binary folder).
#include "settings_fixture.h"

#include "support/ui_steps.h"

#include "flows/app_update_check.h"
#include "modules/account_deletion/views/account_deletion_view.h"
#include "modules/setting_page/views/setting_page_view.h"
#include "modules/shop_switch/views/shop_switch_view.h"
#include "toolkit/binding.h"
#include "toolkit/media_data.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

using namespace settingstest;

namespace {

// Each test runs the real app root in one window. SetUp loads it, a test logs a user in, show()
// puts a page on the navigator stack, and the checks then look up items by name under that page's
// root. The order matters: logInAs comes before show(), so the page is built for the user under
// test.
class SettingsViewTest : public SettingsFixture
{
protected:
    // The shop answer is in place before the app root runs, so a page that asks for shops finds
    // it. A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, which
    // is why the old size is saved before anything can fail.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        savedSize = toolkit::MediaData::instance().size();
        toolkit::MediaData::instance().setSize({375, 812});
        // The logged-in user's shop is 101 when it has a name. Shop 103 has a Latin name so that a
        // search can be typed with plain key clicks.
        answer("/user/shops", FakeHttpReply::json(R"({"code":0,"data":{"innerShops":[
            {"id":101,"name":"望京配送站"},{"id":102,"name":"酒仙桥配送站"},{"id":103,"name":"Sanlitun Hub"}]}})"));
        auto &binding = toolkit::Binding::ensureInitialized();
        ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        window = binding.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void TearDown() override
    {
        // logInAs turns this app-wide flag off for a limited user. Setting it back here covers a
        // test that stops early on a failed ASSERT, so the next test does not start limited.
        app::setNotLimited(true);
        toolkit::MediaData::instance().setSize(savedSize);
        SettingsFixture::TearDown();
    }

    /// Replaces the stack with a new page of view V and waits until it is on screen.
    template <class V>
    QQuickItem *show()
    {
        // Clearing the whole stack lets a test call show() once per case without pages piling up.
        // With no transition, the page does not have to finish an animation before it can be
        // tapped.
        pagekit::Navigator::instance().offAll(pagekit::builder<V>(), {},
                                              pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        frame();
        QQuickItem *page = pagekit::Navigator::instance().topRoute()->view()->item();
        EXPECT_NE(page, nullptr);
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer. The wait checks page first, so a null item times out
        // instead of crashing, and null can then reach the caller.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page && page->window() == window && page->isVisible(); }, kWaitMs));
        QTest::qWait(300); // the first frames of the page, before anything is tapped
        return page;
    }

    // The tests use a null result to tell that a row is absent, as after a search. A chained call
    // such as find(find(page, a), b) needs the outer item to exist.
    QQuickItem *find(QQuickItem *page, const QString &name) const { return findItem(page, name); }

    static QString textOf(QQuickItem *row, const char *child)
    {
        QQuickItem *item = row ? findItem(row, QString::fromLatin1(child)) : nullptr;
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    QSizeF savedSize;
    QQuickWindow *window = nullptr;
};

} // namespace

// Three users cover the visible rows. Type 4 with a shop sees both the community and arrange rows,
// a limited type 4 without a shop keeps only the arrange row, and type 7 sees neither even with a
// shop.
TEST_F(SettingsViewTest, SettingsPageShowsTheRowsOfTheUserAndTheVersion)
{
    struct Case
    {
        const char *name;
        qint64 type;
        bool limited;
        QString shop;
        bool community;
        bool arrange;
    };
    // The name serves twice, as the failure trace and as the file name of the rendering, so two
    // cases must not share one.
    for (const Case &c : {Case{"settings-master", 4, false, "望京配送站", true, true},
                          Case{"settings-limited-no-shop", 4, true, "", false, true},
                          Case{"settings-vehicle-manager", 7, false, "望京配送站", false, false}}) {
        SCOPED_TRACE(c.name);
        logInAs(c.type, c.shop, c.limited);
        QQuickItem *page = show<app::SettingPageView>();
        // The version text is polled since it may come later than the page itself. The checks
        // after it read the page once, without waiting.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return textOf(find(page, "versionRow"), "rowText") == "版本2.3.1.45"; }, kWaitMs));
        // A user without a shop gets a placeholder after the same label, not an empty value.
        EXPECT_EQ(textOf(find(page, "shopRow"), "rowText"),
                  c.shop.isEmpty() ? "当前门店  暂无门店" : "当前门店  " + c.shop);
        EXPECT_EQ(find(page, "communityRow")->isVisible(), c.community);
        EXPECT_EQ(find(page, "arrangeRow")->isVisible(), c.arrange);
        EXPECT_FALSE(find(find(page, "versionRow"), "rowArrow")->isVisible());
        EXPECT_FALSE(find(find(page, "versionRow"), "rowNote")->isVisible());
        EXPECT_EQ(textOf(find(page, "deleteRow"), "rowNote"), "注销后无法恢复，请谨慎操作");
        render(QString::fromLatin1(c.name));
    }
}

// Goes in through the settings page, so the tap on the shop row and the route it opens are covered
// too. It then checks the user's own shop, a tapped one and the search, in that order.
TEST_F(SettingsViewTest, ShopSwitchTicksTheCurrentShopAndATappedOne)
{
    logInAs(4, "望京配送站");
    QQuickItem *settings = show<app::SettingPageView>();
    tap(find(settings, "shopRow"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pagekit::Navigator::instance().currentRoute() == "/ShopSwitchView"; }, kWaitMs));
    QQuickItem *page = pagekit::Navigator::instance().topRoute()->view()->item();
    // Shop 103 is the last in the server's answer, so the list is taken as filled once its row
    // exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(page, "shopRow_103") != nullptr; }, kWaitMs));
    // Looks the row up afresh on each call, so no item pointer is kept across a list update. Only
    // the file name of the image is compared, not its path.
    const auto tick = [&](int id) {
        return find(find(page, QStringLiteral("shopRow_%1").arg(id)), "tick")->property("source").toUrl().fileName();
    };
    EXPECT_EQ(tick(101), "checked.png");
    EXPECT_EQ(tick(102), "uncheck.png");
    QTest::qWait(500); // the page's entrance
    render("shop-switch");
    tap(find(page, "shopRow_102"));
    // One tap has to change two rows: shop 101 loses its tick as 102 gains one.
    EXPECT_EQ(tick(101), "uncheck.png");
    EXPECT_EQ(tick(102), "checked.png");
    // Key clicks are sent to the window, which passes them to the item with active focus. Without
    // this line the letters would not reach the search field.
    find(page, "searchField")->forceActiveFocus();
    for (const char c : {'H', 'U', 'B'})
        QTest::keyClick(window, c);
    // Row 103 was there before typing, so finding it proves nothing until row 102 has gone. "HUB"
    // matches "Sanlitun Hub" only when letter case is ignored.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(page, "shopRow_102") == nullptr; }, kWaitMs));
    EXPECT_NE(find(page, "shopRow_103"), nullptr);
    render("shop-switch-search");
}

TEST_F(SettingsViewTest, AccountDeletionShowsTheNumberAndTheConditions)
{
    // The number differs from the fixture's default, so the page must take it from this user.
    logInAs(4, "望京配送站", false, "13800000006");
    QQuickItem *page = show<app::AccountDeletionView>();
    EXPECT_EQ(find(page, "mobileText")->property("text").toString(), "13800000006");
    render("account-deletion");
    tap(find(page, "deleteButton"));
    // The button must lead to a confirm dialog. The test stops there and confirms nothing.
    ASSERT_NE(topDialog(), nullptr);
    render("account-deletion-confirm");
}

TEST_F(SettingsViewTest, UpdateDialogRendersWithAndWithoutItsCloseControl)
{
    logInAs(4, "望京配送站");
    show<app::SettingPageView>();
    // With forceUpdate 1 the close control is shown, and with 0 it is hidden. The closable dialog
    // goes first because the test can dismiss it before the next one opens; the other is still
    // open when the test ends.
    for (const int force : {1, 0}) {
        app::AppInfoContent offer;
        offer.version = QStringLiteral("2.4.0.12");
        offer.description = QStringLiteral("1. 车辆通知支持电话通知\n2. 修复已知问题");
        offer.forceUpdate = force;
        app::AppUpdateCheck::showUpdate(offer);
        QQuickItem *dialog = pagekit::Navigator::instance().topRoute()->view()->item();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, kWaitMs));
        EXPECT_EQ(find(dialog, "closeControl")->isVisible(), force != 0);
        EXPECT_EQ(find(dialog, "titleText")->property("text").toString(), "是否升级到2.4.0.12版本？");
        // A tap beside the card closes nothing.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        // Gives a close that runs late time to happen; checking at once could pass too early. The
        // item is then compared by pointer, so a dialog replaced by a new one fails as well.
        QTest::qWait(200);
        EXPECT_EQ(pagekit::Navigator::instance().topRoute()->view()->item(), dialog);
        render(force ? QStringLiteral("update-dialog") : QStringLiteral("update-dialog-forced"));
        if (force) {
            tap(find(dialog, "closeControl"));
            // The next pass reads the top route right after showUpdate, so the first dialog has to
            // be gone by then.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !pagekit::Navigator::instance().isDialogOpen(); }, kWaitMs));
        }
    }
}
