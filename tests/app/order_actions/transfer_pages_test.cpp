// The two vehicle-transfer pages against a fake API server: the record page's list, pick,
// dialog and request; the edit page's tabs, loads, picks and the request of each tab.
#include "action_pages_fixture.h"

#include "modules/record_transfer/views/record_transfer_view.h"
#include "modules/transfer_task_modify/views/transfer_task_modify_view.h"
#include "support/qml_warning_collector.h"

using namespace orderactions;
using app::RecordTransferController;
using app::TransferTaskModifyController;

namespace {

// Tests the two vehicle-transfer pages, partly by tapping their QML items and partly by calling
// their controllers, while a fake server answers. SetUp gives each request path a default reply,
// and a test replaces one by calling answer again for that path. Control runs from opening a page
// through the arrival of its list, a pick and the confirm dialog to the request and the page's
// closing. Replies arrive through the event loop, so tests wait for a state before checking it.
// The fixture's closed and closedWith carry the page's result, and closed must be reset when one
// test opens several pages.
QJsonArray people(std::initializer_list<std::pair<int, const char *>> entries)
{
    QJsonArray list;
    // The state is derived from the id, so entries differ without a further column: 305 gives 4,
    // 302 gives 1, 308 and 301 give 0.
    for (const auto &[id, name] : entries)
        list.append(QJsonObject{
            {"id", id}, {"name", QString::fromUtf8(name)}, {"workingState", id % 7}, {"workingStateTime", 1700000000}});
    return list;
}

// Adds only default replies to the fixture; what a test changes with answer lasts until it answers
// that path again.
class TransferPagesTest : public ActionPagesFixture
{
protected:
    void SetUp() override
    {
        ActionPagesFixture::SetUp();
        // The order matters. Vehicle 302 stands second, so leaving it out shifts the later
        // indexes, and the ids are unsorted, so a page that sorted them would be noticed. Indexes
        // in the tests below count on this order.
        answer(
            RecordTransferController::kVehiclesPath,
            ok({{"vehicles", people({{305, "无人车05"}, {302, "无人车02"}, {308, "无人车08"}, {301, "无人车01"}})}}));
        answer(TransferTaskModifyController::kOperatorsPath,
               ok({{"butlers", people({{22001, "黄管家"}, {22002, "吴管家"}})}}));
        answer(RecordTransferController::kTransferPath, ok({}));
        answer(TransferTaskModifyController::kManualPath, ok({}));
    }
};

// Opening arguments of the edit page. Target 309 and operator 22005 are in neither served list, so
// a form shows clearly which value came from a pick and which was carried over from the task.
QVariantMap transferTask()
{
    app::TransferTask task;
    task.id = 7;
    task.fromVehicleId = 302;
    task.toVehicleId = 309;
    task.operationId = 22005;
    return {{"transferTask", QVariant::fromValue(task)}};
}

} // namespace

// Goes through one opened page in sequence: nothing picked, cancelled, refused, accepted. Each
// stage relies on the pick and the request log left by the one before.
TEST_F(TransferPagesTest, TheRecordPageListsTheOtherVehiclesAndRecordsThePickedOne)
{
    // Created before the page opens, so that warnings raised while its QML loads can be collected
    // too.
    QmlWarningCollector warnings;
    auto *view = openAndWatch<app::RecordTransferView>({{"currentVehicleId", 302}});
    ASSERT_NE(view, nullptr);
    auto *controller = view->controller();
    // Three is the four served vehicles less the current one, 302.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->vehicles().size() == 3; }, kWaitMs));
    QList<qint64> ids;
    for (const app::VehicleModel &vehicle : controller->vehicles())
        ids.append(vehicle.id.value_or(0));
    // The remaining vehicles keep the server's order.
    EXPECT_EQ(ids, (QList<qint64>{305, 308, 301}));
    settle();

    // Nothing picked: no dialog, no request.
    tap(find("confirmButton"));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(find("confirmButton")->property("color").value<QColor>(), QColor("#C8C9CC"));

    // Row 1 counts in the filtered list 305, 308, 301 and so means 308; in the served list index 1
    // would be 302.
    tap(find("vehicleRow1"));
    ASSERT_TRUE(controller->hasPick());
    EXPECT_EQ(controller->picked().id, 308);
    render("record-transfer");

    // "取消" sends nothing; "确认" sends from and to and closes the page with true.
    tap(find("confirmButton"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(textOf("titleText", dialog()), "提示");
    EXPECT_EQ(textOf("contentText", dialog()), "确认已经完成此次转移?");
    tapDialog("cancelButton");
    EXPECT_EQ(dialog(), nullptr);
    // A request would reach the server only after some turns of the event loop, so its absence is
    // checked after a pause.
    QTest::qWait(200);
    EXPECT_TRUE(requestsTo(RecordTransferController::kTransferPath).isEmpty());

    // A refusal keeps the page and the pick.
    answer(RecordTransferController::kTransferPath, refused());
    tap(find("confirmButton"));
    tapDialog("confirmButton");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(RecordTransferController::kTransferPath).size() == 1; }, kWaitMs));
    // The wait above ends once the server has the request, which can be before the page has
    // handled the refusal; settling comes before the checks that nothing closed.
    settle();
    EXPECT_FALSE(closed);
    EXPECT_EQ(controller->picked().id, 308);

    answer(RecordTransferController::kTransferPath, ok({}));
    tap(find("confirmButton"));
    tapDialog("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    EXPECT_EQ(closedWith, QVariant(true));
    // The log holds both attempts, the refused one and the accepted one, with equal forms: the
    // retry needed no new pick. Form values are compared as strings.
    EXPECT_EQ(formsTo(RecordTransferController::kTransferPath),
              (QList<QVariantMap>{{{"from", "302"}, {"to", "308"}}, {{"from", "302"}, {"to", "308"}}}));
    EXPECT_EQ(warnings.warnings(), QStringList());
}

