// The dispatch page, the butler choice page and the rider reassignment page against a fake API
// server: the dispatch order of the lists, the requests of every tab and order state, the bottom
// bar, the back-to-counter tick box, and how the reason sheet and the page close.
#include "action_pages_fixture.h"

#include "modules/common/order_assignment.h"
#include "modules/dispatch_order/views/dispatch_order_view.h"
#include "modules/dispatcher_select/views/dispatcher_select_view.h"
#include "modules/select_butler/views/select_butler_view.h"
#include "services/user_service.h"
#include "support/qml_warning_collector.h"
#include "widgets/reassign_reason_pick.h"

using namespace orderactions;
using app::DispatcherSelectController;
using app::DispatchOrderController;
using app::OrderAssignment;
using app::SelectButlerController;

namespace {

// Builds one entry in the shape shared by riders, vehicles and butlers. Optional parts are left
// out, not sent as null or 0: person(20007, "周骑手", 6) has four keys, so its row tests how absent
// counts and communities are shown. Passing an empty QJsonArray does send the key, which is a
// different case.
QJsonObject person(int id, const char *name, int state, QJsonValue communities = QJsonValue::Undefined, int total = 0,
                   int max = 0)
{
    QJsonObject entry{
        {"id", id}, {"name", QString::fromUtf8(name)}, {"workingState", state}, {"workingStateTime", 1700000000}};
    if (!communities.isUndefined())
        entry.insert("bindCommunities", communities);
    if (total)
        entry.insert("totalOrderCount", total);
    if (max)
        entry.insert("maxOrderCount", max);
    return entry;
}

/// Riders 20001 (state 1), 20006 (3), 20004 (0, resting), 20007 (6); vehicles 301 (3), 305 (0).
QJsonObject capacity(bool ableExternal = true)
{
    // The row numbers used in the tests follow from these states. Riders are shown as 20006 (state
    // 3), 20007 (6) and 20001 (1), with the resting 20004 dropped, so riderRow0 is 孙骑手 and
    // riderRow2 is 张骑手. Of the vehicles just 301 remains, as vehicleRow0.
    QJsonObject reply{{"riders", QJsonArray{person(20001, "张骑手", 1, QJsonArray{"望京花园", "望京西园"}, 3, 5),
                                            person(20006, "孙骑手", 3, QJsonArray{}), person(20004, "赵骑手", 0),
                                            person(20007, "周骑手", 6)}},
                      {"vehicles", QJsonArray{person(301, "无人车01", 3, QJsonArray{"望京花园"}, 2, 12),
                                              person(305, "无人车05", 0)}}};
    // When the outside courier is not wanted the key is left out, not sent as false, so the page
    // must treat a missing key as "not available".
    if (ableExternal)
        reply.insert("ableExternal", true);
    return reply;
}

// The title matters as much as the id, because the confirm dialogs quote it. The expected dialog
// texts in the tests repeat it word for word.
app::TaskModel order(qint64 id, qint64 taskStatus)
{
    app::TaskModel task;
    task.id = id;
    task.title = QStringLiteral("#12 望京花园3号楼");
    task.taskStatus = taskStatus;
    return task;
}

// The pages take their order from the "model" argument. A page opened without it has an order with
// no id, which the test with the missing butler list makes use of.
QVariantMap modelArgs(qint64 id, qint64 taskStatus)
{
    return {{"model", QVariant::fromValue(order(id, taskStatus))}};
}

// Gives each request of the three pages a successful default answer. A test that needs a refusal,
// a delay or other data replaces the answer for that path before the request is made.
class DispatchPagesTest : public ActionPagesFixture
{
protected:
    void SetUp() override
    {
        ActionPagesFixture::SetUp();
        answer(DispatchOrderController::kCapacityPath, ok(capacity()));
        answer(OrderAssignment::kAssignmentPath, ok({}));
        answer(OrderAssignment::kReassignmentPath, ok({}));
        answer(DispatchOrderController::kDispatchPath, ok({}));
        answer(DispatchOrderController::kReSchedulePath, ok({}));
        answer(SelectButlerController::kButlersPath,
               ok({{"butlers",
                    QJsonArray{person(22005, "陈管家", 1), person(22001, "黄管家", 3), person(22004, "冯管家", 0)}}}));
        answer(SelectButlerController::kAssignPath, ok({}));
        answer(DispatcherSelectController::kRidersPath,
               ok({{"riders", QJsonArray{person(20001, "张骑手", 4), person(20006, "孙骑手", 3)}}}));
    }

    /// The reason sheet on top, or null.
    [[nodiscard]] static app::ReassignReasonPickState *reasonSheet()
    {
        if (!pagekit::Navigator::instance().isBottomSheetOpen())
            return nullptr;
        // The cast gives null for any other bottom sheet, so callers don't mistake one for the
        // reason sheet.
        auto *view = qobject_cast<app::ReassignReasonPickView *>(top()->view());
        return view ? view->state() : nullptr;
    }
    /// Picks reason `value` with `text` on the sheet on top and confirms it.
    static void giveReason(int value, const QString &text)
    {
        app::ReassignReasonPickState *sheet = reasonSheet();
        // A failed assertion leaves this helper but not the test that called it. Confirming the
        // sheet opens the confirm dialog, so callers look for that dialog or tap in it next. No
        // request is sent yet.
        ASSERT_NE(sheet, nullptr);
        sheet->choose(value);
        sheet->onInputChange(text);
        sheet->confirm();
    }

    /// Opens the dispatch page for an order and waits for its lists.
    DispatchOrderController *openDispatch(qint64 taskStatus, qint64 id = 900002)
    {
        auto *view = openAndWatch<app::DispatchOrderView>(modelArgs(id, taskStatus));
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        DispatchOrderController *controller = view->controller();
        // Three is the number of riders left of the four in capacity() after the resting one is
        // dropped. A test that answers with other riders would time out here, so it must open the
        // page with openAndWatch instead.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->riders().size() == 3; }, kWaitMs));
        settle();
        return controller;
    }

