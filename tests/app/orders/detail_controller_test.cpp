// The order detail's controller against a fake server: what it loads when it opens, its
// confirmed actions, the results of the pages it opens, and pages stacked over each other.
#include "board_fixture.h"

#include "modules/correct_location/views/correct_location_view.h"
#include "modules/dispatch_order/views/dispatch_order_view.h"
#include "modules/order_detail/views/order_detail_view.h"
#include "modules/order_location_map/views/order_location_map_view.h"

using namespace boardtest;
using app::OrderDetail;
using app::OrderDetailController;
using app::TaskModel;
using pagekit::Navigator;

namespace {

// Serial, customer and remark differ from those of the order in `withTask`, so a test can tell
// from one value whether the page shows the reply or what it was passed.
const QJsonObject kDetailJson{{"id", 77},
                              {"title", "美团#77"},
                              {"serial", "S-77-NEW"},
                              {"taskStatus", 0},
                              {"receiverName", "新顾客"},
                              {"remark", "新备注"},
                              {"deliveryLocation", QJsonObject{{"lat", 39.9}, {"lng", 116.4}}},
                              {"isAddressModifyAble", true}};

// Drives the controller of a detail page without the app root. `push()` opens the page,
// `withTask()` builds its arguments, and the tests then call the controller, answer its dialogs
// and pages, and look at the requests that the fake server received.
class DetailControllerTest : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // The default reply for a detail request; a test that needs a failure or a delay sets
        // another one for the same path.
        answer(OrderDetailController::kDetailPath, FakeHttpReply::json(envelope(kDetailJson)));
    }

    /// Pushes a detail page as the board does; returns its controller and its awaited result.
    OrderDetailController *push(const QVariantMap &arguments, pagekit::Result *result = nullptr)
    {
        // The detail is never the first page: the board, a list or the home lies beneath.
        if (Navigator::instance().depth() == 0)
            Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
        // Takes the controller of an earlier detail out of the container, so that the new page
        // gets its own instead of sharing the one below.
        pagekit::Container::instance().remove<OrderDetailController>();
        const pagekit::Result pushed = Navigator::instance().to(pagekit::builder<app::OrderDetailView>(), arguments);
        if (result)
            *result = pushed;
        // Asks the page on top rather than the container, so the controller is the one this page
        // uses; null if the top page isn't a detail.
        auto *view = qobject_cast<app::OrderDetailView *>(Navigator::instance().topRoute()->view());
        return view ? view->controller() : nullptr;
    }

    static QVariantMap withTask(QVariantMap arguments = {})
    {
        // The order is added to the given arguments, so a test passes only what is special to it.
        // A "taskModel" among them would be replaced.
        arguments.insert(
            "taskModel",
            QVariant::fromValue(TaskModel::fromJson(
                {{"id", 77}, {"title", "美团#77"}, {"serial", "S-77"}, {"receiverName", "顾客"}, {"remark", "备注"}})));
        return arguments;
    }

    qsizetype detailRequests() const { return requestsTo(OrderDetailController::kDetailPath).size(); }
};

} // namespace

TEST_F(DetailControllerTest, APassedDetailShowsAtOnceWithoutARequest)
{
    // The detail may come under either key, and both must spare the request.
    for (const char *key : {"orderDetail", "detailModel"}) {
        SCOPED_TRACE(key);
        Navigator::instance().reset();
        server.clearRequests();
        // Status 6 differs from the server's 0, so a detail loaded in spite of the passed one
        // would be noticed.
        OrderDetailController *page = push(
            withTask({{key, QVariant::fromValue(OrderDetail::fromJson({{"taskStatus", 6}}))}}));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->detail().taskStatus, 6);
        // A request that isn't sent can't be waited for; a fixed pause gives it the chance to show
        // up.
        QTest::qWait(300);
        EXPECT_EQ(detailRequests(), 0);
    }
}

TEST_F(DetailControllerTest, WithoutADetailItLoadsOnceAndAFailureKeepsThePassedOrder)
{
    // The null "showRepair" checks that a key which is present but empty counts as false.
    OrderDetailController *page = push(withTask({{"showRepair", QVariant::fromValue(nullptr)}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->detail().taskStatus == 0; }, kWaitMs));
    EXPECT_EQ(detailRequests(), 1);
    EXPECT_EQ(formOf(requestsTo(OrderDetailController::kDetailPath).at(0)), (QVariantMap{{"orderId", "77"}}));
    // Both models come from the one reply; the card's order follows it.
    EXPECT_EQ(page->taskModel().serial, "S-77-NEW");
    EXPECT_EQ(page->customerName(), "新顾客");
    EXPECT_FALSE(page->showRepair());

    Navigator::instance().reset();
    answer(OrderDetailController::kDetailPath, FakeHttpReply::json(envelope({}, 4001)));
    page = push(withTask());
    // The requests weren't cleared, so the second one is the load of this new page. The pause
    // after it lets the refusal be handled before the old values are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailRequests() == 2; }, kWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(page->taskModel().serial, "S-77");
    EXPECT_EQ(page->customerName(), "顾客");
    // The rows must also fall back to the passed order: the first is the serial, the second the
    // remark.
    EXPECT_EQ(page->commonRows().at(0).toMap().value("value"), "S-77");
    EXPECT_EQ(page->commonRows().at(1).toMap().value("value"), "备注");
}

