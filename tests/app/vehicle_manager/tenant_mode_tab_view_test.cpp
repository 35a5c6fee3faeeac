// The vehicle manager's home offscreen: both tab pages made with the home, the bar's sizes and
// colours, tabs that keep their pages, the bar emptied in landscape and filled again with the
// same selection, the system bars set even when the platform fails, a scrolled list kept out of
// the bar, and renderings for review.
#include "vehicle_manager_fixture.h"

#include "modules/tenant_mine/controllers/tenant_mine_controller.h"
#include "modules/tenant_mode_tab/views/tenant_mode_tab_view.h"
#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"
#include "pagekit/navigator.h"
#include "pagekit/screen_adapter.h"

#include <QPointer>

using namespace vehiclemanager;

namespace {

// Runs the tenant home page against prepared vehicle lists and reads the result back from its QML
// items, its controllers and rendered images. The fixture's open() prepares the answer to the list
// request, shows the root and the page, and waits until the list controller holds the five
// vehicles. That answer has to be in place before the page is shown, because the list loads with
// the home; a later answer takes effect only after refresh(). Each list entry is built here from
// common fields, and extra keys are inserted last, so they replace a default of the same name.
QJsonObject card(int id, const QString &name, int openStatus, double battery, const QJsonObject &extra = {})
{
    QJsonObject o{{"id", id}, {"name", name}, {"openStatus", openStatus}, {"battery", battery}, {"workingState", 4}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The three pointers are null until open() has run and own nothing; a test that replaces the page
// would have to fetch them again.
class TenantModeTabViewTest : public VehicleManagerFixture
{
protected:
    // Without a shop name the title falls back to "我的门店", which the card test uses. An ASSERT that
    // fails in here ends only this method, not the calling test.
    void open(const std::optional<QString> &shopName = QStringLiteral("望京配送站"))
    {
        // 1500 seconds, or 25 minutes, ahead of the real clock, so the arrival estimate lies in
        // the future whenever the test runs.
        const qint64 eta = QDateTime::currentSecsSinceEpoch() + 1500;
        // The five vehicles differ on purpose: 301 is on with an alert, 302 is switching on while
        // charging and has both a target and a station, 303 is off with an alert, 304 is switching
        // off and has arrived, 305 has no open status. The card test's expected texts follow this
        // order.
        answer(
            app::ThirdVehicleListController::kPath,
            envelope(QJsonObject{
                {"vehicles",
                 QJsonArray{
                     card(301, "WJ-301", 1, 86.5,
                          {{"alertMsg", "急停按钮已按下"}, {"currentTarget", QJsonObject{{"name", "望京西园北门"}}}}),
                     card(302, "WJ-302", 11, 29.9,
                          {{"chargeStatus", 1},
                           {"currentTarget", QJsonObject{{"name", "花家地南门"}, {"estimateArriveTime", eta}}},
                           {"currentAtStation", QJsonObject{{"name", "望京花园东门"}}}}),
                     card(303, "A-B-017", 0, 30, {{"alertMsg", "电量低"}}),
                     card(304, "017", 12, 60,
                          {{"currentTarget", QJsonObject{{"name", "望京花园东门"}, {"isArrived", true}}}}),
                     QJsonObject{{"id", 305}, {"name", "WJ-305"}, {"battery", 85}, {"workingState", 1}},
                 }}}));
        showRoot(shopName);
        view = showPage<app::TenantModeTabView>();
        ASSERT_NE(view, nullptr);
        page = view->item();
        list = pagekit::Container::instance().find<app::ThirdVehicleListController>().get();
        // The controller is checked for null inside the wait, since the container lookup above may
        // have found none.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list && list->count() == 5; }, kWaitMs));
        // The count is a matter of the controller; the extra wait lets the view build its cards
        // before items are searched.
        QTest::qWait(200);
    }

    // Gives null when the page has no such item, which the landscape test relies on to see the
    // tabs go.
    [[nodiscard]] QQuickItem *find(const QString &name) const { return findItem(page, name); }

    app::TenantModeTabView *view = nullptr;
    QQuickItem *page = nullptr;
    app::ThirdVehicleListController *list = nullptr;
};

} // namespace

TEST_F(TenantModeTabViewTest, BothPagesStartWithTheHomeOnTheVehicleTab)
{
    open();
    EXPECT_EQ(view->labels(), (QStringList{"车辆", "我的"}));
    // Both tab controllers are registered as soon as the home is built.
    EXPECT_TRUE(pagekit::Container::instance().isRegistered<app::ThirdVehicleListController>());
    EXPECT_TRUE(pagekit::Container::instance().isRegistered<app::TenantMineController>());
    EXPECT_EQ(find("tabStack")->property("currentIndex").toInt(), 0);
    // Sizes in the design are multiplied by this scale, so the bar's 51 units are compared as 51
    // times unit.
    const qreal unit = pagekit::ScreenAdapter::instance().scaleWidth();
    for (int i = 0; i < 2; ++i) {
        QQuickItem *item = find(QStringLiteral("tabItem%1").arg(i));
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->width(), window->width() / 2.0, 0.01);
        EXPECT_NEAR(item->height(), 51 * unit, 0.01);
    }
    // Both tabs name their label alike, so the search starts from the tab's own item.
    QQuickItem *selected = findItem(find("tabItem0"), "tabLabel");
    QQuickItem *other = findItem(find("tabItem1"), "tabLabel");
    EXPECT_EQ(selected->property("color").value<QColor>(), QColor("#0855F2"));
    EXPECT_EQ(other->property("color").value<QColor>(), QColor("#333333"));
    EXPECT_EQ(selected->property("font").value<QFont>().weight(), QFont::Medium);
    EXPECT_TRUE(
        findItem(find("tabItem0"), "tabIcon")->property("source").toString().endsWith("new_vehicle_selected.svg"));
    // The title: the shop, then the count; the system bars were set.
    EXPECT_EQ(textsOf(find("tabPage0"), "title"), QStringList{"望京配送站"});
    EXPECT_EQ(textsOf(find("tabPage0"), "countLine"), QStringList{"共 5 辆"});
    // The system bars are set through a platform call that answers later, hence a wait instead of
    // a direct check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->controller()->systemBarsSet(); }, kWaitMs));
    render("tenant_home_vehicles.png");
}

// The list item and the number of list requests are noted at the start and compared at the end.
// The same pointer and the same count show that neither changing tabs nor turning the window
// rebuilt the page or loaded it again.
TEST_F(TenantModeTabViewTest, TabsKeepTheirPagesAndLandscapeEmptiesTheBar)
{
    open();
    QQuickItem *listView = findItem(find("tabPage0"), "list");
    ASSERT_NE(listView, nullptr);
    const auto requests = requestsTo(app::ThirdVehicleListController::kPath).size();

    tap(find("tabItem1"));
    EXPECT_EQ(view->controller()->selectedTab(), 1);
    EXPECT_EQ(find("tabStack")->property("currentIndex").toInt(), 1);
    render("tenant_home_mine.png");
    tap(find("tabItem1")); // the tab shown: nothing
    EXPECT_EQ(view->controller()->selectedTab(), 1);

    // Landscape: the bar stays, empty; back in portrait both items return with the selection.
    window->resize(812, 375);
    // Waiting on the first tab to vanish marks the end of the layout change; only then is it
    // meaningful that the bar is still there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("tabItem0") == nullptr; }, kWaitMs));
    EXPECT_NE(find("bottomBar"), nullptr);
    EXPECT_EQ(find("tabItem1"), nullptr);
    render("tenant_home_landscape.png");
    window->resize(375, 812);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("tabItem1") != nullptr; }, kWaitMs));
    // The tab item is a new one after the turn, so its selected icon shows that the selection came
    // from the controller and not from the old item.
    EXPECT_TRUE(findItem(find("tabItem1"), "tabIcon")->property("source").toString().endsWith("new_mine_selected.svg"));

    tap(find("tabItem0"));
    EXPECT_EQ(findItem(find("tabPage0"), "list"), listView);
    EXPECT_EQ(list->count(), 5);
    EXPECT_EQ(requestsTo(app::ThirdVehicleListController::kPath).size(), requests);
}