    /// The page of a relaying order over 14 riders (more than the screen holds, so rows lie under
    /// the bottom bar), the first rider picked.
    DispatchOrderController *openLongListWithFirstRiderPicked()
    {
        QJsonArray riders;
        // All 14 riders have state 3, so sorting leaves them in place and row i is rider 20100 +
        // i. This lets the tests name the picked rider by id.
        for (int i = 0; i < 14; ++i)
            riders.append(person(20100 + i, "骑手", 3));
        answer(DispatchOrderController::kCapacityPath, ok({{"riders", riders}}));
        auto *view = openAndWatch<app::DispatchOrderView>(modelArgs(900004, 5));
        EXPECT_NE(view, nullptr);
        if (!view)
            return nullptr;
        DispatchOrderController *controller = view->controller();
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->riders().size() == 14; }, kWaitMs));
        settle();
        tap(find("riderRow0"));
        EXPECT_EQ(controller->pickedRider().id, 20100);
        // The expectations above don't stop the helper. Returning null after any failure makes the
        // caller's null check end the test before it works with a wrong pick.
        return HasFailure() ? nullptr : controller;
    }
};

// Works for any list whose entries have an optional id. A missing id shows up as -1, so it makes a
// comparison fail instead of throwing.
QList<qint64> idsOf(const auto &list)
{
    QList<qint64> ids;
    for (const auto &entry : list)
        ids.append(entry.id.value_or(-1));
    return ids;
}

} // namespace