// Takes each action through cancel, refusal and success on one page, in that order, as success
// closes the page. The request counts build on one another: none after cancel, one after the
// refusal.
TEST_F(DetailControllerTest, ConfirmedActionsAskPostOnlyTheIdAndCloseWithTrue)
{
    const struct
    {
        const char *name;
        // A pointer to the member function, so that one loop can call all four actions.
        void (OrderDetailController::*act)();
        QString path;
        QString content;
    } cases[] = {
        {"self pick-up", &OrderDetailController::selfPickFinish, OrderDetailController::kSelfTakenPath,
         "确认商品已经被用户自提?"},
        {"cancel", &OrderDetailController::cancelOrder, OrderDetailController::kAbnormalCancelPath, "确认取消美团#77?"},
        {"hand-over", &OrderDetailController::cancelThirdAssign, OrderDetailController::kCancelExternalPath,
         "确认取消分配给第三方?"},
        {"abnormal finish", &OrderDetailController::abnormalFinished, OrderDetailController::kAbnormalFinishPath,
         "确认该订单已经处理完毕"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Navigator::instance().reset();
        pagekit::Result result;
        // The passed detail keeps the page from loading, so its own request can't get mixed up
        // with those of the action.
        OrderDetailController *page = push(
            withTask({{"orderDetail", QVariant::fromValue(OrderDetail::fromJson({{"taskStatus", 5}}))}}), &result);

        // "取消" sends nothing.
        (page->*c.act)();
        auto *dialog = top<app::ConfirmDialogView>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->state()->title(), "提示");
        EXPECT_EQ(dialog->state()->content(), c.content);
        dialog->state()->cancelTapped();
        QTest::qWait(150);
        EXPECT_TRUE(requestsTo(c.path).isEmpty());

        // A refusal: the page stays.
        answer(c.path, FakeHttpReply::json(envelope({}, 4003)));
        (page->*c.act)();
        top<app::ConfirmDialogView>()->state()->confirmTapped();
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(c.path).size() == 1; }, kWaitMs));
        QTest::qWait(200);
        // An incomplete result means that the opener is still waiting, so the page really stayed
        // open after the refusal.
        EXPECT_FALSE(result.isCompleted());
        EXPECT_EQ(Navigator::instance().currentRoute(), "/OrderDetailView");

        // Done: "操作完成" and true to the opener.
        answer(c.path, FakeHttpReply::json(envelope({})));
        (page->*c.act)();
        top<app::ConfirmDialogView>()->state()->confirmTapped();
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.isCompleted(); }, kWaitMs));
        EXPECT_EQ(result.value(), QVariant(true));
        // The last request is the one that succeeded; the refused one is still in front of it.
        EXPECT_EQ(formOf(requestsTo(c.path).last()), (QVariantMap{{"orderId", "77"}}));
        EXPECT_TRUE(toasts.contains("操作完成"));
        // Requests and toasts are cleared for the next case, which would otherwise find a "操作完成"
        // left over from this one.
        server.clearRequests();
        toasts.clear();
    }
}

