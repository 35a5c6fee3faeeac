// The live board's controller against a fake list server: what it asks for when it opens and
// pages, how replies land in the list of the tab they were asked for (late ones included), the
// vehicle grouping, and what each action opens and does with the page's result.
#include "board_fixture.h"

#include "modules/code_scan/views/code_scan_view.h"
#include "modules/dispatch_order/views/dispatch_order_view.h"
#include "modules/order_detail/views/order_detail_view.h"
#include "modules/record_transfer/views/record_transfer_view.h"
#include "modules/search_page/views/search_page_view.h"
#include "modules/select_butler/views/select_butler_view.h"
#include "modules/transfer_task_modify/views/transfer_task_modify_view.h"

using namespace boardtest;
using app::LoadState;
using app::TaskModel;
using pagekit::Navigator;

namespace {

using BoardControllerTest = BoardFixture;

// A valid variant that holds null. It differs from the invalid variant that a map returns for a
// missing key, so comparing with it shows that an argument was passed, and passed as null.
QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

} // namespace

TEST_F(BoardControllerTest, OpensOnTheTabOfItsStateAndLoadsItsFirstPage)
{
    // The index is the tab's place within its group, and the code is the status sent to the server
    // and the key of the tab's list. They are unrelated: arriving is tab 3 of its group but has
    // code 13.
    const struct
    {
        OrderStatus status;
        const char *group;
        int tabCount;
        int index;
        int code;
    } cases[] = {
        {OrderStatus::innerPrepare, "待处理订单", 4, 0, -1},
        {OrderStatus::pending, "待处理订单", 4, 1, 0},
        {OrderStatus::abnormal, "待处理订单", 4, 2, 5},
        {OrderStatus::addressAbnormal, "待处理订单", 4, 3, 6},
        {OrderStatus::preLoad, "无人车订单", 6, 0, 10},
        {OrderStatus::loading, "无人车订单", 6, 1, 11},
        {OrderStatus::loaded, "无人车订单", 6, 2, 12},
        {OrderStatus::arriving, "无人车订单", 6, 3, 13},
        {OrderStatus::arrived, "无人车订单", 6, 4, 14},
        {OrderStatus::relaying, "无人车订单", 6, 5, 15},
        {OrderStatus::taking, "骑手订单", 2, 0, 1},
        {OrderStatus::delivering, "骑手订单", 2, 1, 2},
        {OrderStatus::third_pending, "第三方订单", 4, 0, 20},
        {OrderStatus::third_assigned, "第三方订单", 4, 1, 21},
        {OrderStatus::third_arrive_shop, "第三方订单", 4, 2, 22},
        {OrderStatus::third_delivering, "第三方订单", 4, 3, 23},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Removes the previous case's board and its recorded requests, so that the count of one
        // below covers this opening alone.
        Navigator::instance().reset();
        server.clearRequests();
        open(c.status, QString::fromUtf8(c.group));
        EXPECT_EQ(board->title(), QString::fromUtf8(c.group));
        EXPECT_EQ(board->status(), c.status);
        EXPECT_EQ(board->currentTabConfig().size(), c.tabCount);
        EXPECT_EQ(board->tabIndex(), c.index);
        // There is a list for every tab of the group from the start, though only the selected tab
        // has asked for data.
        EXPECT_EQ(board->ordersByCode().size(), c.tabCount);
        const auto requests = listRequests();
        ASSERT_EQ(requests.size(), 1);
        // Form values arrive as text, so preLoad has to send "10" as its status. The whole map is
        // compared, which also rules out extra fields.
        EXPECT_EQ(formOf(requests.at(0)),
                  (QVariantMap{{"pageNo", "0"}, {"pageSize", "10"}, {"status", QString::number(c.code)}}));
        EXPECT_EQ(board->loadState(), LoadState::success);
        EXPECT_EQ(board->ordersOf(c.code)->count(), 10);
    }
}

