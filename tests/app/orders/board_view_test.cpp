// The live board's screen offscreen in the app root: the cards of each of the sixteen tabs with
// their people rows and action button, the vehicle groups with their headers, transfer rows and
// compact cards, the tab bar, and renderings of a rider tab, the six vehicle tabs and an
// outside-courier tab for review by eye.
#include "board_fixture.h"

#include "support/ui_steps.h"

#include "modules/order_detail/controllers/order_detail_controller.h"
#include "services/time_center_service.h"
#include "toolkit/binding.h"
#include "utils/jpush_util.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

using namespace boardtest;

namespace {

/// A realistic order of state `code`: people by state, a community, a stamp on some.
QJsonObject richOrder(int code, int n, const QString &vehicle)
{
    // The id and title come from `orderJson`, so order n of state 14 is id 14000 + n, titled
    // "S14-n"; the vehicle name is added only when it isn't empty.
    QJsonObject order = orderJson(code, n, vehicle);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    order.insert("receiverName", "张三");
    order.insert("deliveryAddress", QStringLiteral("望京西园%1号楼").arg(n + 1));
    // Only n = 0 belongs to a community; the others carry an empty string rather than lacking the
    // field.
    order.insert("community", n == 0 ? "望京西园" : "");
    order.insert("planFinishTime", now + 1800);
    order.insert("planArriveTime", now + 600);
    order.insert("loaderName", "装货员小王");
    order.insert("loaderMobile", "13900000011");
    // Order 1 has no butler. The test of the unassigned row relies on it being the second order of
    // the page, between neighbours that have one.
    if (n != 1) {
        order.insert("butlerName", "管家老李");
        order.insert("butlerMobile", "13900000012");
    }
    // The rider is filled for these three codes only; on the other tabs an order has no rider
    // fields at all.
    if (code == 1 || code == 2 || code == 5) {
        order.insert("riderName", "骑手小赵");
        order.insert("riderMobile", "13900000013");
    }
    if (n == 2)
        order.insert("abnormalCategory", code == 5 ? 2 : 1);
    // "WJ-A-12" passes this test, "WJ-7" and the empty name of the other tabs don't, so a tab has
    // at most one such package order: the first of its first page.
    if (vehicle.endsWith("12") && n == 0) {
        // A package carried by the vehicle, already there.
        order.insert("originType", 1010);
        // The type name "pkg" is also the key under which `extension` below holds the package's
        // own data, so the two have to stay equal.
        order.insert("originTypeName", "pkg");
        order.insert("cargoNum", 3);
        order.insert("cargoWeight", 4.5);
        // 125 seconds are two whole minutes and five seconds, which the card shows as "已到站2分". The
        // next minute is 55 seconds away, so a slow run still reads the same text.
        order.insert("vehicleArriveTime", now - 125);
        order.insert(
            "extension",
            QJsonObject{{"pkg", QJsonObject{{"packageCount", 2}, {"orderCount", 5}, {"openCabinetCode", "4821"}}}});
    }
    return order;
}

// Shows the board in the real app root and finds its items by object name. `show()` puts a fresh
// board page on a tab and sets `board`, `page` and `tabPage`, which the tests then read. The lists
// come from the `listData` override below, so `perPage` and `tag` of the base fixture have no
// effect here; `ordersPerPage` takes their place.
class BoardViewTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it routes the list requests to the fake server, whose
        // handler calls the virtual `listData` and so reaches the override below.
        BoardFixture::SetUp();
        // The countdowns follow the app clock.
        auto clock = std::make_unique<app::TimeCenterService>();
        // Initialised before it goes into the container, so whoever finds the service there gets a
        // running clock.
        clock->init();
        pagekit::Container::instance().put<app::TimeCenterService>(std::move(clock),
                                                                   pagekit::Container::Scope::Permanent);
    }

    // Orders are numbered `pageNo * 10 + i`. More than ten per page makes numbers, and with them
    // ids, repeat on the next page: with 12, page 0 ends at 11 while page 1 starts at 10. Keep
    // larger pages to tabs that don't load more.
    QJsonObject listData(int code, int pageNo) override
    {
        // Codes 10 to 14 get vehicle names on their orders and a `vehicles` list beside them; for
        // the other codes both are left out.
        const bool vehicleTab = code >= 10 && code <= 14;
        QJsonArray orders;
        // The first half goes to the first vehicle. With four orders, 0 and 1 ride in WJ-A-12 and
        // 2 and 3 in WJ-7; with twelve it is six each.
        for (int i = 0; i < ordersPerPage; ++i)
            orders.append(richOrder(code, pageNo * 10 + i,
                                    vehicleTab ? (i < ordersPerPage / 2 ? "WJ-A-12" : "WJ-7") : QString()));
        QJsonObject data{{"orders", orders}};
        if (vehicleTab) {
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            // Arrival is five minutes ahead, so the countdown uses the normal template and not the
            // overdue one. The names here must match those on the orders, as the orders carry no
            // vehicle id.
            QJsonObject first{{"vehicleId", 301},
                              {"vehicleName", "WJ-A-12"},
                              {"timestamp", now + 300},
                              {"normalTemplate", "预计${timestamp}后到站"},
                              {"overTimeTemplate", "已晚点${timestamp}"},
                              {"iconIndex", 1},
                              {"arrivedShop", true}};
            // Only the first vehicle of state 14 has a transfer task. The second has none on
            // purpose: it shows the text for no task, and its "修改" button starts a new transfer.
            if (code == 14)
                first.insert("extraData", QJsonObject{{"transferTask", QJsonObject{{"id", 7},
                                                                                   {"operationName", "管家老李"},
                                                                                   {"toVehicleName", "WJ-B-9"}}}});
            // The second vehicle has no timestamp or templates, only a placeholder, which its
            // countdown shows as it stands.
            data.insert("vehicles", QJsonArray{first, QJsonObject{{"vehicleId", 302},
                                                                  {"vehicleName", "WJ-7"},
                                                                  {"placeholder", "等待发车"}}});
        }
        return data;
    }

    /// Opens the board on `status` and waits for its cards (for its empty view without `withCards`).
    void show(OrderStatus status, bool withCards = true)
    {
        auto &binding = toolkit::Binding::ensureInitialized();
        // The app root is started once per test; a later `show()` in the same test reuses its
        // window and only changes the page.
        if (!window) {
            // A failed ASSERT in here ends `show()` alone; the calling test carries on with
            // whatever the members held before.
            ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
            window = binding.window();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        // Replaces the whole stack, so the pages and dialogs of an earlier step are gone when a
        // test shows another tab. Without a transition the page is in its final place at once,
        // which the position checks and clicks need.
        pagekit::Navigator::instance().offAll(
            pagekit::builder<app::RealTimeOrdersView>(),
            {{"status", QVariant::fromValue(status)}, {"title", app::orderGroupNameOf(status)}},
            pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        // Looked up after the navigation, so that `board` is the controller of the new page and
        // not the one of a page shown before.
        board = pagekit::Container::instance().find<RealTimeOrdersController>();
        binding.notifyFrameSwapped();
        page = pagekit::Navigator::instance().topRoute()->view()->item();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->window() == window && page->isVisible(); }, kWaitMs));
        // Called without a count because `show()` doesn't call `watch()`: `finishedLoads` isn't
        // counting this board, so waiting for a number of loads would time out.
        waitIdle();
        // Tab pages are named by their index, "page0", "page1" and so on. Later searches start
        // from this one, so that cards of other tabs aren't found.
        tabPage = findItem(page, QStringLiteral("page%1").arg(board->tabIndex()));
        ASSERT_NE(tabPage, nullptr);
        // Either kind of card will do, as a vehicle group can hold full or compact ones. An idle
        // controller isn't enough to go on: the items for its orders may not have been created
        // yet.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return withCards ? findItem(tabPage, "card") || findItem(tabPage, "compactCard")
                                 : findItem(tabPage, "emptyText") != nullptr;
            },
            kWaitMs));
        QTest::qWait(100);
    }

    // A missing item gives "<missing>" rather than an empty string, so a failed comparison tells
    // an absent item from an empty text.
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : "<missing>"; }
    // Null counts as not shown. `EXPECT_FALSE(shown(...))` therefore also passes when no item of
    // that name exists.
    static bool shown(QQuickItem *item) { return item && item->isVisible(); }

    /// The first full card of the shown tab (inside a vehicle group on the vehicle tabs).
    QQuickItem *firstFullCard() const
    {
        // Picks the visible card with the smallest scene y instead of the first one found, since
        // the order of items in the tree need not be their order on screen. The result is null
        // when no full card is visible.
        QQuickItem *first = nullptr;
        for (QQuickItem *card : findAllItems(tabPage, "card")) {
            if (card->isVisible() && (!first || card->mapToScene({0, 0}).y() < first->mapToScene({0, 0}).y()))
                first = card;
        }
        return first;
    }

    // Null until the first `show()` of a test.
    QQuickWindow *window = nullptr;
    // `page` and `tabPage` are set anew by each `show()`. Items found under the old page must be
    // looked up again afterwards.
    QQuickItem *page = nullptr;
    QQuickItem *tabPage = nullptr;
    /// Orders on each page of a tab (on the vehicle tabs, the first half in the first vehicle).
    int ordersPerPage = 4;
};

} // namespace