// The order of the states is 3, 6, 2, 4, 5, 1. In the reversed case, id 6 has state 3 and comes
// first, then id 5 with state 6, and so on down to id 1 with state 1. Within one state the order
// of the input is kept, so the two riders with state 3 in the third case stay as 2, 4.
TEST(DispatchSortState, GroupsByDispatchOrderDropsOtherStatesAndLeavesTheInput)
{
    struct Case
    {
        const char *name;
        QList<std::pair<qint64, std::optional<qint64>>> in; // id, working state
        QList<qint64> out;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"one of each, reversed", {{1, 1}, {2, 5}, {3, 4}, {4, 2}, {5, 6}, {6, 3}}, {6, 5, 4, 3, 2, 1}},
        {"groups keep the list's order", {{1, 1}, {2, 3}, {3, 6}, {4, 3}, {5, 1}, {6, 6}}, {2, 4, 3, 6, 1, 5}},
        {"resting, unknown and absent dropped", {{1, 0}, {2, 9}, {3, std::nullopt}, {4, 2}, {5, -1}, {6, 7}}, {4}},
        {"only resting", {{1, 0}, {2, 0}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<app::RiderModel> riders;
        QList<app::VehicleModel> vehicles;
        // The same pairs are turned into riders and into vehicles, so both uses of sortState are
        // held to one table.
        for (const auto &[id, state] : c.in) {
            app::RiderModel rider;
            rider.id = id;
            rider.workingState = state;
            riders.append(rider);
            app::VehicleModel vehicle;
            vehicle.id = id;
            vehicle.workingState = state;
            vehicles.append(vehicle);
        }
        // sortState must return a new list. The copy taken here shows at the end that the one
        // passed in still has its order and its dropped entries.
        const QList<app::RiderModel> ridersBefore = riders;
        EXPECT_EQ(idsOf(DispatchOrderController::sortState(riders)), c.out);
        EXPECT_EQ(idsOf(DispatchOrderController::sortState(vehicles)), c.out);
        EXPECT_EQ(riders, ridersBefore);
    }
}

// Status 0 goes to the assignment path and status 5 to the reassignment path. The vehicle tab
// counts just while vehicles are not limited: {0, 1, true} sends type 1 with vehicle 301, but {0,
// 1, false} sends type 0 with rider 20006. The reason is trimmed at both ends, so " a b " becomes
// "a b" and blanks alone become an empty string.
TEST_F(DispatchPagesTest, TheDispatchRequestFollowsTheOrderStateTheTabAndTheLimit)
{
    struct Case
    {
        qint64 taskStatus;
        int tab;
        bool notLimited;
        const char *text; // typed into the reason field
        QString path;
        const char *type;
        const char *extraValue;
        const char *assignee;
        const char *reason; // as sent
    };
    const Case cases[] = {
        {0, 0, true, "  顺路 ", OrderAssignment::kAssignmentPath, "0", "20006", "孙骑手", "顺路"},
        {0, 1, true, "", OrderAssignment::kAssignmentPath, "1", "301", "无人车01", ""},
        {0, 1, false, "车坏了", OrderAssignment::kAssignmentPath, "0", "20006", "孙骑手", "车坏了"},
        {0, 0, false, "   ", OrderAssignment::kAssignmentPath, "0", "20006", "孙骑手", ""},
        {5, 0, true, "", OrderAssignment::kReassignmentPath, "0", "20006", "孙骑手", ""},
        {5, 1, true, " a b ", OrderAssignment::kReassignmentPath, "1", "301", "无人车01", "a b"},
        {5, 1, false, "", OrderAssignment::kReassignmentPath, "0", "20006", "孙骑手", ""},
        {5, 0, false, "x", OrderAssignment::kReassignmentPath, "0", "20006", "孙骑手", "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "taskStatus " << c.taskStatus << ", tab " << c.tab << ", notLimited "
                                        << c.notLimited << ", text '" << c.text << "'");
        // Must be set before the page opens, because the page is then expected to have two tabs,
        // or one when vehicles are limited.
        app::setNotLimited(c.notLimited);
        DispatchOrderController *controller = openDispatch(c.taskStatus, 900100 + c.taskStatus);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->tabCount(), c.notLimited ? 2 : 1);
        // Both a rider and a vehicle are picked in every case. Which of them is sent then depends
        // on the tab and the limit alone, not on which pick exists.
        controller->pickRider(0); // 孙骑手, state 3, listed first
        controller->pickVehicle(0);
        // Called even where the page has a single tab. With the limit on, a page index of 1 must
        // still lead to the rider.
        controller->onPageChanged(c.tab);
        settle();
        // Several cases use the same path, and the check below expects exactly one form, so
        // requests of earlier cases and the loading of this page are cleared first.
        server.clearRequests();

        // Sending takes three steps in this order: the button opens the reason sheet, confirming
        // the sheet opens the dialog, and confirming the dialog sends the request. The sheet stays
        // open beneath the dialog.
        controller->onDispatchClick();
        giveReason(4, QString::fromUtf8(c.text));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(textOf("titleText", dialog()), "提示");
        EXPECT_EQ(textOf("contentText", dialog()),
                  QStringLiteral("确定要将#12 望京花园3号楼派给") + QString::fromUtf8(c.assignee));
        tapDialog("confirmButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
        EXPECT_EQ(closedWith, QVariant(true));
        EXPECT_EQ(formsTo(c.path), (QList<QVariantMap>{{{"orderId", QString::number(900100 + c.taskStatus)},
                                                        {"type", c.type},
                                                        {"extraValue", c.extraValue},
                                                        {"reassignmentType", "4"},
                                                        {"reason", QString::fromUtf8(c.reason)}}}));
        // Checks the path that must not be used as well, since an order sent to both would still
        // satisfy the comparison above.
        const QString other = c.path == OrderAssignment::kAssignmentPath ? OrderAssignment::kReassignmentPath
                                                                         : OrderAssignment::kAssignmentPath;
        EXPECT_TRUE(requestsTo(other).isEmpty());
        EXPECT_FALSE(pagekit::Navigator::instance().isBottomSheetOpen());
        QTest::qWait(50);
    }
}

TEST_F(DispatchPagesTest, TheBottomBarFollowsTheShownTabThePickAndTheOrder)
{
    struct Case
    {
        const char *name;
        qint64 taskStatus;
        int pickRider; // -1: none
        int pickVehicle;
        int tab;
        const char *label;
        bool filled;
    };
    // The picks are row numbers in the sorted lists, so rider 1 is 周骑手 and rider 2 is 张骑手. A pick
    // on the tab that is not shown leaves the button unfilled with its general label, as in the
    // third and fifth cases.
    const Case cases[] = {
        {"counter, nothing picked", 0, -1, -1, 0, "派单给骑手", false},
        {"counter, rider picked", 0, 1, -1, 0, "派单给周骑手", true},
        {"counter, vehicle picked, riders shown", 0, -1, 0, 0, "派单给骑手", false},
        {"vehicles shown, nothing picked", 0, -1, -1, 1, "派单给车辆", false},
        {"vehicles shown, rider picked", 5, 1, -1, 1, "派单给车辆", false},
        {"vehicles shown, vehicle picked", 5, -1, 0, 1, "派单给车辆", true},
        {"abnormal, rider picked", 5, 2, -1, 0, "派单给张骑手", true},
    };
    // Created before the first page opens, so warnings from loading the QML are collected too. The
    // check after the loop covers all the cases.
    QmlWarningCollector warnings;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchOrderController *controller = openDispatch(c.taskStatus);
        ASSERT_NE(controller, nullptr);
        if (c.pickRider >= 0)
            tap(find(QStringLiteral("riderRow%1").arg(c.pickRider)));
        // Picked through the controller because the rider tab is showing at this point and the
        // vehicle rows can't be tapped yet. Changing the tab comes after both picks for the same
        // reason: the rider row must still be reachable.
        if (c.pickVehicle >= 0)
            controller->pickVehicle(c.pickVehicle);
        if (c.tab)
            tap(find("tab1"));
        settle();
        EXPECT_EQ(controller->tabIndex(), c.tab);
        EXPECT_EQ(textOf("dispatchLabel"), QString::fromUtf8(c.label));
        QQuickItem *button = find("dispatchButton");
        QQuickItem *bar = find("bottomBar");
        ASSERT_NE(button, nullptr);
        const QColor primary("#0855F2");
        // The two colours swap roles. A filled button is blue with a white label and an unfilled
        // one is white with a blue label, so both must be checked together to know that the label
        // is readable.
        EXPECT_EQ(button->property("color").value<QColor>(), c.filled ? primary : QColor(Qt::white));
        EXPECT_EQ(find("dispatchLabel")->property("color").value<QColor>(), c.filled ? QColor(Qt::white) : primary);
        // An order with status 0 is still at the counter and can't be sent back to it, so the
        // dispatch button takes the whole bar. For other states the two buttons share the bar in
        // equal widths.
        const bool back = c.taskStatus != 0;
        EXPECT_EQ(find("backToCounterButton")->isVisible(), back);
        EXPECT_EQ(find("separator")->isVisible(), back);
        if (back)
            EXPECT_NEAR(button->width(), find("backToCounterButton")->width(), 1.0);
        else
            EXPECT_DOUBLE_EQ(button->width(), bar->width());
        if (c.taskStatus == 5 && c.tab == 0)
            render("dispatch-riders-picked");
        if (c.tab == 1 && c.filled)
            render("dispatch-vehicles-picked");

        // Nothing picked on the shown tab: a tap opens nothing.
        if (!c.filled) {
            tap(button);
            QTest::qWait(100);
            EXPECT_EQ(reasonSheet(), nullptr);
        }
        // Closes this case's page so that the next one opens over the base page and not over a
        // stack of old dispatch pages.
        pagekit::Navigator::instance().back();
        QTest::qWait(50);
    }
    EXPECT_EQ(warnings.warnings(), QStringList());
}