TEST_F(BoardControllerTest, ATabChangeShowsTheLoadingViewAndAPullShowsTheOverlay)
{
    open(OrderStatus::pending);
    // Slows the replies for code 5, the abnormal tab, so that both kinds of loading can be
    // observed before they end.
    delays.insert(5, 400ms);
    board->onPageChanged(2);
    EXPECT_EQ(board->status(), OrderStatus::abnormal);
    EXPECT_EQ(board->loadState(), LoadState::loading);
    // 150 ms lies well inside the delay of 400 ms, so the overlay is looked for while the reply is
    // still outstanding.
    QTest::qWait(150);
    EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
    waitIdle(2);
    EXPECT_EQ(titles(5).size(), 10);

    // The list already has content here, so loadState stays at success during the load and only
    // the overlay shows that something is going on.
    board->fetchData();
    EXPECT_TRUE(QTest::qWaitFor([] { return app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    EXPECT_EQ(board->loadState(), LoadState::success);
    EXPECT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
}

TEST_F(BoardControllerTest, PullUpAppendsTheNextPageExceptOnVehicleTabsAndPullDownStartsAgain)
{
    // Relaying stands in the vehicle group, yet it appends further pages just as pending does; the
    // replacing behaviour is checked with loaded further down.
    for (const OrderStatus status : {OrderStatus::pending, OrderStatus::relaying}) {
        Navigator::instance().reset();
        server.clearRequests();
        open(status);
        const int code = app::orderStatusCode(status);
        // False asks for the page after the current one, while a call without an argument starts
        // again at page 0.
        board->fetchData(false);
        waitIdle(2);
        EXPECT_EQ(board->pageNo(), 1);
        EXPECT_EQ(formOf(listRequests().at(1)).value("pageNo"), "1");
        ASSERT_EQ(titles(code).size(), 20);
        // The titles are numbered on across pages, so the last of twenty being 19 shows that the
        // second page was added behind the first.
        EXPECT_EQ(titles(code).at(19), QStringLiteral("S%1-19").arg(code));

        board->fetchData();
        waitIdle(3);
        EXPECT_EQ(board->pageNo(), 0);
        // Ten and not thirty: the first page replaces everything collected so far.
        EXPECT_EQ(titles(code).size(), 10);
    }

    // A vehicle tab's list is replaced by every load, whatever page is asked for.
    Navigator::instance().reset();
    open(OrderStatus::loaded);
    board->fetchData(false);
    QTest::qWait(300);
    EXPECT_EQ(titles(12).size(), 10);
}

TEST_F(BoardControllerTest, AFailedNextPageShowsTheErrorViewAndItsRetryStartsFromPageZero)
{
    open(OrderStatus::pending);
    // The reply arrives normally but carries a code that the board treats as a refusal, so this
    // tests the error path without a broken connection.
    overrides.insert(0, envelope({}, 4001));
    board->fetchData(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->loadState() == LoadState::error; }, kWaitMs));
    EXPECT_EQ(titles(0).size(), 10); // the list keeps what it had
    EXPECT_TRUE(toasts.contains("不行"));

    overrides.clear();
    board->fetchData(); // the error view's retry
    // The third load, after the opening one and the refused one.
    waitIdle(3);
    // The refused load had asked for page 1. The retry begins at 0 and does not repeat that page.
    EXPECT_EQ(formOf(listRequests().last()).value("pageNo"), "0");
    EXPECT_EQ(board->loadState(), LoadState::success);
}

TEST_F(BoardControllerTest, VehicleTabsGroupTheOrdersUnderTheirVehiclesArrivedFirst)
{
    // An undefined value leaves arrivedShop out. A default QJsonValue is null and not undefined,
    // so T-3 is sent with an explicit null.
    auto vehicle = [](int id, const char *name, QJsonValue arrived, qint64 timestamp = 0) {
        QJsonObject state{{"vehicleId", id}, {"vehicleName", name}, {"timestamp", timestamp}};
        if (!arrived.isUndefined())
            state.insert("arrivedShop", arrived);
        return state;
    };
    // T-2 appears twice under different ids, since states are merged by name. T-6 has no orders in
    // the list below.
    const QJsonArray vehicles{vehicle(1, "T-1", false),        vehicle(2, "T-2", true, 111),
                              vehicle(3, "T-3", QJsonValue()), vehicle(4, "T-2", true, 222),
                              vehicle(5, "T-5", true),         vehicle(6, "T-6", false)};
    // T-9 is named by an order but is missing from the vehicles, and T-1 has two orders that are
    // not next to each other.
    const QJsonArray orders{orderJson(14, 0, "T-1"), orderJson(14, 1, "T-2"), orderJson(14, 2, "T-3"),
                            orderJson(14, 3, "T-1"), orderJson(14, 4, "T-5"), orderJson(14, 5, "T-9")};
    overrides.insert(14, envelope({{"orders", orders}, {"vehicles", vehicles}}));
    open(OrderStatus::arrived);

    QStringList names;
    for (const auto &[name, state] : board->vehicleStates())
        names.append(name.value_or("<null>"));
    // Arrived vehicles come first, then the others, both in the order of the reply. A null
    // arrivedShop counts as not arrived, which keeps T-3 between T-1 and T-6.
    EXPECT_EQ(names, (QStringList{"T-2", "T-5", "T-1", "T-3", "T-6"}));
    EXPECT_EQ(board->vehicleStates().at(0).second.timestamp, 222); // the later state, the first place

    // Groups: vehicles with orders only, each with its orders in list order.
    auto *groups = board->vehicleGroups();
    // Six states give five names, and T-6 drops out for want of orders, which leaves four. The
    // order for T-9 opens no group of its own.
    ASSERT_EQ(groups->count(), 4);
    QStringList shown;
    for (int row = 0; row < groups->count(); ++row) {
        QStringList own;
        for (const TaskModel &order : groups->ordersAt(row)->orders())
            own.append(order.title.value_or(""));
        shown.append(groups->stateAt(row).vehicleName.value_or("") + ":" + own.join(","));
    }
    EXPECT_EQ(shown, (QStringList{"T-2:S14-1", "T-5:S14-4", "T-1:S14-0,S14-3", "T-3:S14-2"}));
    EXPECT_EQ(groups->data(groups->index(0), app::VehicleGroupModel::HeaderNameRole).toString(), "2车");
}

TEST_F(BoardControllerTest, EachReplyFillsOnlyTheListOfTheTabItWasAskedFor)
{
    // Set before the board opens, because it is the very first load that has to come late.
    delays.insert(0, 600ms);
    // Opened by hand here, so that the tab can be changed while the first reply is still on its
    // way.
    pagekit::Navigator::instance().to(pagekit::builder<app::RealTimeOrdersView>(),
                                      {{"status", QVariant::fromValue(OrderStatus::pending)}, {"title", "T"}});
    board = pagekit::Container::instance().find<RealTimeOrdersController>();
    watch();
    board->onPageChanged(2); // "配送异常" answers at once; "台面订单" comes late
    waitIdle(2);
    EXPECT_EQ(board->status(), OrderStatus::abnormal);
    EXPECT_EQ(titles(5).first(), "S5-0");
    // The late reply fills the list of code 0 although another tab is selected, and the checks
    // below make sure that it leaves the selected tab's list and state alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return board->ordersOf(0)->count() == 10; }, kWaitMs));
    EXPECT_EQ(titles(0).first(), "S0-0");
    EXPECT_EQ(titles(5).first(), "S5-0");
    EXPECT_EQ(board->loadState(), LoadState::success);

    // Two loads of one tab: the older reply, arriving last, is dropped.
    delays.insert(5, 500ms);
    tag = "-old";
    board->fetchData();
    // The first request must have reached the server before the delay and the tag change;
    // otherwise it could be answered with the new values and there would be no old reply to drop.
    ASSERT_TRUE(server.waitForRequests(server.requestCount() + 1, std::chrono::milliseconds(kWaitMs)));
    delays.remove(5);
    tag = "-new";
    board->fetchData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles(5).first() == "S5-0-new"; }, kWaitMs));
    // Longer than the delay of 500 ms, so the old reply has arrived by the time the list is
    // checked again.
    QTest::qWait(700);
    EXPECT_EQ(titles(5).first(), "S5-0-new");
}