// Runs through all sixteen states and checks the topmost full card of each against the table. The
// fake orders carry more people than a tab should show, such as a loader in every state, so the
// rows depend on the state and not on which fields are filled.
TEST_F(BoardViewTest, EveryTabShowsItsPeopleAndItsActionButton)
{
    const struct
    {
        OrderStatus status;
        // An empty label means that the card has no visible button.
        const char *button;
        bool loader;
        bool butler;
        bool rider;
    } cases[] = {
        {OrderStatus::innerPrepare, "", false, false, false},
        {OrderStatus::pending, "派单", false, false, false},
        {OrderStatus::abnormal, "改派", false, false, true},
        {OrderStatus::addressAbnormal, "派单", false, false, false},
        {OrderStatus::preLoad, "改派", false, false, false},
        {OrderStatus::loading, "改派", true, false, false},
        {OrderStatus::loaded, "改派", false, true, false},
        {OrderStatus::arriving, "改派", false, true, false},
        {OrderStatus::arrived, "改派", false, true, false},
        {OrderStatus::relaying, "改派", false, true, false},
        {OrderStatus::taking, "改派", false, false, true},
        {OrderStatus::delivering, "重回台面", false, false, true},
        {OrderStatus::third_pending, "", false, false, false},
        {OrderStatus::third_assigned, "", false, false, false},
        {OrderStatus::third_arrive_shop, "", false, false, false},
        {OrderStatus::third_delivering, "", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.status));
        show(c.status);
        QQuickItem *card = firstFullCard();
        ASSERT_NE(card, nullptr);
        QQuickItem *button = findItem(card, "actionButton");
        EXPECT_EQ(shown(button), *c.button != '\0');
        if (*c.button) {
            EXPECT_EQ(textOf(findItem(card, "actionLabel")), QString::fromUtf8(c.button));
        }
        EXPECT_EQ(shown(findItem(card, "loaderRow")), c.loader);
        EXPECT_EQ(shown(findItem(card, "butlerRow")), c.butler);
        EXPECT_EQ(shown(findItem(card, "riderRow")), c.rider);
        // The first order has a community in every state, yet only the pending tab may show it.
        EXPECT_EQ(shown(findItem(card, "community")), c.status == OrderStatus::pending);
        if (c.status == OrderStatus::pending) {
            EXPECT_EQ(textOf(findItem(card, "community")), "社区:  望京西园");
        }
        const bool vehicleTab = app::isVehicleState(c.status);
        // The vehicle tabs don't load further pages; the other tabs do.
        EXPECT_EQ(findItem(tabPage, "list")->property("loadMoreEnabled").toBool(), !vehicleTab);
        // The tab strip can be scrolled from five tabs on; with fewer it stays fixed.
        EXPECT_EQ(findItem(page, "tabStrip")->property("interactive").toBool(), board->currentTabConfig().size() >= 5);
    }
}

