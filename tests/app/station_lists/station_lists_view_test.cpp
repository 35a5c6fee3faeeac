// The station master's home loaded offscreen in the app root: its bar for both kinds of user,
// tabs that keep their pages, label sizes by screen width, a record changed in place showing in
// its row after the rebuild request, and renderings of every tab for review by eye.
#include "station_lists_fixture.h"

#include "support/ui_steps.h"

#include "modules/main_tab/views/main_tab_view.h"
#include "modules/rider/controllers/rider_controller.h"
#include "modules/statistics/controllers/statistics_controller.h"
#include "toolkit/binding.h"
#include "utils/common_util.h"
#include "toolkit/media_data.h"
#include "utils/ui_util.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

using namespace stationlists;

namespace {

QJsonObject person(int id, int state, const QString &name, bool partTime = false)
{
    QJsonObject o = entry(id, state, name);
    o.insert("isPartTime", partTime);
    o.insert("workingStateTime", 0);
    o.insert("takingOrderCount", 2);
    o.insert("deliveringOrderCount", 1);
    // Shows as 带单量 5 in the row's counters; the last test changes it to 9 in the record and looks
    // for the new text.
    o.insert("maxOrderCount", 5);
    o.insert("mobile", "13900000001");
    return o;
}

QJsonObject vehicle(int id, int state, const QString &name, double battery)
{
    QJsonObject o = entry(id, state, name);
    o.insert("battery", battery);
    o.insert("loadedOrderCount", 3);
    o.insert("unloadOrderCount", 1);
    o.insert("maxOrderCount", 8);
    return o;
}

class StationListsViewTest : public StationListsFixture
{
protected:
    void SetUp() override
    {
        StationListsFixture::SetUp();
        answer(app::StatisticsController::kPeriodHistoryPath, FakeHttpReply::json(R"({"code":0,"data":{
            "finishedCount":1,"deliveredCount":1,"overtimeCount":0,"unfinishCount":0,"canceledCount":0}})"));
        answer(app::StatisticsController::kRealTimeCountPath, FakeHttpReply::json(R"({"code":0,"data":{}})"));
        // States 4, 2, 1 in server order become 2, 4, 1 after regrouping, so 王兼职 is the first row.
        // The last test relies on that.
        answer("/shop/riders",
               FakeHttpReply::json(listReply(
                   "riders", {person(1, 4, "张骑手"), person(2, 2, "王兼职", true), person(3, 1, "李骑手")}, 3, 1)));
        answer("/shop/butlers", FakeHttpReply::json(listReply("butlers", {person(11, 3, "黄管家")}, 1, 1)));
        // State 7 stays listed here, because loaders are not regrouped; among the riders it would
        // drop out.
        answer("/shop/loaders",
               FakeHttpReply::json(listReply("loaders", {person(21, 1, "陈装货"), person(22, 7, "韩装货")}, 2, 1)));
        answer("/shop/vehicles",
               FakeHttpReply::json(
                   listReply("vehicles", {vehicle(301, 4, "A-B-017", 29.9), vehicle(302, 1, "017", 85)}, 2, 0)));
    }

    void TearDown() override
    {
        // The flag is app-wide, so a restricted run must not leave it false for the tests after
        // it.
        app::setNotLimited(true);
        toolkit::MediaData::instance().setSize(savedSize);
        // Follows setSize(), so that the width is worked out anew from the size just set.
        app::UIUtil::resetScreenWidthForTesting();
        StationListsFixture::TearDown();
    }

