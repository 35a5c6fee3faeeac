// The trip-plan editor and its pickers: what it takes over (stops, the shop's return and
// receivers), copies that never change what it was given, the request body pinned as JSON
// text, reordering and count rules, the pre-save outcomes and a second "发车" while one is on
// its way, the time rows, the receiver picker's selection rules, and renderings.
#include "vehicle_manager_fixture.h"

#include "modules/notify_user_select/controllers/notify_user_select_controller.h"
#include "modules/notify_user_select/views/notify_user_select_view.h"
#include "modules/vehicle_task_edit/controllers/vehicle_task_edit_controller.h"
#include "modules/vehicle_task_edit/views/time_picker_bottom_sheet/time_picker_bottom_sheet.h"
#include "modules/vehicle_task_edit/views/vehicle_task_edit_view.h"
#include "modules/third_vehicle_list/views/third_vehicle_list_view.h"
#include "pagekit/navigator.h"
#include "support/figure_shown.h"
#include "support/notified_order.h"
#include "support/text_fit.h"
#include "utils/overlay_state.h"

#include <QPointer>

using namespace vehiclemanager;
using app::CurrentPlan;
using app::NotifyUser;
using app::TimePickerBottomSheetState;
using app::TravelStation;
using app::VehicleTaskEditController;

namespace {

// Derives what is not given from the id: user(3) is "u3" with phone "13900003". Tests compare
// receivers by id or as whole values, so equal arguments must give equal users.
NotifyUser user(int id, const QString &name = {})
{
    return NotifyUser::fromJson({{"id", id},
                                 {"name", name.isEmpty() ? QStringLiteral("u%1").arg(id) : name},
                                 {"phone", QStringLiteral("1390000%1").arg(id)}});
}

// Without `cnt` the stop has no count at all, which is different from a count of 0: the request
// body writes null for it.
TravelStation stop(int id, std::optional<int> cnt = {}, bool finished = false, QList<NotifyUser> users = {})
{
    TravelStation s = TravelStation::fromJson({{"id", id}, {"name", QStringLiteral("站%1").arg(id)}});
    if (cnt)
        s.cnt = *cnt;
    s.isFinish = finished;
    s.smsUsers = users;
    return s;
}

// The argument map the editor takes, whether passed to takeOver directly or through the navigator
// with the page. No `planId` makes it a new plan, and the default `quick` is a station without an
// id. The vehicle is 302 throughout.
QVariantMap arguments(const QList<TravelStation> &planStops, const TravelStation &shop, std::optional<int> planId = {},
                      const TravelStation &quick = {}, const QList<TravelStation> &all = {})
{
    // The plan is put into the map by value, so a test can read it back afterwards and see whether
    // the editor touched it.
    CurrentPlan plan;
    plan.id = planId ? std::optional<qint64>(*planId) : std::nullopt;
    plan.travelStations = planStops;
    app::VehicleModel v;
    v.id = 302;
    return {{"currentPlan", QVariant::fromValue(plan)},
            {"allStations", QVariant::fromValue(all)},
            {"autoRtnFirstTime", -1},
            {"shopStation", QVariant::fromValue(shop)},
            {"vehicle", QVariant::fromValue(v)},
            {"quickTravelStation", QVariant::fromValue(quick)}};
}

// A stop without an id shows up as -1 rather than being dropped, so the list's length and order
// still match the stops.
QList<qint64> ids(const QList<TravelStation> &stops)
{
    QList<qint64> out;
    for (const auto &s : stops)
        out.append(s.id.value_or(-1));
    return out;
}

// Tests here work at two levels: on a bare controller from controller(), or on the real page with
// the window shown. The controller lives in the global container, so a test that needs a second
// one removes the first before asking again.
class VehicleTaskEditTest : public VehicleManagerFixture
{
protected:
    /// A controller registered on its own (no page), with the requests answered.
    std::shared_ptr<VehicleTaskEditController> controller()
    {
        answer(VehicleTaskEditController::kRecentLinesPath, envelope(QJsonObject{{"recentLines", QJsonArray{}}}));
        return pagekit::Container::instance().put<VehicleTaskEditController>(
            std::make_unique<VehicleTaskEditController>());
    }
};

} // namespace