TEST_F(BoardViewTest, AnOrderWithoutButlerShowsUnassignedWithoutPhoneAndIsInert)
{
    show(OrderStatus::relaying);
    QList<QQuickItem *> rows = findAllItems(tabPage, "butlerRow");
    // Sorted by height on screen, so that row 0 belongs to order 0, which has a butler, and row 1
    // to order 1, which has none.
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(textOf(findItem(rows.at(0), "name")), "管家老李");
    EXPECT_TRUE(shown(findItem(rows.at(0), "phoneIcon")));
    QQuickItem *unassigned = rows.at(1);
    EXPECT_EQ(textOf(findItem(unassigned, "role")) + " " + textOf(findItem(unassigned, "name")), "管家 暂未分配");
    EXPECT_FALSE(shown(findItem(unassigned, "phoneIcon")));
    // The depth of the stack shows whether the tap opened anything, be it a page or a dialog.
    const int depth = pagekit::Navigator::instance().depth();
    QTest::mouseClick(window, Qt::LeftButton, {}, unassigned->mapToScene({5, unassigned->height() / 2}).toPoint());
    // That nothing happens can't be waited for, so the test gives a dialog a fixed time to appear
    // before it compares.
    QTest::qWait(200);
    EXPECT_EQ(pagekit::Navigator::instance().depth(), depth);
    // The named butler asks before calling.
    QQuickItem *named = rows.at(0);
    QTest::mouseClick(window, Qt::LeftButton, {}, named->mapToScene({5, named->height() / 2}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().isDialogOpen(); }, kWaitMs));
    auto *dialog = top<app::ConfirmDialogView>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state()->content(), "打给管家老李");
}