    /// Opens the home on a screen `width` points wide and waits until every tab has loaded.
    void open(bool notLimited, double width = 375)
    {
        savedSize = toolkit::MediaData::instance().size();
        toolkit::MediaData::instance().setSize({width, 812});
        app::UIUtil::resetScreenWidthForTesting();
        app::UserModel user;
        user.shopName = QStringLiteral("望京配送站");
        userService->setCurrentUser(user);
        // Set before the view is made, because the number of tabs, and with it the number of lists
        // loaded, follows this flag.
        app::setNotLimited(notLimited);
        auto &binding = toolkit::Binding::ensureInitialized();
        ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        window = binding.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Without a transition there is no animation to wait for before the items are measured.
        pagekit::Navigator::instance().offAll(pagekit::builder<app::MainTabView>(), {},
                                              pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        view = qobject_cast<app::MainTabView *>(pagekit::Navigator::instance().topRoute()->view());
        ASSERT_NE(view, nullptr);
        binding.notifyFrameSwapped();
        page = view->item();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->window() == window && page->isVisible(); }, kWaitMs));
        // With all five tabs there are two statistics requests and one for each of the four lists,
        // six in all. A restricted user has statistics and riders only, which makes three.
        ASSERT_TRUE(server.waitForRequests(notLimited ? 6 : 3, std::chrono::milliseconds(kWaitMs)));
        // The requests have reached the server by now, but their replies may still be on the way
        // to the lists.
        QTest::qWait(300);
    }

    // Searches the whole home unless `under` narrows it. Names such as tabIcon and tabLabel are
    // looked up from their own tab item, to get that tab's and no other's. Valid only after open()
    // has set `page`.
    [[nodiscard]] QQuickItem *find(const QString &name, QQuickItem *under = nullptr) const
    {
        return findItem(under ? under : page, name);
    }

    // TearDown hands this back without checking it, so a test must fill it, through open() or by
    // itself.
    QSizeF savedSize;
    // open() leaves its results in these members because it has to return void for the ASSERT
    // macros it uses.
    QQuickWindow *window = nullptr;
    app::MainTabView *view = nullptr;
    QQuickItem *page = nullptr;
};

} // namespace

TEST_F(StationListsViewTest, ARestrictedUserGetsTwoHalfWidthTabsOthersFiveFifths)
{
    for (const bool notLimited : {false, true}) {
        SCOPED_TRACE(notLimited ? "five" : "two");
        open(notLimited);
        const int count = notLimited ? 5 : 2;
        EXPECT_EQ(view->labels(), QStringList({"统计", "骑手", "装货", "管家", "车辆"}).mid(0, count));
        for (int i = 0; i < count; ++i) {
            QQuickItem *item = find(QStringLiteral("tabItem%1").arg(i));
            ASSERT_NE(item, nullptr);
            // The division has to be in floating point: for a width of 375 and two tabs, integers
            // would give 187 where the half is 187.5.
            EXPECT_NEAR(item->width(), window->width() / double(count), 0.01);
            EXPECT_NEAR(item->height(), app::UIUtil::getRealSize(53), 0.01);
        }
        // Tabs are numbered from 0, so this name would belong to one tab too many.
        EXPECT_EQ(find(QStringLiteral("tabItem%1").arg(count)), nullptr);
        // The statistics tab is shown, its selected icon lit.
        EXPECT_EQ(find("tabStack")->property("currentIndex").toInt(), 0);
        EXPECT_TRUE(
            find("tabIcon", find("tabItem0"))->property("source").toString().endsWith("statistics_selected.svg"));
        // A restricted user's hidden lists never load.
        EXPECT_EQ(requestsTo("/shop/vehicles").size(), notLimited ? 1 : 0);
        render(notLimited ? "main_tab_statistics.png" : "main_tab_limited.png");
        pagekit::Navigator::instance().reset();
        pagekit::Container::instance().reset();
        server.clearRequests();
    }
}