// takeOver chooses between the plan's stops and the quick stop, and decides whether the return to
// the shop is ticked. The cases show the rule: fewer than two stops in the plan give way to the
// quick stop, and a last stop with the shop's id becomes the tick.
TEST_F(VehicleTaskEditTest, TakesOverStopsAndTheReturnToTheShop)
{
    // Receiver 9 is the shop's own, told apart below from receivers 1 and 2 of the station list.
    const TravelStation shop = stop(500, {}, false, {user(9)});
    const TravelStation quick = stop(777);
    struct Case
    {
        const char *name;
        QList<TravelStation> planStops;
        TravelStation shop;
        QList<qint64> stops;
        bool backShop;
    };
    // In the third case 501, 502, 500 ends with the shop's id 500, so 501 and 502 remain and the
    // return is ticked. In the last case the shop has no id to match, so 500 stays an ordinary
    // stop.
    const Case cases[] = {
        {"no stops: the quick stop, return ticked", {}, shop, {777}, true},
        {"one stop: the quick stop instead", {stop(501)}, shop, {777}, true},
        {"ends at the shop: dropped, return ticked", {stop(501), stop(502), stop(500)}, shop, {501, 502}, true},
        {"ends elsewhere: return not ticked", {stop(501), stop(502)}, shop, {501, 502}, false},
        {"shop without id", {stop(501), stop(500)}, TravelStation::fromJson({{"name", "店"}}), {501, 500}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = controller();
        editor->takeOver(arguments(c.planStops, c.shop, 1, quick));
        EXPECT_EQ(ids(editor->travelStations()), c.stops);
        EXPECT_EQ(editor->isBackShop(), c.backShop);
        // The next case must start from a new controller, not from the stops and tick this one
        // holds.
        pagekit::Container::instance().remove<VehicleTaskEditController>();
    }
    // The shop's receivers come from its station in the list; a shop missing there keeps its own.
    auto editor = controller();
    editor->takeOver(arguments({}, shop, {}, {}, {stop(501), stop(500, {}, false, {user(1), user(2)})}));
    // Station 500 in the list brings receivers 1 and 2, which replace the shop's receiver 9.
    EXPECT_EQ(editor->shopStation().smsUsers.size(), 2);
    pagekit::Container::instance().remove<VehicleTaskEditController>();
    editor = controller();
    editor->takeOver(arguments({}, shop, {}, {}, {stop(501)}));
    EXPECT_EQ(editor->shopStation().smsUsers, QList<NotifyUser>{user(9)});
}

// The editor works on its own copies and addresses stops by position, not by station id. Both
// matter when a plan visits the same station twice.
TEST_F(VehicleTaskEditTest, EditsChangeOnlyTheEditorsCopies)
{
    auto editor = controller();
    // Stops 0 and 1 are both station 501 with different counts; an edit looked up by id would
    // change the wrong one or both.
    const QList<TravelStation> planStops{stop(501, 1), stop(501, 2), stop(502)};
    const QVariantMap args = arguments(planStops, stop(500), 5);
    editor->takeOver(args);
    editor->onNumTextChange("7", 0);
    editor->onNumTextChange("9", 1);
    EXPECT_EQ(editor->travelStations().at(0).cnt, 7);
    EXPECT_EQ(editor->travelStations().at(1).cnt, 9); // the same station twice keeps two counts
    // Read from the map that was handed over: the count there is still 1 although the editor's is
    // now 7.
    EXPECT_EQ(args.value("currentPlan").value<CurrentPlan>().travelStations->at(0).cnt, 1);

    // Count texts: digits only; anything else keeps the stored count.
    for (const auto &[text, expected] :
         {std::pair<QString, qint64>{"12", 12}, {"", 12}, {"-3", 12}, {"1.5", 12}, {"0", 0}}) {
        // The texts are applied one after another to stop 2, so their order matters: "12" is
        // stored, the next three leave it at 12, and "0" replaces it because zero is a valid
        // count.
        SCOPED_TRACE(text.toStdString());
        editor->onNumTextChange(text, 2);
        // A count lost altogether would show as -1, which no case expects.
        EXPECT_EQ(editor->travelStations().at(2).cnt.value_or(-1), expected);
    }
    // Another station for a stop with a count: the toast, and the station's own values.
    editor->applyStation(0, stop(503));
    // Stop 0 held 7 for station 501, a number that means nothing for 503; the user is told to
    // enter it again.
    EXPECT_EQ(app::OverlayState::instance().toastText(), "站点变更, 请重新填写数量");
    EXPECT_EQ(editor->travelStations().at(0).id, 503);
    EXPECT_FALSE(editor->travelStations().at(0).cnt.has_value());
    // A marker text. The toast from the first change would otherwise still be there, and a
    // repeated one could not be told from none.
    app::OverlayState::instance().showToast("·");
    editor->applyStation(0, stop(503)); // the same station: nothing, no toast
    EXPECT_EQ(app::OverlayState::instance().toastText(), "·");
}

// Compares the compact text and not single keys, so a missing key, an additional one or a null
// turned into an empty string fails. QJsonObject writes its keys sorted, which makes the text
// stable.
TEST_F(VehicleTaskEditTest, TheBodyIsPinnedAsJson)
{
    const TravelStation shop = stop(500, {}, false, {user(3)});
    // The second stop has only an id, so the body shows how absent values are written: null for
    // name, count and coordinates, but an empty string for smsUserIds.
    QList<TravelStation> stops{stop(501, 2, false, {user(1), user(2)}), TravelStation::fromJson({{"id", 502}})};
    struct Case
    {
        const char *name;
        bool backShop;
        TravelStation shop;
        app::OptInt planId;
        QString time;
        QByteArray json;
    };
    // The shop goes last, as one more station with its own receivers, and only if the return is
    // ticked and the shop has an id. A new plan sends "id" as null, a saved one its number.
    const Case cases[] = {
        {"new plan, shop appended", true, shop, std::nullopt, "",
         R"({"autoRtnHourMinute":"","autoStart":true,"id":null,"travelStations":[{"cnt":2,"id":501,"isFinish":false,"lat":null,"lon":null,"name":"站501","smsUserIds":"1,2"},{"cnt":null,"id":502,"isFinish":false,"lat":null,"lon":null,"name":null,"smsUserIds":""},{"cnt":null,"id":500,"isFinish":false,"lat":null,"lon":null,"name":"站500","smsUserIds":"3"}],"vehicleId":302})"},
        {"saved plan, return not ticked", false, shop, 9001, "16:20",
         R"({"autoRtnHourMinute":"16:20","autoStart":true,"id":9001,"travelStations":[{"cnt":2,"id":501,"isFinish":false,"lat":null,"lon":null,"name":"站501","smsUserIds":"1,2"},{"cnt":null,"id":502,"isFinish":false,"lat":null,"lon":null,"name":null,"smsUserIds":""}],"vehicleId":302})"},
        {"ticked but the shop has no id", true, TravelStation::fromJson({{"name", "店"}}), std::nullopt, "",
         R"({"autoRtnHourMinute":"","autoStart":true,"id":null,"travelStations":[{"cnt":2,"id":501,"isFinish":false,"lat":null,"lon":null,"name":"站501","smsUserIds":"1,2"},{"cnt":null,"id":502,"isFinish":false,"lat":null,"lon":null,"name":null,"smsUserIds":""}],"vehicleId":302})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A static function of its arguments alone, so no controller or server is needed here.
        const QJsonObject body = VehicleTaskEditController::buildBody(302, stops, c.backShop, c.shop, c.planId, c.time);
        EXPECT_EQ(QJsonDocument(body).toJson(QJsonDocument::Compact), c.json);
    }
}

// Positions follow the list view's convention, where the target index is counted before the
// dragged item is taken out. Moving down therefore needs one subtracted, moving up does not.
TEST_F(VehicleTaskEditTest, ReorderingMovesUnfinishedStopsOnly)
{
    // Only stop 1, at index 0, is finished. Ids are one above the indexes.
    const QList<TravelStation> stops{stop(1, {}, true), stop(2), stop(3), stop(4)};
    struct Case
    {
        int from, to;
        std::optional<QList<qint64>> expected;
    };
    // Traced for 1→3: taking out stop 2 leaves 1, 3, 4, and inserting at 3 − 1 = 2 gives 1, 3, 2,
    // 4. For 3→1, taking out stop 4 leaves 1, 2, 3, and inserting at 1 gives 1, 4, 2, 3.
    const Case cases[] = {
        {1, 3, QList<qint64>{1, 3, 2, 4}}, // down: inserted at new − 1
        {1, 4, QList<qint64>{1, 3, 4, 2}},
        {3, 1, QList<qint64>{1, 4, 2, 3}}, // up: inserted at new
        {2, 0, QList<qint64>{3, 1, 2, 4}}, // before a finished stop
        {0, 2, std::nullopt},              // a finished stop does not move
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "→" << c.to);
        const auto moved = VehicleTaskEditController::reordered(stops, c.from, c.to);
        // Asserted before the lists are compared, because both optionals are dereferenced
        // afterwards. No value means the move was refused, which differs from a list that came out
        // unchanged.
        ASSERT_EQ(moved.has_value(), c.expected.has_value());
        if (moved) {
            EXPECT_EQ(ids(*moved), *c.expected);
        }
    }
    auto editor = controller();
    // The last stop is 4 and not the shop, so all four are taken over with their indexes as above.
    editor->takeOver(arguments(stops, stop(500), 1));
    editor->moveStation(0, 2);
    EXPECT_EQ(app::OverlayState::instance().toastText(), "已经完成的站点不允许调整顺序");
    EXPECT_EQ(app::OverlayState::instance().toastGravity(), app::OverlayState::ToastGravity::Top);
    editor->deleteStation(0);
    EXPECT_EQ(app::OverlayState::instance().toastText(), "已经完成的站点不允许变更");
    // Neither refused call may have changed the list; the deletion after this shows that an
    // unfinished stop can still be removed.
    EXPECT_EQ(editor->travelStations().size(), 4);
    editor->deleteStation(3);
    EXPECT_EQ(ids(editor->travelStations()), (QList<qint64>{1, 2, 3}));
}

// Rows come every ten minutes and end at 23:40 of the day in `now`. A new plan has the "return at
// once" row in front, which counts as one row more.
TEST_F(VehicleTaskEditTest, TimeRowsFromTheFirstTimeOrNowUpToTodays2340)
{
    // A fixed day, with the current time passed in, so the result does not depend on when the test
    // runs.
    const QDate today(2026, 12, 16);
    const auto at = [&](int h, int m, int dayOffset = 0) { return QDateTime(today.addDays(dayOffset), QTime(h, m)); };
    struct Case
    {
        const char *name;
        QDateTime now;
        std::optional<QDateTime> first;
        bool newPlan;
        QString firstRow;
        QString secondRow;
        qsizetype count;
    };
    // The counts follow from the first row: 10:30 to 23:40 is 790 minutes, so 79 steps and 80
    // rows, plus the immediate one. A first time is rounded down, 14:37 to 14:30, and leaves 550
    // minutes or 56 rows. One from an earlier day starts at 00:00: 143 rows plus one.
    const Case cases[] = {
        {"new plan at 10:07", at(10, 7), std::nullopt, true, "取货完成，立即返回", "10:30", 1 + 80},
        {"10:45 gives 11:10", at(10, 45), std::nullopt, false, "11:10", "11:20", 76},
        {"new plan at 23:25: immediate only", at(23, 25), std::nullopt, true, "取货完成，立即返回", "", 1},
        {"saved plan at 23:25: none", at(23, 25), std::nullopt, false, "", "", 0},
        {"first time 14:37", at(9, 0), at(14, 37), false, "14:30", "14:40", 56},
        {"first time tomorrow: none", at(9, 0), at(8, 0, 1), false, "", "", 0},
        {"first time in 1970: today's rows only", at(9, 0), QDateTime::fromSecsSinceEpoch(3600), true,
         "取货完成，立即返回", "00:00", 144},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows = TimePickerBottomSheetState::generateTimeSlots(c.now, c.first, c.newPlan);
        EXPECT_EQ(rows.size(), c.count);
        // value() returns an empty string past the end, so "" in the table means there is no such
        // row.
        EXPECT_EQ(rows.value(0), c.firstRow);
        EXPECT_EQ(rows.value(1), c.secondRow);
        // The immediate row can be the only one, as at 23:25, and then there is no last time to
        // compare.
        if (!rows.isEmpty() && rows.last() != TimePickerBottomSheetState::kImmediate) {
            EXPECT_EQ(rows.last(), "23:40");
        }
    }
    // Highlight and jump: the row equal to the current value, at index × 48.
    TimePickerBottomSheetState sheet(QStringLiteral("16:20"), std::nullopt, true, at(10, 7));
    // From 10:30 to 16:20 is 350 minutes or 35 steps, and the immediate row in front makes it
    // index 36. The offset is 36 × 48 = 1728.
    EXPECT_EQ(sheet.afterFirstLayout(), (1 + 35) * 48);
    EXPECT_EQ(sheet.selectedIndex(), 36);
    // An empty current value matches no row, not even the immediate one, so nothing is highlighted
    // and -1 says not to jump.
    TimePickerBottomSheetState none(QString(), std::nullopt, true, at(10, 7));
    EXPECT_EQ(none.afterFirstLayout(), -1);
    EXPECT_EQ(none.selectedIndex(), -1);
    // The row's label is only for display; what is stored for an immediate return is the empty
    // string, the same text the request body carries.
    EXPECT_EQ(TimePickerBottomSheetState::resultOf(TimePickerBottomSheetState::kImmediate), "");
}

// toggled returns a new list and leaves its argument alone, so each result is assigned back. An id
// not yet in the list is appended, one already there is removed.
TEST_F(VehicleTaskEditTest, ReceiverSelectionKeepsOrderAndIsToldApartById)
{
    QList<NotifyUser> selection{user(1), user(2)};
    selection = app::NotifyUserSelectController::toggled(selection, user(3));
    // Same id as the first receiver but another name and no phone: it still counts as receiver 1
    // and takes it out.
    selection = app::NotifyUserSelectController::toggled(selection,
                                                         NotifyUser::fromJson({{"id", 1}, {"name", "改名"}}));
    QList<qint64> out;
    for (const auto &u : selection)
        out.append(*u.id);
    EXPECT_EQ(out, (QList<qint64>{2, 3}));
    selection = app::NotifyUserSelectController::toggled(selection, user(3));
    selection = app::NotifyUserSelectController::toggled(selection, user(3));
    // Receiver 3 was removed and added again, so it is back once and at the end.
    ASSERT_EQ(selection.size(), 2);
    EXPECT_EQ(selection.last().id.value_or(-1), 3);
}

// Follows one start from press to closed page: the pre-save request, a dialog that depends on its
// answer, then the save. The editor must ignore further presses during both requests, which is
// checked by counting what reached the server.
TEST_F(VehicleTaskEditTest, PreSaveOutcomesAndASecondStartWhileSending)
{
    answer("/veh_manager/get_vehicles", envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    // Two recent lines for the two ways of taking one over: the first ends at shop 500, the second
    // has no stations key.
    answer(VehicleTaskEditController::kRecentLinesPath,
           envelope(QJsonObject{
               {"recentLines",
                QJsonArray{QJsonObject{{"id", 1},
                                       {"stations", QJsonArray{QJsonObject{{"id", 501}, {"name", "望京花园东门"}},
                                                               QJsonObject{{"id", 500}, {"name", "望京配送站"}}}}},
                           QJsonObject{{"id", 2}}}}}));
    showRoot();
    // The list lies under the editor, so a successful save has a page to go back to, and its route
    // name tells that the editor closed.
    showPage<app::ThirdVehicleListView>();
    pagekit::Navigator::instance().to(pagekit::builder<app::VehicleTaskEditView>(),
                                      arguments({}, stop(500), {}, stop(501)));
    auto *view = qobject_cast<app::VehicleTaskEditView *>(pagekit::Navigator::instance().topRoute()->view());
    ASSERT_NE(view, nullptr);
    // The save at the end closes the page, and the controller may go with it.
    QPointer<VehicleTaskEditController> editor = view->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->recentLineList().size() == 2; }, kWaitMs));
    render("trip_editor.png");

    // A line without stations: an empty list, the timed return cleared.
    editor->setAutoRtnText("16:20");
    editor->selectHistory(editor->recentLineList().at(1));
    EXPECT_TRUE(editor->travelStations().isEmpty());
    EXPECT_EQ(editor->autoRtnText(), "");
    EXPECT_FALSE(editor->isBackShop());
    // A line ending at the shop: that stop dropped, the return ticked.
    editor->selectHistory(editor->recentLineList().at(0));
    EXPECT_EQ(ids(editor->travelStations()), QList<qint64>{501});
    EXPECT_TRUE(editor->isBackShop());

    // The pre-save refuses without force: one "确认", nothing saved.
    answer(VehicleTaskEditController::kPreSavePath, envelope({{"failMsg", "车辆电量低"}}).delayed(200ms));
    answer(VehicleTaskEditController::kSavePath, envelope({}).delayed(300ms));
    editor->startTravelPlan();
    editor->startTravelPlan(); // while the pre-save is on its way: ignored
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().isDialogOpen(); }, kWaitMs));
    EXPECT_EQ(requestsTo(VehicleTaskEditController::kPreSavePath).size(), 1);
    EXPECT_EQ(requestsTo(VehicleTaskEditController::kPreSavePath).at(0).header("content-type"),
              "application/json; charset=utf-8");
    QQuickItem *dialog = pagekit::Navigator::instance().topRoute()->view()->item();
    // The dialog counts as open before it has settled; its buttons are looked at and tapped only
    // after this wait.
    QTest::qWait(350);
    // Passes whether the button is absent or merely hidden; both leave the user a single choice.
    EXPECT_FALSE(findItem(dialog, "cancelButton") && findItem(dialog, "cancelButton")->isVisible());
    tap(findItem(dialog, "confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pagekit::Navigator::instance().isDialogOpen(); }, kWaitMs));
    // Gives a save sent by mistake time to reach the server. The request is recorded on arrival,
    // so its delayed reply need not be waited for.
    QTest::qWait(200);
    EXPECT_TRUE(requestsTo(VehicleTaskEditController::kSavePath).isEmpty());

    // No failMsg: the obstacle question, then one save even when "发车" is pressed again.
    answer(VehicleTaskEditController::kPreSavePath, envelope({}));
    editor->startTravelPlan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().isDialogOpen(); }, kWaitMs));
    dialog = pagekit::Navigator::instance().topRoute()->view()->item();
    QTest::qWait(350);
    tap(findItem(dialog, "confirmButton"));
    // Pressed while the save's reply is still 300 ms away. A second start would show up below as
    // another pre-save or save.
    editor->startTravelPlan();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pagekit::Navigator::instance().currentRoute() == "/ThirdVehicleListView"; }, kWaitMs));
    EXPECT_EQ(requestsTo(VehicleTaskEditController::kSavePath).size(), 1);
    // Requests were not cleared in between: one from the refused start, one from the accepted
    // start, none from the extra press.
    EXPECT_EQ(requestsTo(VehicleTaskEditController::kPreSavePath).size(), 2);
}