TEST_F(TenantModeTabViewTest, CardsShowTheirAlertPowerBatteryAndStateLines)
{
    open(std::nullopt);
    QQuickItem *tab = find("tabPage0");
    EXPECT_EQ(textsOf(tab, "title"), QStringList{"我的门店"});
    // Names are cut to the part after the last hyphen: "WJ-301" gives "301" and "A-B-017" gives
    // "017", while "017" stays whole. Two cards may therefore read the same.
    EXPECT_EQ(textsOf(tab, "shortName"), (QStringList{"301", "302", "017", "017", "305"}));
    EXPECT_EQ(textsOf(tab, "alertText"), QStringList{"急停按钮已按下"}); // the switched-off vehicle's alert is hidden
    // One decimal is always written for these values, so a battery of 30 reads "30.0%".
    EXPECT_EQ(textsOf(tab, "batteryText"), (QStringList{"86.5%", "29.9%", "30.0%", "60.0%", "85.0%"}));
    // 301, 302 and 304 have a target. 302 is the second of them and the only one with an estimate,
    // so index 1 starts with "预计".
    EXPECT_EQ(textsOf(tab, "targetText").size(), 3);
    EXPECT_TRUE(textsOf(tab, "targetText").at(1).startsWith("预计"));
    EXPECT_EQ(textsOf(tab, "standingText"), QStringList{"当前停靠【望京花园东门】"});
    EXPECT_EQ(textsOf(tab, "noInfoText"), QStringList{"暂无相关信息"}); // 305; 303 is off: no state line
    QList<QQuickItem *> flashes;
    // Invisible flash items are left out of the count; 302 is the only vehicle sent with
    // chargeStatus 1, so one must remain.
    for (QQuickItem *f : findAllItems(tab, "batteryFlash"))
        if (f->isVisible())
            flashes.append(f);
    EXPECT_EQ(flashes.size(), 1);
    render("tenant_home_cards.png");

    // An empty list: no count line, the empty view.
    answer(app::ThirdVehicleListController::kPath, envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    list->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 0; }, kWaitMs));
    QTest::qWait(100);
    EXPECT_TRUE(textsOf(tab, "countLine").isEmpty());
    render("tenant_home_empty.png");
}