TEST_F(DetailControllerTest, DispatchAndCorrectionResults)
{
    const struct
    {
        QVariant result;
        bool closes;
    } dispatches[] = {{true, true}, {false, false}, {QVariant(), false}};
    // Only true closes the detail. False and an empty result, as from a plain back, leave it open
    // with its opener still waiting.
    for (const auto &d : dispatches) {
        SCOPED_TRACE(d.result.toString().toStdString());
        Navigator::instance().reset();
        pagekit::Result result;
        OrderDetailController *page = push(
            withTask({{"orderDetail", QVariant::fromValue(OrderDetail::fromJson({{"taskStatus", 0}}))}}), &result);
        page->dispatchOrder();
        ASSERT_EQ(Navigator::instance().currentRoute(), "/DispatchOrderView");
        EXPECT_EQ(Navigator::instance().topRoute()->arguments().value("model").value<TaskModel>().id, 77);
        Navigator::instance().back(d.result);
        QTest::qWait(100);
        EXPECT_EQ(result.isCompleted(), d.closes);
        if (d.closes)
            EXPECT_EQ(result.value(), QVariant(true));
        else
            EXPECT_EQ(Navigator::instance().currentRoute(), "/OrderDetailView");
    }

    Navigator::instance().reset();
    server.clearRequests();
    OrderDetailController *page = push(
        withTask({{"orderDetail", QVariant::fromValue(OrderDetail::fromJson(kDetailJson))}}));
    page->goCorrectLocationMap();
    ASSERT_EQ(Navigator::instance().currentRoute(), "/CorrectLocationView");
    Navigator::instance().back();
    QTest::qWait(200);
    // Coming back without a result means that nothing was corrected, so the detail isn't loaded
    // again.
    EXPECT_EQ(detailRequests(), 0);
    page->goCorrectLocationMap();
    Navigator::instance().back(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailRequests() == 1; }, kWaitMs));
    // A second look after a pause makes sure that one correction causes one reload and not
    // several.
    QTest::qWait(200);
    EXPECT_EQ(detailRequests(), 1);

    // The order location map gets the three places, a missing one as null, and is not awaited.
    Navigator::instance().reset();
    // The two places have different coordinates, so mixing up the order's location and the
    // delivery location would show. There is no finished location.
    page = push(withTask({{"orderDetail", QVariant::fromValue(OrderDetail::fromJson(
                                              {{"orderLocation", QJsonObject{{"lat", 39.99}, {"lng", 116.47}}},
                                               {"deliveryLocation", QJsonObject{{"lat", 39.9}, {"lng", 116.4}}}}))}}));
    page->goLocationMap();
    ASSERT_EQ(Navigator::instance().currentRoute(), "/OrderLocationMapView");
    const QVariantMap mapArguments = Navigator::instance().topRoute()->arguments();
    EXPECT_EQ(mapArguments.value("location").value<app::Location>().lat, 39.99);
    EXPECT_EQ(mapArguments.value("finalLocation").value<app::Location>().lng, 116.4);
    EXPECT_TRUE(mapArguments.value("finishedLocation").isNull());

    // Without a delivery or order location nothing opens.
    Navigator::instance().reset();
    page = push(withTask({{"orderDetail", QVariant::fromValue(OrderDetail::fromJson({{"taskStatus", 0}}))}}));
    page->goCorrectLocationMap();
    page->goLocationMap();
    EXPECT_EQ(Navigator::instance().currentRoute(), "/OrderDetailView");
}

TEST_F(DetailControllerTest, ADetailOverAnotherKeepsBothWorkingAndLateRepliesTouchNothing)
{
    // A detail, another page over it (the photo viewer, say), and a second detail from a
    // notification on top.
    OrderDetailController *below = push(withTask({{"orderDetail", QVariant::fromValue(OrderDetail::fromJson({}))}}));
    Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    OrderDetailController *above = push(withTask({{"orderDetail", QVariant::fromValue(OrderDetail::fromJson({}))}}));
    ASSERT_NE(below, above);
    // Four pages: the empty one that `push()` puts at the bottom, the first detail, the page over
    // it and the second detail.
    EXPECT_EQ(Navigator::instance().depth(), 4);
    above->back();
    Navigator::instance().back();
    EXPECT_EQ(Navigator::instance().currentRoute(), "/OrderDetailView");
    // The lower controller must still load and update after the upper detail has closed, so its
    // page can't depend on what the container holds now.
    below->getDetailData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return below->taskModel().serial == "S-77-NEW"; }, kWaitMs));

    // A reply that comes after its page has gone is dropped.
    answer(OrderDetailController::kDetailPath, FakeHttpReply::json(envelope(kDetailJson)).delayed(300ms));
    Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    // No detail is passed this time, so the page sends its request on opening and is closed again
    // while the reply is held back.
    OrderDetailController *late = push(withTask());
    ASSERT_NE(late, below);
    // Kept alive past its page, to see that the late reply changed nothing.
    const auto keep =
        qobject_cast<app::OrderDetailView *>(Navigator::instance().topRoute()->view())->sharedController();
    // The first of the two requests is the reload of the lower detail. Waiting for the second
    // ensures that the request is under way when the page closes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return detailRequests() == 2; }, kWaitMs));
    late->back();
    // Twice the delay of the reply, so it would have arrived by now. The serial is still the
    // passed "S-77" and not the server's "S-77-NEW".
    QTest::qWait(600);
    EXPECT_EQ(keep->taskModel().serial, "S-77");
}