// The bar lies over the list, so a tap it doesn't take would land on a rider row and change the
// pick. The test checks the first rider's id after each kind of tap to see that none got through.
TEST_F(DispatchPagesTest, TapsOnTheBottomBarNeverPickTheRowUnderIt)
{
    DispatchOrderController *controller = openLongListWithFirstRiderPicked();
    ASSERT_NE(controller, nullptr);

    // Rows lie under the bar; its buttons and its blank parts take their taps.
    QQuickItem *bar = find("bottomBar");
    ASSERT_NE(bar, nullptr);
    // The point is in the narrow strip between the two buttons, near the top of the bar, so
    // neither button can take this tap. The bar itself has to.
    tapAt(bar, QPointF(find("separator")->x() + 0.5, 4)); // above the separator line
    QTest::qWait(100);
    EXPECT_EQ(controller->pickedRider().id, 20100);
    tap(find("backToCounterButton"));
    ASSERT_NE(dialog(), nullptr);
    tapDialog("cancelButton");
    tap(find("dispatchButton"));
    ASSERT_NE(reasonSheet(), nullptr);
    EXPECT_EQ(controller->pickedRider().id, 20100);
    // Closes the reason sheet without sending anything. Opening and dismissing it must leave the
    // pick as it was.
    pagekit::Navigator::instance().back();
    QTest::qWait(100);
    EXPECT_EQ(controller->pickedRider().id, 20100);
    // The controller's pick was checked above. This checks that the row on screen agrees with it.
    EXPECT_EQ(find("tick", find("riderRow0"))->property("source").toUrl().fileName(), "checked.png");
}

TEST_F(DispatchPagesTest, TheReasonSheetTakesEveryTapOnItAndItsWholeBoxFocusesTheField)
{
    DispatchOrderController *controller = openLongListWithFirstRiderPicked();
    ASSERT_NE(controller, nullptr);
    tap(find("dispatchButton"));
    ASSERT_NE(reasonSheet(), nullptr);
    // Held through a QPointer because a tap that got through could close the sheet and destroy its
    // route. The comparison with top() then fails cleanly instead of using a dead pointer.
    QPointer<pagekit::Route> sheetRoute = top();
    QQuickItem *sheet = sheetRoute->view()->item();
    settle();

    // A tap in the lower part of the grey box gives the field the keyboard focus.
    QQuickItem *fieldBox = findItem(sheet, "fieldBox");
    QQuickItem *field = findItem(sheet, "reasonField");
    ASSERT_TRUE(field && fieldBox);
    EXPECT_FALSE(field->hasActiveFocus());
    // Six points above the lower edge is inside the box but below the field's first line. The box
    // has to pass the focus on to the field.
    QTest::mouseClick(window, Qt::LeftButton, {}, fieldBox->mapToScene({20, fieldBox->height() - 6}).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, kWaitMs));
    EXPECT_EQ(controller->pickedRider().id, 20100);
    render("reason-sheet-field-focused");

    // Each point lies over a rider row of the page under the sheet; none of the taps reaches it.
    QQuickItem *heading = findItem(sheet, "heading");
    QQuickItem *counter = findItem(sheet, "counter");
    ASSERT_TRUE(heading && counter);
    // The points are kept in scene coordinates because the sheet and the rider rows belong to
    // different pages. Scene coordinates are the common ground for finding the row under a point
    // of the sheet.
    const struct
    {
        const char *what;
        QPointF scenePoint;
    } points[] = {
        {"heading", heading->mapToScene({heading->width() / 2, heading->height() / 2})},
        {"sheet edge by the heading",
         QPointF(sheet->mapToScene({4, 0}).x(), heading->mapToScene({0, heading->height() / 2}).y())},
        {"band", sheet->mapToScene({sheet->width() - 10, heading->y() + heading->height() + 20})},
        {"field box below the first line", fieldBox->mapToScene({fieldBox->width() / 2, fieldBox->height() - 6})},
        {"beside the counter", counter->mapToScene({-40, counter->height() / 2})},
    };
    QList<QQuickItem *> rows;
    // find() may return null for rows the list has not created, so the entries are checked before
    // use in overARow.
    for (int i = 0; i < 14; ++i)
        rows.append(find(QStringLiteral("riderRow%1").arg(i)));
    // Tests geometry alone and ignores what is drawn on top. It is therefore true for a row
    // covered by the sheet, which is exactly what the test needs to know.
    const auto overARow = [&](QPointF scenePoint) {
        return std::any_of(rows.begin(), rows.end(), [&](QQuickItem *row) {
            return row && row->isVisible() && row->contains(row->mapFromScene(scenePoint));
        });
    };
    for (const auto &p : points) {
        SCOPED_TRACE(p.what);
        // Off the thin gaps between the rows, by a few points at most.
        QPointF at = p.scenePoint;
        // Tries the point itself, then 4 and 7 points below and above it, and takes the first that
        // lies over a row. If the point falls in a gap that reaches 3 points further down, the
        // shift of 4 already lands on the next row.
        for (qreal dy : {0.0, 4.0, -4.0, 7.0, -7.0}) {
            if (overARow(p.scenePoint + QPointF(0, dy))) {
                at = p.scenePoint + QPointF(0, dy);
                break;
            }
        }
        // Without a row under the point, the tap could not change the pick in any case and the
        // check below would prove nothing.
        ASSERT_TRUE(overARow(at)) << "no rider row under the point";
        QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
        QTest::qWait(100);
        EXPECT_EQ(controller->pickedRider().id, 20100);
        // The sheet must swallow the tap without reacting to it. An unchanged pick shows that the
        // page did not get it, and the same top route shows that the sheet did not close.
        EXPECT_EQ(top(), sheetRoute.data());
    }
}