TEST_F(StationListsViewTest, SwitchingTabsKeepsTheRiderListWithoutARequest)
{
    open(true);
    tap(find("tabItem1"));
    EXPECT_EQ(find("tabStack")->property("currentIndex").toInt(), 1);
    QQuickItem *riders = find("tabPage1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(riders, "personRow") != nullptr; }, kWaitMs));
    render("main_tab_riders.png");
    QQuickItem *list = findItem(riders, "list");
    ASSERT_NE(list, nullptr);
    list->setProperty("contentY", list->property("contentY").toReal() + 40);
    // Read back and not computed, so the later comparison uses the position the list really took.
    const qreal scrolled = list->property("contentY").toReal();
    const auto before = requestsTo("/shop/riders").size();

    for (const int tab : {4, 2, 3, 1}) {
        tap(find(QStringLiteral("tabItem%1").arg(tab)));
        EXPECT_EQ(find("tabStack")->property("currentIndex").toInt(), tab);
        if (tab == 4)
            render("main_tab_vehicles.png");
        if (tab == 2)
            render("main_tab_loaders.png");
        if (tab == 3)
            render("main_tab_butlers.png");
    }
    // The same item, not merely an equal one: the page was kept and not built again.
    EXPECT_EQ(findItem(find("tabPage1"), "list"), list);
    EXPECT_EQ(list->property("contentY").toReal(), scrolled);
    EXPECT_EQ(requestsTo("/shop/riders").size(), before);
    // Tapping the tab that is shown changes nothing.
    tap(find("tabItem1"));
    EXPECT_EQ(find("tabStack")->property("currentIndex").toInt(), 1);

    // The inner resting tab asks for status 0 and keeps its own list.
    tap(findItem(riders, "innerTab1"));
    // open() loaded the riders with status 1 only, so a 0 at the end can come only from this tap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusesSentTo("/shop/riders").endsWith("0"); }, kWaitMs));
    render("main_tab_riders_resting.png");
}

TEST_F(StationListsViewTest, LabelsShrinkOnNarrowScreensOnly)
{
    savedSize = toolkit::MediaData::instance().size();
    for (const double width : {320.0, 414.0}) {
        SCOPED_TRACE(width);
        toolkit::MediaData::instance().setSize({width, 812});
        app::UIUtil::resetScreenWidthForTesting();
        // At 320 the size is 320 / 375 * 10, about 8.53; from 375 up it stays 10, as 414 shows.
        EXPECT_NEAR(app::MainTabController::labelSize(), width < 375 ? width / 375 * 10 : 10, 0.001);
    }
    // Has to come before open(), which saves the current size again and would otherwise keep 414
    // as the one to restore.
    toolkit::MediaData::instance().setSize(savedSize);
    app::UIUtil::resetScreenWidthForTesting();
    // The bar's labels take the controller's size.
    open(true);
    EXPECT_EQ(find("tabLabel", find("tabItem0"))->property("font").value<QFont>().pixelSize(),
              qRound(app::MainTabController::labelSize()));
}

TEST_F(StationListsViewTest, AHugeNameIsElidedToItsRowInEveryList)
{
    // About 100 kB of name: laid out whole on one line it would hold the UI for seconds.
    const QString huge = QStringLiteral("骑手名字很长").repeated(100 * 1024 / 18) + QStringLiteral("尾");
    // These replace the answers from SetUp() and must be in place before open(), which triggers
    // the loads.
    answer("/shop/riders", FakeHttpReply::json(listReply("riders", {person(1, 4, huge)}, 1, 0)));
    answer("/shop/butlers", FakeHttpReply::json(listReply("butlers", {person(11, 3, huge)}, 1, 0)));
    answer("/shop/loaders", FakeHttpReply::json(listReply("loaders", {person(21, 1, huge)}, 1, 0)));
    answer("/shop/vehicles", FakeHttpReply::json(listReply("vehicles", {vehicle(301, 4, huge, 50)}, 1, 0)));
    open(true);
    const struct
    {
        int tab;
        const char *row;
        // Vehicles show the short name. The huge name has no dash to cut at, so its short form is
        // as long as the name.
        const char *text;
        const char *besideIt; // the tag after the name, which must stay in the row
    } cases[] = {
        {1, "personRow", "name", "riderWorkTag"},
        {2, "loaderRow", "name", "workTag"},
        {3, "personRow", "name", "riderWorkTag"},
        {4, "vehicleRow", "shortName", "workTag"},
    };
    // Before any of these tabs is shown their pages have no width yet, so no elision can bound
    // the text: the row is given a bounded text already.
    const auto bounded = [&](QQuickItem *text) {
        const QString shown = text->property("text").toString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("骑手名字很长"))) << shown.left(20).toStdString();
        // The name has 34129 characters: 102400 / 18 gives 5688 repeats of six, plus the last one.
        // What reaches the row may hold twice the one-line limit, and one more for the ellipsis.
        EXPECT_LE(shown.size(), 2 * app::CommonUtil::kOneLineCharacters + 1);
        EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        // The implicit width ignores the item's own width, so it shows that the text itself is
        // short even where the row is 0 wide.
        EXPECT_LT(text->implicitWidth(), 2 * 17 * app::CommonUtil::kOneLineCharacters);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        QQuickItem *tabPage = find(QStringLiteral("tabPage%1").arg(c.tab));
        ASSERT_NE(tabPage, nullptr);
        QQuickItem *row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (row = findItem(tabPage, c.row)) != nullptr; }, kWaitMs));
        // Makes sure the page is still not laid out; otherwise the check below would say nothing
        // about the unshown state.
        EXPECT_EQ(row->width(), 0);
        QQuickItem *text = findItem(row, c.text);
        ASSERT_NE(text, nullptr);
        bounded(text);
    }
    render(QStringLiteral("main_tab_huge_name_unshown.png"));

    for (const auto &c : cases) {
        SCOPED_TRACE(c.tab);
        tap(find(QStringLiteral("tabItem%1").arg(c.tab)));
        // A page never shown has not been laid out: its rows are 0 wide.
        ASSERT_EQ(find("tabStack")->property("currentIndex").toInt(), c.tab);
        QQuickItem *tabPage = find(QStringLiteral("tabPage%1").arg(c.tab));
        ASSERT_NE(tabPage, nullptr);
        QQuickItem *row = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (row = findItem(tabPage, c.row)) != nullptr; }, kWaitMs));
        ASSERT_EQ(row->width(), tabPage->width());
        QQuickItem *text = findItem(row, c.text);
        ASSERT_NE(text, nullptr);
        bounded(text);
        EXPECT_TRUE(text->property("truncated").toBool());
        EXPECT_EQ(text->property("lineCount").toInt(), 1);
        // Name and tag may sit in different parents, so both rectangles are mapped into the row
        // before they are compared.
        const QRectF name = text->mapRectToItem(row, QRectF(0, 0, text->width(), text->height()));
        // A name squeezed to nothing would pass the limits below, so it must have some width.
        EXPECT_GT(name.width(), 0);
        EXPECT_LE(name.right(), row->width());
        QQuickItem *tag = findItem(row, c.besideIt);
        ASSERT_NE(tag, nullptr);
        const QRectF tagRect = tag->mapRectToItem(row, QRectF(0, 0, tag->width(), tag->height()));
        EXPECT_GE(tagRect.left(), name.right());
        EXPECT_LE(tagRect.right(), row->width());
        render(QStringLiteral("main_tab_huge_name_%1.png").arg(c.tab));
    }
}