TEST_F(BoardControllerTest, OnlyTheSelectedVehicleTabsLatestReplyBuildsTheGroups)
{
    // A reply with one order and one vehicle of the same name, so each tab's data yields exactly
    // one group and its name tells where the group came from.
    auto data = [](int code, const char *vehicle) {
        return envelope({{"orders", QJsonArray{orderJson(code, 0, vehicle)}},
                         {"vehicles", QJsonArray{QJsonObject{{"vehicleId", 1}, {"vehicleName", vehicle}}}}});
    };
    overrides.insert(12, data(12, "L-12"));
    overrides.insert(13, data(13, "A-13"));
    open(OrderStatus::loaded);
    ASSERT_EQ(board->vehicleGroups()->count(), 1);

    delays.insert(12, 500ms);
    board->fetchData();
    board->onPageChanged(3); // "在途中" answers first; "已装车"'s late reply must not regroup
    // The third request is the one for the new tab; opening the board and the reload before it
    // account for the first two.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return board->ordersOf(12)->count() == 1 && listRequests().size() == 3; }, kWaitMs));
    // Outlasts the delay of 500 ms, so the reply for the tab just left has come in before the
    // groups are checked.
    QTest::qWait(800);
    ASSERT_EQ(board->vehicleGroups()->count(), 1);
    EXPECT_EQ(board->vehicleGroups()->stateAt(0).vehicleName, "A-13");
    EXPECT_EQ(board->vehicleStates().size(), 1);
}