TEST_F(DispatchPagesTest, TheRowsShowTheDispatchOrderStateCountsAndCommunities)
{
    QmlWarningCollector warnings;
    DispatchOrderController *controller = openDispatch(5);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(idsOf(controller->riders()), (QList<qint64>{20006, 20007, 20001}));
    EXPECT_TRUE(find("externalBlock")->isVisible());
    EXPECT_EQ(textOf("heading", find("page0")), "当前在线骑手");
    QQuickItem *first = find("riderRow0");
    EXPECT_EQ(textOf("name", first), "孙骑手");
    // This rider sends an empty community list, while riderRow1 sends none at all. Both must give
    // the same text.
    EXPECT_EQ(textOf("communities", first), "暂无派送区域");
    EXPECT_EQ(textOf("workTagText", first), "等待中");
    EXPECT_TRUE(find("workTagCounter", first)->property("active").toBool());
    QQuickItem *third = find("riderRow2");
    EXPECT_EQ(textOf("communities", third), "望京花园+望京西园");
    // The first number is wrapped in colour markup, so the test looks for the part from its
    // closing tag on. Rider 20001 has 3 orders of at most 5. The row of rider 20007, whose counts
    // are absent, must read 0/0.
    EXPECT_TRUE(textOf("orderCount", third).contains(">3</font>/5 单")) << textOf("orderCount", third).toStdString();
    EXPECT_TRUE(textOf("orderCount", find("riderRow1")).contains(">0</font>/0 单"));
    EXPECT_EQ(textOf("communities", find("riderRow1")), "暂无派送区域");
    EXPECT_EQ(find("tick", third)->property("source").toUrl().fileName(), "uncheck.png");
    tap(third);
    // The row is looked up again instead of using `third`, so the check holds even if the pick
    // made the list build its rows anew.
    EXPECT_EQ(find("tick", find("riderRow2"))->property("source").toUrl().fileName(), "checked.png");
    render("dispatch-riders-external");

    // Without "ableExternal" and without riders: no outside courier, the heading over the
    // empty view.
    pagekit::Navigator::instance().back();
    // This reply has no "vehicles" key either, so it also provides the empty vehicle tab that is
    // checked at the end.
    answer(DispatchOrderController::kCapacityPath, ok({{"riders", QJsonArray{}}}));
    // openDispatch would wait for three riders that never come, so the page is opened directly and
    // settle() gives the reply its time.
    auto *view = openAndWatch<app::DispatchOrderView>(modelArgs(900003, 0));
    ASSERT_NE(view, nullptr);
    settle();
    EXPECT_FALSE(view->controller()->ableExternal());
    EXPECT_FALSE(find("externalBlock")->isVisible());
    EXPECT_EQ(textOf("heading", find("page0")), "当前在线骑手");
    QQuickItem *empty = find("empty", find("page0"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(textOf("emptyText", find("page0")), "暂无数据");
    render("dispatch-riders-empty");
    tap(find("tab1"));
    settle();
    EXPECT_EQ(textOf("heading", find("page1")), "当前可用车辆");
    render("dispatch-vehicles-empty");
    EXPECT_EQ(warnings.warnings(), QStringList());
}

// Picks belong to their tab and live on while another tab is shown. Each arrival on a tab loads
// the capacity once, so opening, going to the vehicles and coming back make three requests in
// total.
TEST_F(DispatchPagesTest, APickSurvivesTabChangesAndEachChangeLoadsOnce)
{
    DispatchOrderController *controller = openDispatch(0);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(requestsTo(DispatchOrderController::kCapacityPath).size(), 1);
    EXPECT_EQ(formsTo(DispatchOrderController::kCapacityPath).at(0), (QVariantMap{{"orderId", "900002"}}));
    tap(find("riderRow1"));
    EXPECT_EQ(controller->pickedRider().id, 20007);

    tap(find("tab1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->tabIndex() == 1; }, kWaitMs));
    // The wait accepts two or more requests, then settle() leaves time for a surplus one, and the
    // exact count follows. Waiting for exactly two would pass too early to notice a third.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(DispatchOrderController::kCapacityPath).size() >= 2; }, kWaitMs));
    settle();
    EXPECT_EQ(requestsTo(DispatchOrderController::kCapacityPath).size(), 2);
    // hasPick() speaks of the shown tab. The rider is still picked, but no vehicle is, so it is
    // false here and becomes true again on the rider tab.
    EXPECT_FALSE(controller->hasPick());
    tap(find("vehicleRow0"));
    render("dispatch-vehicles");

    // A swipe back to "骑手" loads once more; both picks are still there.
    QQuickItem *pager = find("pager");
    const QPoint from = pager->mapToScene(QPointF(40, pager->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Ten moves of 28 points, 16 ms apart, drag the page 280 points to the right. A single jump
    // from press to release would not give the pager a movement to follow.
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window, from + QPoint(step * 28, 0), 16);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(280, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->tabIndex() == 0; }, kWaitMs));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(DispatchOrderController::kCapacityPath).size() >= 3; }, kWaitMs));
    // Waits longer than elsewhere, so that the pager has come to rest and a second load caused by
    // the swipe would have been recorded.
    settle(600);
    EXPECT_EQ(requestsTo(DispatchOrderController::kCapacityPath).size(), 3);
    EXPECT_TRUE(controller->hasPick());
    // The label follows the rider again, while the vehicle picked on the other tab is still
    // remembered. Neither the swipe nor the reload has cleared a pick.
    EXPECT_EQ(controller->dispatchLabel(), "派单给周骑手");
    EXPECT_EQ(controller->pickedVehicle().id, 301);
    EXPECT_TRUE(controller->riderRows().at(1).toMap().value("picked").toBool());
    EXPECT_EQ(find("tick", find("riderRow1"))->property("source").toUrl().fileName(), "checked.png");
}