// The handler is replaced before open(), because the home sets the system bars as it starts.
// systemBarsSet() must still turn true after the error, and the list must load as usual.
TEST_F(TenantModeTabViewTest, AFailingPlatformCallDoesNotStopTheHome)
{
    // Nothing answers the status-bar channel here but the fake: make it fail.
    toolkit::MethodChannel(QStringLiteral("bootvane/status_bar"),
                           toolkit::Binding::ensureInitialized().platformMessenger())
        .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
            r.error(QStringLiteral("E"), QStringLiteral("failed"));
        });
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->controller()->systemBarsSet(); }, kWaitMs));
    EXPECT_EQ(list->count(), 5);
}

// Renders the bar twice, over an empty list and over a card cut by the list's edge, and compares
// the pixels of the bar alone. Any difference means that a card shows through.
TEST_F(TenantModeTabViewTest, AScrolledListShowsNoCardThroughTheBottomBar)
{
    open();
    // List, cards and bar have different parents, so their rectangles are compared in scene
    // coordinates.
    const auto sceneRectOf = [](const QQuickItem *item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    // The bar over an empty list: how it looks whatever the list holds.
    answer(app::ThirdVehicleListController::kPath, envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    list->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 0; }, kWaitMs));
    const QImage empty = render("tenant_home_bar_over_empty_list.png");

    // Twelve cards in alert (tinted, with a red strip and border each).
    QJsonArray vehicles;
    for (int i = 0; i < 12; ++i)
        vehicles.append(card(400 + i, QStringLiteral("WJ-%1").arg(400 + i), 1, 50, {{"alertMsg", "急停按钮已按下"}}));
    answer(app::ThirdVehicleListController::kPath, envelope(QJsonObject{{"vehicles", vehicles}}));
    list->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 12; }, kWaitMs));
    // Becomes null if the item is destroyed, which the wait below checks before each search.
    QPointer<QQuickItem> listView = findItem(find("tabPage0"), "list");
    ASSERT_TRUE(found(listView, "list"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return findAllItems(listView, "vehicleCard").size() > 1; }, kWaitMs));

    // Scrolled so that the list's bottom edge cuts a card in half, at least 200 down.
    const QList<QQuickItem *> cards = findAllItems(listView, "vehicleCard");
    const QRectF first = sceneRectOf(cards.at(0));
    // The distance from one card's top to the next, so adding it moves the cut from one card to
    // the following one.
    const double pitch = first.height() + listView->property("spacing").toDouble();
    const double bottom = sceneRectOf(listView).bottom();
    // Starts at the offset that would put the first card's centre on the list's bottom edge,
    // usually negative, and adds whole cards until it is 200 or more. With a centre at 150, an
    // edge at 700 and a pitch of 110 it goes from -550 to 220, and the eighth card's centre, at
    // 920, lands on 700.
    double by = first.center().y() - bottom;
    while (by < 200)
        by += pitch;
    listView->setProperty("contentY", listView->property("contentY").toDouble() + by);
    // Cards come into being as the list scrolls, so the test waits for a visible one that passes
    // the edge by more than 20 on both sides. Without this the comparison could succeed with
    // nothing under the bar.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!listView)
                return false;
            for (QQuickItem *c : findAllItems(listView, "vehicleCard")) {
                const QRectF r = sceneRectOf(c);
                if (c->isVisible() && r.top() < bottom - 20 && r.bottom() > bottom + 20)
                    return true;
            }
            return false;
        },
        kWaitMs))
        << "no card reaches past the list's bottom edge";
    const QImage scrolled = render("tenant_home_bar_over_scrolled_list.png");

    // The card reaches under the bar, yet the bar shows exactly what it shows over no card.
    QQuickItem *bar = find("bottomBar");
    ASSERT_TRUE(found(bar, "bottomBar"));
    ASSERT_EQ(scrolled.size(), empty.size());
    // The picture may have more pixels than the window has units, so the bar's rectangle is scaled
    // first. It is then rounded outwards and clipped to the image, which keeps every pixel() call
    // in range.
    const double scale = double(scrolled.width()) / window->width();
    const QRect region = QRectF(sceneRectOf(bar).topLeft() * scale, sceneRectOf(bar).size() * scale)
                             .toAlignedRect()
                             .intersected(scrolled.rect());
    ASSERT_FALSE(region.isEmpty());
    // Every differing pixel is counted, so the failure message gives the extent beside the
    // region's size.
    int differing = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (scrolled.pixel(x, y) != empty.pixel(x, y))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels of the bar " << region.width() << "×" << region.height()
                            << " changed by the cards scrolled under it";
}