TEST_F(BoardViewTest, VehicleGroupsShowShortNamesTransfersAndCompactCards)
{
    show(OrderStatus::arrived);
    QList<QQuickItem *> groups = findAllItems(tabPage, "vehicleGroup");
    // Sorted from top to bottom: group 0 is WJ-A-12, which has the transfer task, and group 1 is
    // WJ-7.
    std::sort(groups.begin(), groups.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    ASSERT_EQ(groups.size(), 2);
    // The short name is the part after the last hyphen with "车" added: "WJ-A-12" becomes "12车" and
    // "WJ-7" becomes "7车". The target of the transfer, "WJ-B-9", is cut in the same way to "9车".
    EXPECT_EQ(textOf(findItem(groups.at(0), "vehicleName")), "12车");
    EXPECT_EQ(textOf(findItem(groups.at(1), "vehicleName")), "7车");
    EXPECT_EQ(textOf(findItem(groups.at(0), "operationName")), "管家老李");
    EXPECT_EQ(textOf(findItem(groups.at(0), "transferTarget")), "将本车全部订单转移到9车");
    EXPECT_TRUE(shown(findItem(groups.at(1), "transferText")));
    EXPECT_EQ(textOf(findItem(groups.at(1), "transferText")), "暂无转移任务");
    // Only the start of the text is compared, because the time that follows it runs down while the
    // test runs.
    EXPECT_TRUE(textOf(findItem(findItem(groups.at(0), "vehicleCountdown"), "countdownText")).startsWith("预计"));
    EXPECT_EQ(textOf(findItem(findItem(groups.at(1), "vehicleCountdown"), "countdownText")), "等待发车");

    QQuickItem *compact = findItem(groups.at(0), "compactCard");
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(textOf(findItem(findItem(compact, "countdown"), "countdownText")), "已到站2分");
    // The figures come from the nested package data, two boxes and five orders, and not from the
    // order's `cargoNum` of 3.
    EXPECT_EQ(textOf(findItem(compact, "packageTag")), "包裹 2箱 5单");
    EXPECT_EQ(textOf(findItem(compact, "vehicleTag")), "12车");
    EXPECT_EQ(textOf(findItem(compact, "cabinetCode")), "开箱码 4821");
    render("arrived");

    // "修改" with a task edits it; without one it opens the vehicle's transfer.
    QQuickItem *modify = findItem(groups.at(1), "modifyButton");
    QTest::mouseClick(window, Qt::LeftButton, {},
                      modify->mapToScene({modify->width() / 2, modify->height() / 2}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([] { return pagekit::Navigator::instance().currentRoute() == "/RecordTransferView"; },
                                kWaitMs));
    // 302 is the id of WJ-7, so the button passed on the vehicle of its own group.
    EXPECT_EQ(pagekit::Navigator::instance().topRoute()->arguments().value("currentVehicleId").toLongLong(), 302);

    // Elsewhere on the group tabs there is no transfer row.
    show(OrderStatus::loaded);
    EXPECT_FALSE(shown(findItem(findItem(tabPage, "vehicleGroup"), "transferRow")));
}

TEST_F(BoardViewTest, TappingACardOpensItsDetailAndTheButtonItsAction)
{
    show(OrderStatus::pending);
    QQuickItem *card = firstFullCard();
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, card->mapToScene({card->width() - 20, 10}).toPoint());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return pagekit::Navigator::instance().currentRoute() == "/OrderDetailView"; }, kWaitMs));
    // The board stayed on the stack below the detail, so after going back the same card item can
    // be used again without a new search.
    pagekit::Navigator::instance().back();
    ASSERT_TRUE(QTest::qWaitFor([] { return pagekit::Navigator::instance().currentRoute() == "/RealTimeOrdersView"; },
                                kWaitMs));
    QQuickItem *button = findItem(card, "actionButton");
    QTest::mouseClick(window, Qt::LeftButton, {},
                      button->mapToScene({button->width() / 2, button->height() / 2}).toPoint());
    ASSERT_TRUE(
        QTest::qWaitFor([] { return pagekit::Navigator::instance().currentRoute() == "/DispatchOrderView"; }, kWaitMs));
}