TEST_F(DispatchPagesTest, BackToCounterSendsTheTickBoxState)
{
    // Each tap flips the box, which starts out unticked, so an odd number of taps sends "1" and an
    // even number "0". A new page is opened for each case, and the first case shows the starting
    // state.
    const std::pair<int, const char *> cases[] = {{0, "0"}, {1, "1"}, {2, "0"}, {3, "1"}};
    for (const auto &[taps, sent] : cases) {
        SCOPED_TRACE(taps);
        ASSERT_NE(openDispatch(5), nullptr);
        server.clearRequests();
        tap(find("backToCounterButton"));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(textOf("titleText", dialog()), "确认要将 #12 望京花园3号楼 派回台面？");
        // The box and its square are searched inside the dialog, not in the page below it.
        QQuickItem *box = findItem(dialog(), "notAutoDispatchBox");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(textOf("label", box), "不再自动派给车");
        for (int i = 0; i < taps; ++i)
            tap(findItem(box, "square"));
        if (taps == 1)
            render("dispatch-back-to-counter");
        tapDialog("confirmButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
        EXPECT_EQ(closedWith, QVariant(true));
        EXPECT_EQ(formsTo(DispatchOrderController::kReSchedulePath),
                  (QList<QVariantMap>{{{"orderId", "900002"}, {"notAutoDispatchTo", sent}}}));
    }
}

// The dialog comes before any request. The test then goes through cancel, a refusal by the server
// and a success, and the page may close after the last of these alone.
TEST_F(DispatchPagesTest, TheOutsideCourierIsAskedFirstAndClosesThePage)
{
    ASSERT_NE(openDispatch(0), nullptr);
    tap(find("externalChip"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(textOf("contentText", dialog()), "确定要将#12 望京花园3号楼派给蜂鸟?");
    tapDialog("cancelButton");
    QTest::qWait(100);
    EXPECT_TRUE(requestsTo(DispatchOrderController::kDispatchPath).isEmpty());

    // Refused: the page stays.
    answer(DispatchOrderController::kDispatchPath, refused());
    tap(find("externalChip"));
    tapDialog("confirmButton");
    // The count of 1 shows again that the cancelled dialog sent nothing. Since a refusal leaves no
    // visible change to wait for, the test waits for the request and then lets the reply be
    // handled.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(DispatchOrderController::kDispatchPath).size() == 1; }, kWaitMs));
    settle();
    EXPECT_FALSE(closed);

    answer(DispatchOrderController::kDispatchPath, ok({}));
    tap(find("externalChip"));
    tapDialog("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    EXPECT_EQ(closedWith, QVariant(true));
    // Two requests are on record by now, the refused one and this one, so the last is compared.
    // Type 2 stands for the outside courier, and with no rider or vehicle to name, extraValue is
    // 0.
    EXPECT_EQ(formsTo(DispatchOrderController::kDispatchPath).last(),
              (QVariantMap{{"orderId", "900002"}, {"type", "2"}, {"extraValue", "0"}}));
}

// One order goes through three outcomes: refused with the sheet open, accepted with the sheet
// open, and, on a second page, accepted after the sheet was dismissed. The page has to close its
// own routes by identity, because how many there are to close depends on what the user did
// meanwhile.
TEST_F(DispatchPagesTest, ARefusalKeepsTheSheetAndSuccessClosesOnlyWhatIsStillOpen)
{
    auto &navigator = pagekit::Navigator::instance();
    DispatchOrderController *controller = openDispatch(0);
    ASSERT_NE(controller, nullptr);
    // The page is on top at depth - 1, so depth - 2 is the route it was opened from. That route
    // must be on top again after a success.
    pagekit::Route *opener = navigator.routes().at(navigator.depth() - 2);
    controller->pickRider(0);

    // Refused: the sheet stays open over the page.
    answer(OrderAssignment::kAssignmentPath, refused());
    controller->onDispatchClick();
    QPointer<pagekit::Route> sheet = top();
    giveReason(0, QString());
    tapDialog("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(OrderAssignment::kAssignmentPath).size() == 1; }, kWaitMs));
    settle();
    EXPECT_FALSE(closed);
    // The confirm dialog has closed and the sheet is on top again, so the user can try once more.
    // The next step does so on the same sheet with another reason.
    EXPECT_EQ(top(), sheet.data());

    // Success: the sheet, then the page.
    answer(OrderAssignment::kAssignmentPath, ok({}));
    giveReason(1, QString());
    tapDialog("confirmButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    EXPECT_EQ(closedWith, QVariant(true));
    EXPECT_EQ(top(), opener);
    EXPECT_FALSE(navigator.routes().contains(sheet.data()));

    // The sheet dismissed while the request runs: success closes the page and nothing under it.
    controller = openDispatch(0);
    ASSERT_NE(controller, nullptr);
    // The delay leaves time to dismiss the sheet while the request is still running.
    answer(OrderAssignment::kAssignmentPath, ok({}).delayed(400ms));
    controller->pickRider(0);
    controller->onDispatchClick();
    giveReason(2, QString());
    tapDialog("confirmButton");
    ASSERT_TRUE(navigator.isBottomSheetOpen());
    navigator.back(); // the sheet's own dismiss
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    EXPECT_EQ(closedWith, QVariant(true));
    settle();
    // If success closed two routes by count, the second would be the opener here, as the sheet is
    // already gone. settle() gives such a late close time to happen.
    EXPECT_EQ(top(), opener);
    EXPECT_TRUE(navigator.routes().contains(opener));
}

TEST_F(DispatchPagesTest, RepliesAfterThePageClosedTouchNothing)
{
    auto &navigator = pagekit::Navigator::instance();
    // The reply comes 300 ms late so that the page can be closed first. openDispatch would wait
    // for the riders, which is why the page is opened directly.
    answer(DispatchOrderController::kCapacityPath, ok(capacity()).delayed(300ms));
    auto *view = openAndWatch<app::DispatchOrderView>(modelArgs(900002, 0));
    ASSERT_NE(view, nullptr);
    // Sharing ownership keeps the controller alive after its page has gone. Without it there would
    // be nothing to look at when the reply arrives.
    std::shared_ptr<DispatchOrderController> controller = view->sharedController();
    pagekit::Route *opener = navigator.routes().at(navigator.depth() - 2);
    tap(find("leading"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    // Leaving by the back button gives an invalid value, unlike the `true` of a success, so the
    // opener can tell that nothing was done.
    EXPECT_FALSE(closedWith.isValid());
    // Must be longer than the delay of the reply. Otherwise the rider list would be empty simply
    // because nothing had arrived.
    settle(500);
    EXPECT_TRUE(controller->riders().isEmpty());

    // A confirm dialog answered after its page is gone sends nothing.
    answer(DispatchOrderController::kCapacityPath, ok(capacity()));
    DispatchOrderController *next = openDispatch(0);
    ASSERT_NE(next, nullptr);
    next->dispatchOthers();
    ASSERT_NE(dialog(), nullptr);
    QPointer<pagekit::Route> confirm = top();
    // Takes the page out from under its dialog, which stays open. The result of the removed route
    // is delivered at once, so `closed` is checked on the next line without waiting.
    navigator.removeRoute(pageRoute);
    ASSERT_TRUE(closed);
    tapDialog("confirmButton");
    settle();
    EXPECT_TRUE(requestsTo(DispatchOrderController::kDispatchPath).isEmpty());
    // This `opener` was taken from the first page. It still applies because both pages were opened
    // from the same route.
    EXPECT_EQ(top(), opener);
}

TEST_F(DispatchPagesTest, TheButlerPageLoadsWithTheOverlayAndAssignsTheLastPick)
{
    QmlWarningCollector warnings;
    // Replaces the default answer by the same list 300 ms late, so that the loading overlay is up
    // long enough to be seen.
    answer(SelectButlerController::kButlersPath,
           ok({{"butlers",
                QJsonArray{person(22005, "陈管家", 1), person(22001, "黄管家", 3), person(22004, "冯管家", 0)}}})
               .delayed(300ms));
    auto *view = openAndWatch<app::SelectButlerView>(modelArgs(900006, 10));
    ASSERT_NE(view, nullptr);
    SelectButlerController *controller = view->controller();
    ASSERT_TRUE(QTest::qWaitFor([] { return app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->people().size() == 3; }, kWaitMs));
    settle();
    EXPECT_EQ(textOf("title", find("titleBar")), "选择管家");
    // The reply's order, resting butlers included.
    EXPECT_EQ(idsOf(controller->people()), (QList<qint64>{22005, 22001, 22004}));
    // There was exactly one request, and its form had no fields.
    EXPECT_EQ(formsTo(SelectButlerController::kButlersPath), (QList<QVariantMap>{{}}));

    // Nobody picked: grey, and a tap sends nothing and opens nothing.
    EXPECT_EQ(find("confirmButton")->property("color").value<QColor>(), QColor("#C8C9CC"));
    tap(find("confirmButton"));
    QTest::qWait(100);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(requestsTo(SelectButlerController::kAssignPath).isEmpty());

    // Picking is single: the second tap moves the tick from row 0 to row 1. The form at the end
    // must then carry butler 22001.
    tap(find("personRow0"));
    tap(find("personRow1"));
    EXPECT_EQ(find("tick", find("personRow0"))->property("source").toUrl().fileName(), "uncheck.png");
    EXPECT_EQ(find("tick", find("personRow1"))->property("source").toUrl().fileName(), "checked.png");
    EXPECT_EQ(find("confirmButton")->property("color").value<QColor>(), QColor("#0855F2"));
    render("select-butler");

    answer(SelectButlerController::kAssignPath, refused());
    tap(find("confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(SelectButlerController::kAssignPath).size() == 1; }, kWaitMs));
    settle();
    // After a refusal the page stays open and keeps the pick, so the next tap on the same button
    // can send it again without choosing anew. The butler page sends straight away, with no dialog
    // between.
    EXPECT_FALSE(closed);
    EXPECT_EQ(dialog(), nullptr);

    answer(SelectButlerController::kAssignPath, ok({}));
    tap(find("confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    EXPECT_EQ(closedWith, QVariant(true));
    EXPECT_EQ(formsTo(SelectButlerController::kAssignPath).last(),
              (QVariantMap{{"orderId", "900006"}, {"butlerId", "22001"}}));
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(DispatchPagesTest, AButlerReplyWithoutItsListGivesAnEmptyPage)
{
    answer(SelectButlerController::kButlersPath, ok({{"other", 1}}));
    auto *view = openAndWatch<app::SelectButlerView>({});
    ASSERT_NE(view, nullptr);
    // With no butlers in the reply the list never changes, so the request is the event to wait
    // for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(SelectButlerController::kButlersPath).size() == 1; }, kWaitMs));
    settle();
    EXPECT_TRUE(view->controller()->people().isEmpty());
    EXPECT_FALSE(view->controller()->order().id.has_value());
    EXPECT_EQ(find("personRow0"), nullptr);
    // This page has no empty view of its own, unlike the dispatch page. There are neither rows nor
    // an "empty" text.
    EXPECT_EQ(find("emptyText"), nullptr);
}

TEST_F(DispatchPagesTest, TheRiderPageLoadsWithoutTheOverlayAndReassignsWithAReason)
{
    QmlWarningCollector warnings;
    // The same page and form are used for both states, but status 0 must go to the assignment path
    // and status 2 to the reassignment path.
    for (const qint64 taskStatus : {qint64(0), qint64(2)}) {
        SCOPED_TRACE(taskStatus);
        // The page makes the same request in both rounds, and the checks for exactly one would
        // fail on what the first round left behind.
        server.clearRequests();
        answer(DispatcherSelectController::kRidersPath,
               ok({{"riders", QJsonArray{person(20001, "张骑手", 4), person(20006, "孙骑手", 3)}}}).delayed(300ms));
        auto *view = openAndWatch<app::DispatcherSelectView>(modelArgs(900013, taskStatus));
        ASSERT_NE(view, nullptr);
        DispatcherSelectController *controller = view->controller();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return requestsTo(DispatcherSelectController::kRidersPath).size() == 1; }, kWaitMs));
        // Checked after the request was sent and before its delayed reply arrives. At any other
        // time a missing overlay would tell nothing.
        EXPECT_FALSE(app::CommonUtil::isLoadingShowing());
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->people().size() == 2; }, kWaitMs));
        EXPECT_EQ(formsTo(DispatcherSelectController::kRidersPath), (QList<QVariantMap>{{{"status", "1"}}}));
        EXPECT_EQ(textOf("title", find("titleBar")), "改派骑手");

        tap(find("confirmButton"));
        QTest::qWait(100);
        EXPECT_EQ(reasonSheet(), nullptr);

        // This list keeps the order of the reply. Row 1 is rider 20006 with state 3, who would be
        // in row 0 if the dispatch page's sorting applied, and the form below confirms the id.
        tap(find("personRow1"));
        if (taskStatus == 2)
            render("dispatcher-select");
        tap(find("confirmButton"));
        giveReason(7, QStringLiteral(" 换人 "));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(textOf("contentText", dialog()), "确定要将#12 望京花园3号楼派给孙骑手");
        tapDialog("confirmButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
        EXPECT_EQ(closedWith, QVariant(true));
        EXPECT_FALSE(pagekit::Navigator::instance().isBottomSheetOpen());
        const QString path = taskStatus == 0 ? OrderAssignment::kAssignmentPath : OrderAssignment::kReassignmentPath;
        EXPECT_EQ(formsTo(path), (QList<QVariantMap>{{{"orderId", "900013"},
                                                      {"type", "0"},
                                                      {"extraValue", "20006"},
                                                      {"reassignmentType", "7"},
                                                      {"reason", "换人"}}}));
        settle();
    }
    EXPECT_EQ(warnings.warnings(), QStringList());
}

// A tapped notification can open an order over the page while its request runs. The reply must
// then close the page beneath and leave the detail alone, so closing "whatever is on top" would
// fail in each of these cases.
TEST_F(DispatchPagesTest, ASuccessClosesExactlyItsOwnRoutesNotADetailOpenedOverThem)
{
    auto &navigator = pagekit::Navigator::instance();
    // These are filled in by the lambdas of the cases, which capture them by reference. They are
    // declared before the table so that `open` can leave a controller behind for `send` to use.
    QPointer<pagekit::Route> sheet;
    DispatchOrderController *dispatch = nullptr;
    SelectButlerController *butler = nullptr;
    const auto openDispatchWithPick = [&] {
        dispatch = openDispatch(0);
        if (!dispatch)
            return false;
        dispatch->pickRider(0);
        return true;
    };
    // Opening and sending are separate steps because the test has to note the opener between them,
    // while the page is on top and nothing lies over it.
    struct Case
    {
        const char *name;
        QString path;
        std::function<bool()> open;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"dispatch with a reason: the sheet and the page", OrderAssignment::kAssignmentPath, openDispatchWithPick,
         [&] {
             dispatch->onDispatchClick();
             sheet = top();
             giveReason(1, QString());
             tapDialog("confirmButton");
         }},
        {"outside courier", DispatchOrderController::kDispatchPath, openDispatchWithPick,
         [&] {
             dispatch->dispatchOthers();
             tapDialog("confirmButton");
         }},
        {"butler choice", SelectButlerController::kAssignPath,
         [&] {
             auto *view = openAndWatch<app::SelectButlerView>(modelArgs(900006, 10));
             butler = view ? view->controller() : nullptr;
             if (!butler || !QTest::qWaitFor([&] { return butler->people().size() == 3; }, kWaitMs))
                 return false;
             butler->pick(1);
             return true;
         },
         [&] { butler->rebindButler(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Just the first case has a sheet. Clearing the pointer keeps that sheet out of the check
        // at the end of the other two.
        sheet = nullptr;
        ASSERT_TRUE(c.open());
        settle();
        // Taken before the detail opens. Later the detail takes the page's place on top, so the
        // same depth - 2 must give the same route again.
        pagekit::Route *opener = navigator.routes().at(navigator.depth() - 2);
        // Sends the request with its reply held back, opens the detail in the meantime and waits
        // for the page to close. expectClosedUnder then checks that it closed with true and that
        // the detail is still on top.
        const QPointer<pagekit::Route> detail = notifyWhileInFlight(c.path, c.send);
        expectClosedUnder(detail);
        EXPECT_TRUE(sheet.isNull() || !navigator.routes().contains(sheet.data()));
        // Under the detail: the page the closed one was opened from, nothing else.
        EXPECT_EQ(navigator.routes().at(navigator.depth() - 2), opener);
        // Closes the detail so that the next case starts from the base page again.
        navigator.back();
        QTest::qWait(50);
    }
}