TEST_F(BoardControllerTest, AReplyWithoutReadableOrdersChangesNothing)
{
    // A good reply comes first, so there is a list, a group and a vehicle state that the
    // unreadable replies could wrongly replace.
    overrides.insert(14, envelope({{"orders", QJsonArray{orderJson(14, 0, "V-1")}},
                                   {"vehicles", QJsonArray{QJsonObject{{"vehicleId", 1}, {"vehicleName", "V-1"}}}}}));
    open(OrderStatus::arrived);
    ASSERT_EQ(board->vehicleGroups()->count(), 1);
    const QJsonArray otherVehicles{QJsonObject{{"vehicleId", 2}, {"vehicleName", "V-2"}}};
    // Three unreadable forms: null, a text, and an array whose entries are not objects. A default
    // QJsonValue is null, so the first is sent as a field and not left out.
    for (const QJsonValue &orders : {QJsonValue(), QJsonValue("x"), QJsonValue(QJsonArray{1, 2})}) {
        QJsonObject data{{"vehicles", otherVehicles}};
        if (!orders.isUndefined())
            data.insert("orders", orders);
        overrides.insert(14, envelope(data));
        // Read before the load starts, so the wait below is for this very load and not for an
        // earlier one.
        const int before = finishedLoads;
        board->fetchData();
        waitIdle(before + 1);
        QTest::qWait(200);
        // Such a reply is no error: the load ends in success, but the vehicles it brings are
        // ignored together with its orders, so V-2 must not appear.
        EXPECT_EQ(board->loadState(), LoadState::success);
        EXPECT_EQ(titles(14), QStringList{"S14-0"});
        ASSERT_EQ(board->vehicleGroups()->count(), 1);
        EXPECT_EQ(board->vehicleStates().at(0).first, "V-1");
    }
}

TEST_F(BoardControllerTest, RepliesAfterTheBoardClosedTouchNothing)
{
    open(OrderStatus::pending);
    // Fetched while the board is open, so that the same list can be examined after the board has
    // closed.
    auto *list = board->ordersOf(0);
    delays.insert(0, 400ms);
    tag = "-late";
    board->fetchData();
    // The second request is the delayed one. It has to be on its way before the board goes, or no
    // reply would arrive after the closing.
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
    Navigator::instance().removeRoute(Navigator::instance().topRoute());
    EXPECT_TRUE(board->isClosed());
    QTest::qWait(700);
    // Without the "-late" ending this is still the title from the opening load.
    EXPECT_EQ(list->orders().first().title, "S0-0");
}