TEST_F(BoardViewTest, TheScrollingTabBarOpensWithTheOpenedTabWhollyInView)
{
    // These are the six vehicle tabs, which share a strip too wide to show at once, so later ones
    // are in view only if the strip scrolls to them on opening.
    for (OrderStatus status : {OrderStatus::preLoad, OrderStatus::loading, OrderStatus::loaded, OrderStatus::arriving,
                               OrderStatus::arrived, OrderStatus::relaying}) {
        SCOPED_TRACE(int(status));
        show(status);
        QQuickItem *strip = findItem(page, "tabStrip");
        ASSERT_NE(strip, nullptr);
        ASSERT_TRUE(strip->property("interactive").toBool());
        QQuickItem *tab = findItem(strip, QStringLiteral("tab%1").arg(board->tabIndex()));
        ASSERT_NE(tab, nullptr);
        // Mapping into the strip's coordinates takes its scroll offset into account: a tab
        // scrolled out to the left gets a negative x. Half a pixel is allowed for fractional
        // positions.
        const QRectF inStrip = tab->mapRectToItem(strip, QRectF(0, 0, tab->width(), tab->height()));
        EXPECT_GE(inStrip.left(), -0.5);
        EXPECT_LE(inStrip.right(), strip->width() + 0.5);
        // A tab without width would pass both edge checks, so its width is checked as well.
        EXPECT_GT(tab->width(), 0);
        if (status == OrderStatus::relaying)
            render("relaying-tab-bar");
    }
}

TEST_F(BoardViewTest, AShortTapOnTheAddressOpensTheDetailALongPressOnlyCopies)
{
    show(OrderStatus::pending);
    QQuickItem *card = firstFullCard();
    ASSERT_NE(card, nullptr);
    QQuickItem *address = findItem(card, "address");
    ASSERT_NE(address, nullptr);
    const QPoint onAddress = address->mapToScene({10, address->height() / 2}).toPoint();

    // Emptied first, so that the address found there later can only come from this long press.
    QGuiApplication::clipboard()->clear();
    QTest::mousePress(window, Qt::LeftButton, {}, onAddress);
    // Held for a second, longer than Qt's default press-and-hold interval of 800 ms, so that it
    // counts as a long press.
    QTest::qWait(1000);
    QTest::mouseRelease(window, Qt::LeftButton, {}, onAddress);
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->text() == "望京西园1号楼"; }, kWaitMs));
    // Leaves time for a detail page to open, which the release after a long press must not cause.
    QTest::qWait(200);
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/RealTimeOrdersView");

    QTest::mouseClick(window, Qt::LeftButton, {}, onAddress);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return pagekit::Navigator::instance().currentRoute() == "/OrderDetailView"; }, kWaitMs));
}

TEST_F(BoardViewTest, AnEmptyTabShowsItsPlaceholderAsWideAsTheScreen)
{
    // One plain tab and one with vehicle groups, since the two build their lists differently.
    for (OrderStatus status : {OrderStatus::pending, OrderStatus::loaded}) {
        SCOPED_TRACE(int(status));
        // Set before `show()`, because the page loads as it opens. The override replaces the whole
        // reply, so the loaded tab gets no `vehicles` either.
        overrides.insert(app::orderStatusCode(status), envelope(QJsonObject{{"orders", QJsonArray{}}}));
        show(status, false);
        QQuickItem *empty = findItem(tabPage, "refreshEmpty");
        ASSERT_NE(empty, nullptr);
        // `value(0)` gives null when there are no children, which the next line reports as a
        // failure; `at(0)` would be out of range.
        QQuickItem *block = empty->childItems().value(0);
        ASSERT_NE(block, nullptr);
        const QRectF onScreen = block->mapRectToScene(QRectF(0, 0, block->width(), block->height()));
        EXPECT_DOUBLE_EQ(onScreen.left(), 0);
        EXPECT_DOUBLE_EQ(onScreen.width(), window->width());
        QQuickItem *text = findItem(tabPage, "emptyText");
        EXPECT_EQ(textOf(text), "暂无数据");
        const QRectF textRect = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        // The centre of the text may be a pixel off, as its width need not be even; the block
        // around it must match the window exactly.
        EXPECT_NEAR(textRect.center().x(), window->width() / 2.0, 1);
        if (status == OrderStatus::pending)
            render("pending-empty");
    }
}