// Two refusals that end in a toast before anything is sent, then the time sheet opened on the real
// page.
TEST_F(VehicleTaskEditTest, EmptyStopsAskToBeCompletedAndTheSheetRenders)
{
    auto editor = controller();
    // No plan stops and a quick station without an id, so the editor holds one stop still to be
    // chosen.
    editor->takeOver(arguments({}, stop(500), {}));
    EXPECT_EQ(editor->travelStations().size(), 1); // the empty quick stop
    editor->startTravelPlan();
    EXPECT_EQ(app::OverlayState::instance().toastText(), "请补充完整");
    EXPECT_TRUE(requestsTo(VehicleTaskEditController::kPreSavePath).isEmpty());
    // A saved plan without a timed return cannot change it.
    pagekit::Container::instance().remove<VehicleTaskEditController>();
    editor = controller();
    // Plan id 7 is what makes this a saved plan. Two stops keep the plan's own stops in use
    // instead of the quick one.
    editor->takeOver(arguments({stop(501), stop(502)}, stop(500), 7));
    editor->showTimePickerDialog();
    EXPECT_EQ(app::OverlayState::instance().toastText(), "当前状态不能修改");

    // The sheet on a page.
    answer("/veh_manager/get_vehicles", envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    showRoot();
    showPage<app::ThirdVehicleListView>();
    // The controller registered by hand for the toast check is taken out before the page opens, so
    // the page does not meet it in the container.
    pagekit::Container::instance().remove<VehicleTaskEditController>();
    // No plan id here: a new plan may set its return time, so the sheet opens instead of the
    // toast.
    pagekit::Navigator::instance().to(pagekit::builder<app::VehicleTaskEditView>(),
                                      arguments({}, stop(500), {}, stop(501)));
    auto *view = qobject_cast<app::VehicleTaskEditView *>(pagekit::Navigator::instance().topRoute()->view());
    ASSERT_NE(view, nullptr);
    QTest::qWait(300);
    view->controller()->showTimePickerDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    render("trip_editor_time_sheet.png");
    QQuickItem *sheet = pagekit::Navigator::instance().topRoute()->view()->item();
    QQuickItem *row = findItem(sheet, "timeRow");
    ASSERT_NE(row, nullptr);
    tap(row); // the first row: return at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pagekit::Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    // Choosing to return at once leaves the text empty, and the label of the row is not stored.
    EXPECT_EQ(view->controller()->autoRtnText(), "");
}

// Both checks look at the card of the quick stop, which is given a nine-digit count to overflow
// its field.
TEST_F(VehicleTaskEditTest, TappingTheReceiverLineOpensThePickerAndALongCountStaysInItsField)
{
    answer("/veh_manager/get_vehicles", envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    answer(VehicleTaskEditController::kRecentLinesPath, envelope(QJsonObject{{"recentLines", QJsonArray{}}}));
    // The picker loads its users when it opens; empty data is enough, as only the route is
    // checked.
    answer(app::NotifyUserSelectController::kPath, envelope(QJsonObject{}));
    showRoot();
    showPage<app::ThirdVehicleListView>();
    pagekit::Navigator::instance().to(pagekit::builder<app::VehicleTaskEditView>(),
                                      arguments({}, stop(500), {}, stop(501, 123456789)));
    ASSERT_NE(qobject_cast<app::VehicleTaskEditView *>(pagekit::Navigator::instance().topRoute()->view()), nullptr);
    QQuickItem *page = topItem();
    QTest::qWait(300);
    QQuickItem *card = findItem(page, "stopCard");
    ASSERT_NE(card, nullptr);

    // The count is drawn inside its field, not over the station's name.
    QQuickItem *count = findItem(card, "countField");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->property("text").toString(), "123456789");
    // The text has to be wider than the field, or the clip check after it would say nothing about
    // overflow.
    EXPECT_GT(count->property("contentWidth").toDouble(), count->width());
    EXPECT_TRUE(count->clip());
    render("trip_editor_long_count.png");

    // A tap on "请选择收件人（可多选）" itself opens the receiver picker for that stop.
    QQuickItem *hint = findItem(card, "receiverHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->property("text").toString(), "请选择收件人（可多选）");
    ASSERT_TRUE(hint->isVisible());
    tap(hint);
    // On failure the message names the route that was current instead, which shows whether the tap
    // went elsewhere or nowhere.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pagekit::Navigator::instance().currentRoute() == "/NotifyUserSelectView"; }, kWaitMs))
        << pagekit::Navigator::instance().currentRoute().toStdString();
}

// Cards differ in height with their receivers, so the drag has to work from real card positions
// and not from one fixed row height.
TEST_F(VehicleTaskEditTest, AStopCardGrowsWithItsReceiversAndItsHandleStillMovesIt)
{
    answer("/veh_manager/get_vehicles", envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    answer(VehicleTaskEditController::kRecentLinesPath, envelope(QJsonObject{{"recentLines", QJsonArray{}}}));
    showRoot();
    showPage<app::ThirdVehicleListView>();
    // Three receivers on the first stop, one on the second and none on the third give three card
    // heights. The plan ends at 503, not at the shop, so all three stops stay.
    const QList<NotifyUser> three{user(1, QStringLiteral("张三")), user(2, QStringLiteral("李四")),
                                  user(3, QStringLiteral("王五"))};
    pagekit::Navigator::instance().to(
        pagekit::builder<app::VehicleTaskEditView>(),
        arguments({stop(501, 3, false, three), stop(502, 1, false, {user(4)}), stop(503)}, stop(500), 7));
    auto *view = qobject_cast<app::VehicleTaskEditView *>(pagekit::Navigator::instance().topRoute()->view());
    ASSERT_NE(view, nullptr);
    QPointer<VehicleTaskEditController> editor = view->controller();
    const QPointer<QQuickItem> page = topItem();
    QTest::qWait(300);

    // Three receivers on one stop: every line on its card, the cards one under the other.
    EXPECT_EQ(textFitFaultsAtRest([&] { return page.get(); }), QStringList());
    render("trip_editor_three_receivers.png");
    const QList<QQuickItem *> cards = findAllItems(page, "stopCard");
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(findAllItems(cards.at(0), "receiverLine").size(), 3);
    for (int i = 1; i < cards.size(); ++i) {
        // The lower edge of the card above in scene coordinates. The next card's top must lie
        // strictly below it, so overlapping cards fail.
        const qreal above = cards.at(i - 1)->mapToScene(QPointF(0, cards.at(i - 1)->height())).y();
        EXPECT_GT(cards.at(i)->mapToScene(QPointF()).y(), above) << "card " << i;
    }

    // The tall card dragged by its handle to the second stop's place moves below it.
    QQuickItem *handle = findItem(cards.at(0), "dragHandle");
    ASSERT_NE(handle, nullptr);
    const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    // Measured from top to top, so it covers the tall card's full height and the gap after it.
    const qreal distance = cards.at(1)->mapToScene(QPointF()).y() - cards.at(0)->mapToScene(QPointF()).y();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Moved in ten small steps with the event loop running in between, so the list sees a drag
    // under way instead of one jump from press to release.
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(window, from + QPoint(0, qRound(distance * step / 10)));
        QTest::qWait(20);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, qRound(distance)));
    ASSERT_NE(editor, nullptr);
    // Stop 501 went from index 0 to 1 and 502 moved up; 503 was not passed.
    EXPECT_EQ(ids(editor->travelStations()), (QList<qint64>{502, 501, 503}));
    EXPECT_EQ(textFitFaultsAtRest([&] { return page.get(); }), QStringList());
}

// Covers the receivers of a stop, those of the shop and those of a recent line, each with the same
// long name so that only the layout decides what is cut.
TEST_F(VehicleTaskEditTest, EveryReceiverLineShowsItsPhoneWholeBesideALongName)
{
    // Receivers named as people name them, in a window 360 points wide: in each of the three lists
    // the name gives way, and the phone with the type after it stays whole.
    const QString name = QStringLiteral("望京西园三区北门快递驿站代收王女士");
    // A single-digit id completes an eleven-digit phone: id 3 gives 13700000003. Each receiver can
    // so be found by its number although the names are all the same.
    const auto receiverJson = [&](int id, int type) {
        return QJsonObject{
            {"id", id}, {"name", name}, {"phone", QStringLiteral("1370000000%1").arg(id)}, {"notifyType", type}};
    };
    const auto receiver = [&](int id, int type) { return NotifyUser::fromJson(receiverJson(id, type)); };
    const QJsonObject recentStation{
        {"id", 503}, {"name", "站503"}, {"smsUsers", QJsonArray{receiverJson(5, 0), receiverJson(6, 1)}}};
    answer("/veh_manager/get_vehicles", envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    answer(VehicleTaskEditController::kRecentLinesPath,
           envelope(QJsonObject{
               {"recentLines", QJsonArray{QJsonObject{{"id", 1}, {"stations", QJsonArray{recentStation}}}}}}));
    showRoot();
    // Has to follow showRoot, which sets the width to 375 itself.
    window->resize(360, 780);
    showPage<app::ThirdVehicleListView>();
    // Makes sure the narrow width was really taken; in a wider window the names might fit and the
    // test would pass without showing anything.
    ASSERT_EQ(window->width(), 360);
    // No station list is passed, so the shop keeps receivers 3 and 4 given here. Plan 7 has two
    // stops, so receivers 1 and 2 come from its first stop.
    pagekit::Navigator::instance().to(pagekit::builder<app::VehicleTaskEditView>(),
                                      arguments({stop(501, 2, false, {receiver(1, 0), receiver(2, 1)}), stop(502)},
                                                stop(500, {}, false, {receiver(3, 1), receiver(4, 0)}), 7));
    ASSERT_NE(qobject_cast<app::VehicleTaskEditView *>(pagekit::Navigator::instance().topRoute()->view()), nullptr);
    const QPointer<QQuickItem> page = topItem();
    // Recent lines come from the server after the page is shown, so their list is the last to
    // appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && findItem(page, "recentLine") != nullptr; }, kWaitMs));
    QTest::qWait(100);
    render("trip_editor_long_receiver_names.png");

    // Each list under the item that holds it, with its lines' figures top to bottom.
    const struct
    {
        const char *holder;
        const char *line;
        QStringList figures;
    } lists[] = {
        {"receivers", "receiverLine", {"13700000001 - 短信通知", "13700000002 - 电话通知"}},
        {"shopReceiversRow", "shopReceiverLine", {"13700000003 - 电话通知", "13700000004 - 短信通知"}},
        {"recentLine", "recentReceiverLine", {"13700000005", "13700000006"}},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.line);
        QQuickItem *holder = findItem(page, list.holder);
        ASSERT_NE(holder, nullptr);
        // Counted as well as searched, so a line that is doubled or missing is noticed even if
        // every figure can be found.
        EXPECT_EQ(findAllItems(holder, list.line).size(), list.figures.size());
        for (const QString &figure : list.figures) {
            const FigureShown shown = figureShown(holder, figure);
            // On failure the message lists the texts that were looked at, to tell a shortened
            // phone from one not drawn.
            EXPECT_TRUE(shown.whole) << figure.toStdString() << ": " << shown.looked.join(" | ").toStdString();
        }
    }
}

// The save's reply arrives when another page is already on top. The editor has to remove its own
// route then; simply going back one step would close the order detail instead.
TEST_F(VehicleTaskEditTest, ASavedPlanClosesTheEditorNotADetailANotificationOpenedOverIt)
{
    answer("/veh_manager/get_vehicles", envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    answer(VehicleTaskEditController::kRecentLinesPath, envelope(QJsonObject{{"recentLines", QJsonArray{}}}));
    answer(VehicleTaskEditController::kPreSavePath, envelope({}));
    // The 600 ms delay is the time in which the notification must open its page.
    answer(VehicleTaskEditController::kSavePath, envelope({}).delayed(600ms));
    answer("/order/detail", envelope(QJsonObject{{"id", 900004}, {"serial", "WJ20261216004"}}));
    showRoot();
    showPage<app::ThirdVehicleListView>();
    auto &navigator = pagekit::Navigator::instance();
    navigator.to(pagekit::builder<app::VehicleTaskEditView>(), arguments({stop(501, 2)}, stop(500), {}, stop(501)));
    // Identifies the editor's page by its route, since it will no longer be on top. If the route
    // is destroyed, this turns null, and the search for it below finds nothing, as intended.
    const QPointer<pagekit::Route> editorRoute = navigator.topRoute();
    auto *view = qobject_cast<app::VehicleTaskEditView *>(editorRoute->view());
    ASSERT_NE(view, nullptr);
    view->controller()->startTravelPlan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isDialogOpen(); }, kWaitMs));
    QQuickItem *dialog = navigator.topRoute()->view()->item();
    QTest::qWait(350);
    tap(findItem(dialog, "confirmButton"));
    // The save must be on its way before the notification comes, or the order under test would not
    // arise.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(VehicleTaskEditController::kSavePath).size() == 1; }, kWaitMs));

    const QPointer<pagekit::Route> detail = testsupport::openNotifiedOrder(QStringLiteral("900004"), kWaitMs);
    ASSERT_FALSE(detail.isNull());
    // Checks the timing and not the editor: had the save already finished, the rest of the test
    // would pass without testing anything.
    EXPECT_TRUE(navigator.routes().contains(editorRoute.data())) << "the save came back before the notification";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator.routes().contains(editorRoute.data()); }, kWaitMs));
    // The detail is still the same page on top, and the list is now directly beneath it, so the
    // editor was taken out from between them.
    EXPECT_EQ(navigator.topRoute(), detail.data());
    EXPECT_EQ(navigator.previousRoute(), "/ThirdVehicleListView");
}