TEST_F(BoardControllerTest, ActionsOpenTheirPagesAndReloadByTheTableOfResults)
{
    open(OrderStatus::pending);
    const QVariant order = QVariant::fromValue(board->ordersOf(0)->at(3));
    const auto transfer = app::TransferTask::fromJson(QJsonObject{{"id", 9}, {"toVehicleName", "A-2"}});
    // Dispatch and butler reload only when the page returns true. Transfer, transfer edit and scan
    // reload whatever comes back, even false or nothing. Search and detail do not reload, even on
    // true. An empty result stands for a plain step back.
    const struct
    {
        const char *name;
        std::function<void()> act;
        const char *route;
        QVariantMap arguments;
        QVariant result;
        bool reloads;
    } cases[] = {
        {"dispatch true", [&] { board->dispatchOrder(order); }, "/DispatchOrderView", {{"model", order}}, true, true},
        {"dispatch false",
         [&] { board->dispatchOrder(order); },
         "/DispatchOrderView",
         {{"model", order}},
         false,
         false},
        {"dispatch back", [&] { board->dispatchOrder(order); }, "/DispatchOrderView", {{"model", order}}, {}, false},
        {"butler true", [&] { board->rebindButler(order); }, "/SelectButlerView", {{"model", order}}, true, true},
        {"butler back", [&] { board->rebindButler(order); }, "/SelectButlerView", {{"model", order}}, {}, false},
        {"transfer edit",
         [&] { board->jumpTransferModify(QVariant::fromValue(transfer)); },
         "/TransferTaskModifyView",
         {{"transferTask", QVariant::fromValue(transfer)}},
         {},
         true},
        {"transfer",
         [&] { board->transferRecord(QVariant(qint64(301))); },
         "/RecordTransferView",
         {{"currentVehicleId", qint64(301)}},
         false,
         true},
        {"scan", [&] { board->goScan(); }, "/CodeScanView", {}, {}, true},
        {"search", [&] { board->goSearch(); }, "/SearchPageView", {}, true, false},
        {"detail", [&] { board->goToDetail(order); }, "/OrderDetailView", {}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        ASSERT_EQ(Navigator::instance().currentRoute(), c.route);
        // The detail page gets flags that depend on the tab, and these have their own test below;
        // here its route is enough.
        if (QString::fromUtf8(c.route) != "/OrderDetailView") {
            EXPECT_EQ(Navigator::instance().topRoute()->arguments(), c.arguments);
        }
        // Counted after the page has opened and before it closes, so a further request can only
        // come from the way back.
        const auto before = listRequests().size();
        Navigator::instance().back(c.result);
        QTest::qWait(100);
        if (c.reloads) {
            waitIdle(int(before) + 1);
            EXPECT_EQ(formOf(listRequests().last()).value("pageNo"), "0");
        } else {
            // That nothing happens cannot be waited for, so a late reload gets some time to show
            // up before the counts are compared.
            QTest::qWait(200);
            EXPECT_EQ(listRequests().size(), before);
        }
        EXPECT_EQ(Navigator::instance().currentRoute(), "/RealTimeOrdersView");
    }
}

TEST_F(BoardControllerTest, DetailDispatchAndButlerChoiceAlwaysGetAFreshController)
{
    open(OrderStatus::loaded);
    const QVariant order = QVariant::fromValue(board->ordersOf(12)->at(0));
    auto &container = pagekit::Container::instance();
    // Plants a controller under the permanent scope, which the action has to replace: a page that
    // found it would go on with the state of an earlier order.
    auto stale = container.put<app::DispatchOrderController>(std::make_unique<app::DispatchOrderController>(),
                                                             pagekit::Container::Scope::Permanent);
    board->dispatchOrder(order);
    // Both halves matter: the old controller has to be closed, and the container has to hand out a
    // different one.
    EXPECT_TRUE(stale->isClosed());
    EXPECT_NE(container.find<app::DispatchOrderController>(), stale);
    Navigator::instance().back();

    auto staleButler = container.put<app::SelectButlerController>(std::make_unique<app::SelectButlerController>(),
                                                                  pagekit::Container::Scope::Permanent);
    board->runAction(OrderStatus::loaded, order); // "改派" on a butler tab is the butler choice
    EXPECT_EQ(Navigator::instance().currentRoute(), "/SelectButlerView");
    EXPECT_TRUE(staleButler->isClosed());
    Navigator::instance().back();

    auto staleDetail = container.put<app::OrderDetailController>(std::make_unique<app::OrderDetailController>(),
                                                                 pagekit::Container::Scope::Permanent);
    board->goToDetail(order);
    EXPECT_TRUE(staleDetail->isClosed());
    EXPECT_NE(container.find<app::OrderDetailController>(), staleDetail);
}

TEST_F(BoardControllerTest, TheDetailGetsTheFlagsOfTheSelectedTab)
{
    // Null and false are different answers here. For delivering both flags are passed as null, for
    // addressAbnormal both as false, and pending mixes true with null.
    const struct
    {
        OrderStatus status;
        QVariant showRepair;
        QVariant abnormal;
        bool cancelThird;
    } cases[] = {
        {OrderStatus::delivering, nullValue(), nullValue(), false},
        {OrderStatus::addressAbnormal, false, false, false},
        {OrderStatus::abnormal, true, true, false},
        {OrderStatus::pending, true, nullValue(), false},
        {OrderStatus::third_pending, nullValue(), nullValue(), true},
        {OrderStatus::third_assigned, nullValue(), nullValue(), true},
        {OrderStatus::third_arrive_shop, nullValue(), nullValue(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.status));
        Navigator::instance().reset();
        open(c.status);
        const TaskModel order = board->ordersOf(app::orderStatusCode(c.status))->at(1);
        board->goToDetail(QVariant::fromValue(order));
        ASSERT_EQ(Navigator::instance().currentRoute(), "/OrderDetailView");
        const QVariantMap arguments = Navigator::instance().topRoute()->arguments();
        EXPECT_EQ(arguments.value("taskModel").value<TaskModel>(), order);
        EXPECT_EQ(arguments.value("showRepair"), c.showRepair);
        EXPECT_EQ(arguments.value("abnormal"), c.abnormal);
        // This flag is a plain boolean in all seven cases, true only for third_pending and
        // third_assigned; from third_arrive_shop on it is false.
        EXPECT_EQ(arguments.value("cancelThird"), QVariant(c.cancelThird));
    }
}

TEST_F(BoardControllerTest, SendingBackToTheCounterAsksFirstThenPostsAndReloads)
{
    open(OrderStatus::delivering);
    const TaskModel order = board->ordersOf(2)->at(2);
    answer(RealTimeOrdersController::kReSchedulePath, FakeHttpReply::json(envelope({})));

    board->rebindRider(QVariant::fromValue(order));
    auto *dialog = top<app::ConfirmDialogView>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->state()->title(), "确认要将 S2-2 派回台面？");
    // Cancelling must leave the server untouched, which the empty request list confirms after a
    // pause.
    dialog->state()->cancelTapped();
    QTest::qWait(200);
    EXPECT_TRUE(requestsTo(RealTimeOrdersController::kReSchedulePath).isEmpty());

    // Taken before the confirmed attempt. Both later checks count from here: one more list request
    // after success, and still just that one after the refusal.
    const auto before = listRequests().size();
    board->rebindRider(QVariant::fromValue(order));
    top<app::ConfirmDialogView>()->state()->confirmTapped();
    // The request is sent only after the confirmation and takes time to arrive, so it has to be
    // there before its form is read.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(RealTimeOrdersController::kReSchedulePath).size() == 1; }, kWaitMs));
    EXPECT_EQ(formOf(requestsTo(RealTimeOrdersController::kReSchedulePath).at(0)),
              (QVariantMap{{"orderId", "2002"}, {"notAutoDispatchTo", "1"}}));
    waitIdle(int(before) + 1);
    EXPECT_EQ(Navigator::instance().currentRoute(), "/RealTimeOrdersView");
    EXPECT_EQ(board->status(), OrderStatus::delivering);

    // A refusal: the message shows, nothing reloads.
    answer(RealTimeOrdersController::kReSchedulePath, FakeHttpReply::json(envelope({}, 4003)));
    board->rebindRider(QVariant::fromValue(order));
    top<app::ConfirmDialogView>()->state()->confirmTapped();
    // The requests are not cleared in between, so the second one is the refused attempt.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(RealTimeOrdersController::kReSchedulePath).size() == 2; }, kWaitMs));
    QTest::qWait(300);
    // Still the single reload from the accepted attempt; the refusal has added none.
    EXPECT_EQ(listRequests().size(), before + 1);

    // Confirmed after the board has gone: nothing is sent.
    board->rebindRider(QVariant::fromValue(order));
    auto *late = top<app::ConfirmDialogView>();
    // The dialog lies on top at depth - 1, so depth - 2 is the board beneath it. Removing that
    // route leaves the dialog open with its board gone.
    Navigator::instance().removeRoute(Navigator::instance().routes().at(Navigator::instance().depth() - 2));
    late->state()->confirmTapped();
    QTest::qWait(300);
    // Still the two requests from before: the confirmation has to notice that the board is closed
    // and send nothing.
    EXPECT_EQ(requestsTo(RealTimeOrdersController::kReSchedulePath).size(), 2);
}