TEST_F(StationListsViewTest, ARecordChangedInPlaceShowsInItsRowAfterTheRebuildRequest)
{
    open(true);
    tap(find("tabItem1"));
    QQuickItem *riders = find("tabPage1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(riders, "personRow") != nullptr; }, kWaitMs));
    // Looks the row up anew on each call, since a rebuild may replace the item. Without a row the
    // text is empty and the wait below simply goes on.
    const auto counterTexts = [&] {
        QStringList texts;
        if (QQuickItem *row = findItem(riders, "personRow")) {
            for (QQuickItem *item : findAllItems(row, "orderCount"))
                texts.append(findItem(item, "countLabel")->property("text").toString()
                             + findItem(item, "countValue")->property("text").toString());
        }
        return texts.join('|');
    };
    ASSERT_TRUE(counterTexts().contains("带单量 5")) << counterTexts().toStdString();
    // The first row (queueing 王兼职) is the record a detail page would get.
    auto controller = pagekit::Container::instance().find<app::RiderController>();
    // A shared pointer to the controller's own record, not a copy, so the change below is made in
    // the list itself.
    const app::RiderModelPtr first = controller->people(1).at(0);
    EXPECT_EQ(first->name, "王兼职");
    first->maxOrderCount = 9;
    const auto before = server.requests().size();
    toolkit::Binding::ensureInitialized().requestRebuild();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counterTexts().contains("带单量 9"); }, kWaitMs))
        << counterTexts().toStdString();
    // No request since the rebuild means the 9 in the row came from the record in memory.
    EXPECT_EQ(server.requests().size(), before);
}