// A null vehicle id becomes -1, which matches no served vehicle, so all four stay listed and index
// 0 is 305.
TEST_F(TransferPagesTest, OpenedWithoutAVehicleItListsEveryVehicleAndSendsMinusOne)
{
    auto *view = openAndWatch<app::RecordTransferView>({{"currentVehicleId", QVariant::fromValue(nullptr)}});
    ASSERT_NE(view, nullptr);
    auto *controller = view->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->vehicles().size() == 4; }, kWaitMs));
    EXPECT_EQ(controller->currentVehicleId(), -1);
    settle();
    controller->pick(0);
    controller->confirmTransfer();
    tapDialog("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    EXPECT_EQ(formsTo(RecordTransferController::kTransferPath), (QList<QVariantMap>{{{"from", "-1"}, {"to", "305"}}}));
}

// Covers both tabs with each of the four pick combinations. The shown tab alone decides: a pick on
// the hidden tab is neither sent nor enough to open the dialog.
TEST_F(TransferPagesTest, TheEditPageSendsTheShownTabsPickOrNothing)
{
    struct Case
    {
        const char *name;
        int tab;
        bool pickOperator;
        bool pickVehicle;
        const char *title; // null: no dialog and no request
        const char *content;
        // Expected form of the single request; not read when title is null.
        QVariantMap body;
    };
    // An operator change replaces only the operator; the target stays the task's 309.
    const QVariantMap operatorBody{{"from", "302"}, {"to", "309"}, {"operator", "22002"}};
    // A vehicle change replaces only the target, 309 by 308; the operator stays the task's 22005.
    const QVariantMap vehicleBody{{"from", "302"}, {"to", "308"}, {"operator", "22005"}};
    const Case cases[] = {
        {"operators, operator picked", 0, true, false, "修改转移任务操作人", "确认要转移任务修改给吴管家",
         operatorBody},
        {"operators, vehicle picked", 0, false, true, nullptr, nullptr, {}},
        {"operators, both picked", 0, true, true, "修改转移任务操作人", "确认要转移任务修改给吴管家", operatorBody},
        {"operators, none picked", 0, false, false, nullptr, nullptr, {}},
        {"vehicles, operator picked", 1, true, false, nullptr, nullptr, {}},
        {"vehicles, vehicle picked", 1, false, true, "修改转移车辆", "确认要订单转移任务目标车辆更改为308",
         vehicleBody},
        {"vehicles, both picked", 1, true, true, "修改转移车辆", "确认要订单转移任务目标车辆更改为308", vehicleBody},
        {"vehicles, none picked", 1, false, false, nullptr, nullptr, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left this true, and the wait for closing would then end before
        // this case's page had closed.
        closed = false;
        auto *view = openAndWatch<app::TransferTaskModifyView>(transferTask());
        ASSERT_NE(view, nullptr);
        auto *controller = view->controller();
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->butlerList().size() == 2; }, kWaitMs));
        // Vehicles load only when their page is shown, so each case visits page 1 before it can
        // pick there, then returns to page 0 for the operator and finally goes to the tab under
        // test.
        controller->onPageChanged(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->vehicleList().size() == 4; }, kWaitMs));
        if (c.pickVehicle)
            controller->pickVehicle(2); // 308
        controller->onPageChanged(0);
        if (c.pickOperator)
            controller->pickOperator(1); // 吴管家 22002
        controller->onPageChanged(c.tab);
        settle();
        // Drops the list loads and the previous case's transfer, so the form check below sees this
        // case's request alone.
        server.clearRequests();

        controller->confirm();
        if (!c.title) {
            EXPECT_EQ(dialog(), nullptr);
            QTest::qWait(100);
            EXPECT_TRUE(requestsTo(TransferTaskModifyController::kManualPath).isEmpty());
            // Without a dialog nothing closes the page, so the case leaves it by hand before the
            // next one opens another.
            pagekit::Navigator::instance().back();
            QTest::qWait(50);
            continue;
        }
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(textOf("titleText", dialog()), QString::fromUtf8(c.title));
        EXPECT_EQ(textOf("contentText", dialog()), QString::fromUtf8(c.content));
        tapDialog("confirmButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
        EXPECT_EQ(closedWith, QVariant(true));
        EXPECT_EQ(formsTo(TransferTaskModifyController::kManualPath), (QList<QVariantMap>{c.body}));
        QTest::qWait(50);
    }
}