// The pictures aren't compared with anything: the test fails only if a tab doesn't come up. The
// arrived tab is missing from the table because the vehicle group test renders it.
TEST_F(BoardViewTest, RendersARiderTabTheVehicleTabsAndAnOutsideCourierTab)
{
    const struct
    {
        OrderStatus status;
        const char *name;
    } cases[] = {
        {OrderStatus::taking, "taking"},
        {OrderStatus::preLoad, "preload"},
        {OrderStatus::loading, "loading"},
        {OrderStatus::loaded, "loaded"},
        {OrderStatus::arriving, "arriving"},
        {OrderStatus::relaying, "relaying"},
        {OrderStatus::third_assigned, "third-assigned"},
        {OrderStatus::abnormal, "abnormal"},
        {OrderStatus::pending, "pending"},
    };
    for (const auto &c : cases) {
        show(c.status);
        render(QString::fromLatin1(c.name));
    }
}

// The board under a tapped notification's detail is hidden; back from the detail, its list is
// where it was left: scrolled to its end, the first vehicle's transfer row and package line
// still counted above it.
TEST_F(BoardViewTest, ABoardUnderANotificationsDetailKeepsItsScrollPosition)
{
    // Set before the board loads. Six orders per vehicle make the list taller than the screen,
    // without which there would be no position to lose.
    ordersPerPage = 12;
    show(OrderStatus::arrived);
    QQuickItem *list = findItem(tabPage, "list");
    ASSERT_TRUE(found(list, "list"));
    ASSERT_TRUE(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
    QTest::qWait(100);
    const qreal endY = list->property("contentY").toReal();
    QList<QQuickItem *> groups = findAllItems(tabPage, "vehicleGroup");
    ASSERT_EQ(groups.size(), 2);
    // Takes the lower of the two groups by position, whatever order the search returned them in.
    QQuickItem *last = groups.at(0)->y() > groups.at(1)->y() ? groups.at(0) : groups.at(1);
    // Measured against the top edge of the list, so a negative value means that the group begins
    // above the visible part. That is required here, as it proves that the list was really
    // scrolled.
    const qreal lastAt = last->mapToItem(list, QPointF(0, 0)).y();
    ASSERT_LT(lastAt, 0) << "the list fits the screen: no scroll to keep";
    render("board-under-detail-1-end");

    // Hides the fixture's `board` in this test: it is the page's item, not the controller. The
    // guarded pointer turns null if the item is destroyed, which the check after the return uses.
    const QPointer<QQuickItem> board = page;
    pagekit::Route *boardRoute = pagekit::Navigator::instance().topRoute();
    // The reply has to be in place before the notification is opened, since the detail asks for
    // its order as soon as it appears.
    answer(app::OrderDetailController::kDetailPath,
           FakeHttpReply::json(R"({"code":0,"data":{"id":900005,"title":"#900005","taskStatus":2,"taskType":1}})"));
    app::JpushUtil::onOpenNotification({{"extras", QVariantMap{{"orderIds", "900005"}}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().topRoute() != boardRoute; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board->isVisible(); }, kWaitMs))
        << "the board stayed shown under the detail";
    render("board-under-detail-2-over");

    QQuickItem *detail = pagekit::Navigator::instance().topRoute()->view()->item();
    tap(findItem(findItem(detail, "topBar"), "leading"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().topRoute() == boardRoute; }, kWaitMs));
    render("board-under-detail-3-back");
    ASSERT_FALSE(board.isNull());
    // Both values are compared exactly. `contentY` alone could stay the same while the heights
    // above the last group changed, so the group's place in the list is checked too.
    EXPECT_EQ(list->property("contentY").toReal(), endY);
    EXPECT_EQ(last->mapToItem(list, QPointF(0, 0)).y(), lastAt);
}