// Counts requests from the opening on, without clearing the log, to show which page switch causes
// which load.
TEST_F(TransferPagesTest, TheEditPageLoadsEachListWhenItsPageIsShown)
{
    QmlWarningCollector warnings;
    auto *view = openAndWatch<app::TransferTaskModifyView>(transferTask());
    ASSERT_NE(view, nullptr);
    auto *controller = view->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->butlerList().size() == 2; }, kWaitMs));
    settle();
    EXPECT_EQ(requestsTo(TransferTaskModifyController::kOperatorsPath).size(), 1);
    // The vehicles are not fetched ahead; their first request belongs to the tab switch below.
    EXPECT_TRUE(requestsTo(TransferTaskModifyController::kVehiclesPath).isEmpty());
    tap(find("operatorRow0"));
    EXPECT_EQ(controller->pickedOperator().id, 22001);
    render("transfer-task-operators");

    // The first switch to "车辆" loads the vehicles; a reply without its list keeps them.
    tap(find("tab1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->vehicleList().size() == 4; }, kWaitMs));
    settle();
    EXPECT_EQ(controller->tabIndex(), 1);
    EXPECT_EQ(requestsTo(TransferTaskModifyController::kVehiclesPath).size(), 1);
    tap(find("vehicleRow3"));
    // The edit page leaves no vehicle out, so row 3 is the last of the four served, 301.
    EXPECT_EQ(controller->pickedVehicle().id, 301);
    render("transfer-task-vehicles");

    // Back to "骑手": the operators again; the pick on the other page is kept.
    answer(TransferTaskModifyController::kOperatorsPath, ok({{"other", 1}}));
    tap(find("tab0"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(TransferTaskModifyController::kOperatorsPath).size() == 2; }, kWaitMs));
    settle();
    // The second reply carried no "butlers", and the two operators of the first load are still
    // there.
    EXPECT_EQ(controller->butlerList().size(), 2);
    EXPECT_EQ(controller->pickedVehicle().id, 301);
    EXPECT_EQ(requestsTo(TransferTaskModifyController::kVehiclesPath).size(), 1);

    // The back arrow closes without a result.
    tap(find("leading"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    // An invalid QVariant means no result, unlike the true that follows an accepted change.
    EXPECT_FALSE(closedWith.isValid());
    EXPECT_EQ(warnings.warnings(), QStringList());
}

// Confirms a transfer, has another page open over it while the request is in flight, and checks
// which of the two the reply closes.
TEST_F(TransferPagesTest, TheReplyClosesThePageItselfNotADetailOpenedOverIt)
{
    struct Case
    {
        const char *name;
        QString path;
        std::function<bool()> open; // opens the page with a pick made; false on failure
        std::function<void()> confirm;
    };
    // Set by a case's open and used by its confirm through reference captures, so open has to run
    // first.
    RecordTransferController *record = nullptr;
    TransferTaskModifyController *modify = nullptr;
    // Makes both picks whichever tab is asked for, so confirm has something to send on either; the
    // last page change selects the tab.
    const auto openModify = [&](int tab) {
        auto *view = openAndWatch<app::TransferTaskModifyView>(transferTask());
        modify = view ? view->controller() : nullptr;
        if (!modify || !QTest::qWaitFor([&] { return modify->butlerList().size() == 2; }, kWaitMs))
            return false;
        modify->pickOperator(1);
        modify->onPageChanged(1);
        if (!QTest::qWaitFor([&] { return modify->vehicleList().size() == 4; }, kWaitMs))
            return false;
        modify->pickVehicle(2);
        modify->onPageChanged(tab);
        return true;
    };
    const Case cases[] = {
        {"record page", RecordTransferController::kTransferPath,
         [&] {
             auto *view = openAndWatch<app::RecordTransferView>({{"currentVehicleId", 302}});
             record = view ? view->controller() : nullptr;
             if (!record || !QTest::qWaitFor([&] { return record->vehicles().size() == 3; }, kWaitMs))
                 return false;
             record->pick(1);
             return true;
         },
         [&] { record->confirmTransfer(); }},
        {"edit page, operators", TransferTaskModifyController::kManualPath, [&] { return openModify(0); },
         [&] { modify->confirm(); }},
        {"edit page, vehicles", TransferTaskModifyController::kManualPath, [&] { return openModify(1); },
         [&] { modify->confirm(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.open());
        settle();
        // The QPointer turns null if the route is destroyed, so the check afterwards does not
        // follow a dangling pointer.
        const QPointer<pagekit::Route> detail = notifyWhileInFlight(c.path, [&] {
            c.confirm();
            tapDialog("confirmButton");
        });
        expectClosedUnder(detail);
        // The detail still works and leaves by its own back.
        pagekit::Navigator::instance().back();
        QTest::qWait(50);
    }
}
