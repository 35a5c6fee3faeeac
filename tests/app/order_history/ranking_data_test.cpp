// The ranking page against a fake API server: the loads of each period and board, the custom
// range, replies that arrive after a newer selection, incomplete replies, the rows' texts, the
// restricted user's page, and renderings for review by eye.
#include "support/order_history_fixture.h"

#include "support/figure_shown.h"

#include "modules/ranking_data/controllers/ranking_display.h"
#include "modules/ranking_data/views/ranking_data_view.h"
#include "support/qml_warning_collector.h"

#include <QScopeGuard>

using namespace orderhistory;
using app::RankingDataController;
using app::RankingDisplay;
using app::RankingModel;

namespace {

/// A history reply whose counters all start at `base` (finished = base, overtime = base + 1, ...).
QJsonObject historyData(int base)
{
    // Each counter gets its own offset, so two swapped fields would show. For base 100 they read
    // 100 finished, 110 delivered, 101 overtime, 102 canceled, 103 external and 104 self-taken.
    return {{"finishedCount", base},
            {"deliveredCount", base + 10},
            {"overtimeCount", base + 1},
            {"canceledCount", base + 2},
            {"externalElemeCount", base + 3},
            {"selfTakenCount", base + 4},
            {"onTimeRates", QJsonArray{QJsonObject{{"type", 1}, {"originName", "自营商城"}, {"rate", "96.0"}},
                                       QJsonObject{{"type", 2}, {"originName", "社区团购"}, {"rate", "91.5"}}}}};
}

/// A ranking reply of `count` rows named after the period and board they answer.
QJsonObject rankingData(const QString &tag, int count = 4)
{
    // Four rows by default give the three medal places and one place shown as a number. For tag
    // "p2b3" the first row is "p2b3-1" with 39 tasks and a rate of 99.
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i},
                                {"name", QStringLiteral("%1-%2").arg(tag).arg(i)},
                                {"ranking", i},
                                {"taskCount", 40 - i},
                                {"onTimeRate", 100.0 - i}});
    return {{"rankings", rows}};
}

// Serves the history and ranking paths from the fields below. The handlers read those fields when
// a request arrives, so a test can change them between two actions, and a change does not touch a
// reply already on its way.
class RankingDataTest : public OrderHistoryFixture
{
protected:
    void SetUp() override
    {
        OrderHistoryFixture::SetUp();
        // Every reply names what it answers: history counters from period × 100, ranking rows
        // "p<period>b<type>". A delay per period can be set to overtake replies.
        server.route(RankingDataController::kHistoryPath, [this](const FakeHttpRequest &request) {
            const QVariantMap form = formOf(request);
            const int period = form.value("period").toInt();
            // A reply set for a period stays in force for each later request of that period until
            // the test replaces or removes it.
            FakeHttpReply reply = historyReplies.contains(period) ? historyReplies.value(period)
                                                                  : ok(historyData(period * 100));
            return delays.contains(period) ? reply.delayed(delays.value(period)) : reply;
        });
        // The row names carry both period and board, so a row on the page tells which request it
        // came from; "p1b3-1" is the first row of period 1, type 3.
        server.route(RankingDataController::kRankingPath, [this](const FakeHttpRequest &request) {
            const QVariantMap form = formOf(request);
            const int period = form.value("period").toInt();
            FakeHttpReply reply =
                rankingRefused ? refused()
                               : ok(rankingData(QStringLiteral("p%1b%2").arg(period).arg(form.value("type").toInt())));
            return delays.contains(period) ? reply.delayed(delays.value(period)) : reply;
        });
    }

    // Opens the page and waits until its first two requests, history and ranking, are answered,
    // then empties the log so that a test counts only what it causes itself. Gives null if the
    // page did not open.
    RankingDataController *start(bool notLimited = true)
    {
        // Set before the page opens, so that it is built for this kind of user from the start.
        app::setNotLimited(notLimited);
        auto *view = open<app::RankingDataView>();
        if (!view)
            return nullptr;
        controller = view->controller();
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
        settle();
        server.clearRequests();
        return controller;
    }

    // The parsed forms in the order of the logged requests, so tests can compare values, order and
    // number of requests in one check.
    [[nodiscard]] QList<QVariantMap> formsTo(const QString &path) const
    {
        QList<QVariantMap> forms;
        for (const FakeHttpRequest &request : requestsTo(path))
            forms.append(formOf(request));
        return forms;
    }

    // Empty when there are no rows, so a check against an expected name fails plainly instead of
    // reading a missing element.
    [[nodiscard]] QString firstRowName() const
    {
        const QVariantList rows = controller->rankingRows();
        return rows.isEmpty() ? QString() : rows.first().toMap().value("name").toString();
    }

    // Keyed by the period in the form, 1 to 4, which is one more than the chip index: chip 1 sends
    // period 2. A delay holds back both the history and the ranking reply.
    QHash<int, std::chrono::milliseconds> delays;
    QHash<int, FakeHttpReply> historyReplies;
    bool rankingRefused = false;
    // Set once the page is open; it belongs to the page's view, so it is used only while that page
    // lives.
    RankingDataController *controller = nullptr;
};

} // namespace

// Checks the conversion of one model to its row texts directly, without a page or a server.
TEST(RankingDisplayTest, RowsShowMedalsPlacesNamesAndFigures)
{
    const auto model = [](QJsonObject json) { return RankingModel::fromJson(json); };
    const struct
    {
        const char *name;
        QJsonObject json;
        bool vehicleBoard;
        // Expected texts in the order medal image, place, name, task count, rate. Places 1 to 3
        // have an image and no number, later ones the reverse. A missing figure becomes "-", and a
        // whole rate gains a decimal, 87 giving "87.0%". On the vehicle board a name longer than
        // six characters loses its first six: "ABCDEF-08" leaves "-08", while "ABCDEF" stays.
        app::RankingRow row;
    } cases[] = {
        {"gold",
         {{"ranking", 1}, {"name", "李骑手"}, {"taskCount", 52}, {"onTimeRate", 98.5}},
         false,
         {"qrc:/assets/images/gold.png", "", "李骑手", "52", "98.5%"}},
        {"silver",
         {{"ranking", 2}, {"name", "王"}, {"taskCount", 0}, {"onTimeRate", 100.0}},
         false,
         {"qrc:/assets/images/silver.png", "", "王", "0", "100.0%"}},
        {"copper",
         {{"ranking", 3}, {"name", "赵"}, {"taskCount", 9}, {"onTimeRate", 87}},
         false,
         {"qrc:/assets/images/copper.png", "", "赵", "9", "87.0%"}},
        {"fourth place as its number",
         {{"ranking", 4}, {"name", "钱"}, {"taskCount", 8}, {"onTimeRate", 66.67}},
         false,
         {"", "4", "钱", "8", "66.67%"}},
        {"no name", {{"ranking", 5}, {"taskCount", 1}, {"onTimeRate", 50}}, false, {"", "5", "无名氏", "1", "50.0%"}},
        {"no name on the vehicle board",
         {{"ranking", 5}, {"name", QJsonValue::Null}},
         true,
         {"", "5", "无名氏", "-", "-"}},
        {"vehicle board cuts the prefix", {{"ranking", 6}, {"name", "ABCDEF-08"}}, true, {"", "6", "-08", "-", "-"}},
        {"vehicle board keeps six characters",
         {{"ranking", 6}, {"name", "ABCDEF"}},
         true,
         {"", "6", "ABCDEF", "-", "-"}},
        {"vehicle board cuts seven to one", {{"ranking", 6}, {"name", "望京无人车-1"}}, true, {"", "6", "1", "-", "-"}},
        {"other boards never cut", {{"ranking", 6}, {"name", "ABCDEF-08"}}, false, {"", "6", "ABCDEF-08", "-", "-"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RankingDisplay::row(model(c.json), c.vehicleBoard), c.row);
    }
}

TEST_F(RankingDataTest, OpeningLoadsTodayAndTheFirstBoardUnderOneOverlay)
{
    // Holds back both replies of period 1, so the overlay can be seen while they are pending. The
    // page is opened here directly because start would return only after they had landed.
    delays.insert(1, 250ms);
    app::setNotLimited(true);
    auto *view = open<app::RankingDataView>();
    ASSERT_NE(view, nullptr);
    controller = view->controller();
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
    EXPECT_TRUE(app::CommonUtil::isLoadingShowing());
    settle();
    // The log was not cleared, so one form on each path also proves that opening sends no request
    // twice.
    EXPECT_EQ(formsTo(RankingDataController::kHistoryPath), (QList<QVariantMap>{{{"period", "1"}}}));
    EXPECT_EQ(formsTo(RankingDataController::kRankingPath), (QList<QVariantMap>{{{"period", "1"}, {"type", "1"}}}));
    EXPECT_EQ(controller->finishedCount(), 100);
    EXPECT_EQ(controller->deliveredCount(), 110);
    EXPECT_EQ(controller->overtimeCount(), 101);
    EXPECT_EQ(controller->canceledCount(), 102);
    EXPECT_EQ(controller->externalElemeCount(), 103);
    EXPECT_EQ(controller->selfTakenCount(), 104);
    // Agrees with the finished share of finished and overtime orders: 100 / (100 + 101) = 0.4975,
    // rounded to 49.8%.
    EXPECT_EQ(controller->onTimeRateText(), "49.8%");
    EXPECT_TRUE(controller->onTimeRateLow());
    EXPECT_EQ(controller->onTimeRateCells().size(), 2);
    EXPECT_EQ(firstRowName(), "p1b1-1");
    EXPECT_EQ(controller->periodTitles(), (QStringList{"今日", "本月", "上月", "其他时间"}));
    EXPECT_EQ(controller->boardTitles(), (QStringList{"配送榜", "装货榜", "接力榜", "车送榜"}));
}

TEST_F(RankingDataTest, APresetPeriodResetsFourCountersAndLoadsItsHistoryAndRankingSideBySide)
{
    ASSERT_NE(start(), nullptr);
    // Board index 2 is sent as type 3. Picking it first shows below that a change of period does
    // not return to the first board.
    controller->onTapRankTitle(2);
    settle();
    server.clearRequests();

    // Long enough for the checks that follow to run before period 2, the period of chip 1, is
    // answered.
    delays.insert(2, 300ms);
    controller->onPeriodChanged(1);
    // At once: the four counters are 0, the rates and the rows gone; the other two stay.
    EXPECT_EQ(controller->periodIndex(), 1);
    // Checked straight after the call, with no event loop turn between, so these zeros come from
    // the change itself and not from a reply.
    EXPECT_EQ(controller->finishedCount(), 0);
    EXPECT_EQ(controller->deliveredCount(), 0);
    EXPECT_EQ(controller->overtimeCount(), 0);
    EXPECT_EQ(controller->canceledCount(), 0);
    // Still the values of period 1, 100 + 3 and 100 + 4; these two are replaced only when a reply
    // lands.
    EXPECT_EQ(controller->externalElemeCount(), 103);
    EXPECT_EQ(controller->selfTakenCount(), 104);
    EXPECT_TRUE(controller->onTimeRateCells().isEmpty());
    EXPECT_TRUE(controller->rankingRows().isEmpty());
    EXPECT_TRUE(app::CommonUtil::isLoadingShowing());
    // Both requests are out before either reply.
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
    // Both requests have arrived while their replies are still delayed, so neither load waited for
    // the other's answer.
    EXPECT_EQ(controller->finishedCount(), 0);
    settle();
    EXPECT_EQ(formsTo(RankingDataController::kHistoryPath), (QList<QVariantMap>{{{"period", "2"}}}));
    // The board picked before the change stays.
    EXPECT_EQ(formsTo(RankingDataController::kRankingPath), (QList<QVariantMap>{{{"period", "2"}, {"type", "3"}}}));
    EXPECT_EQ(controller->finishedCount(), 200);
    EXPECT_EQ(firstRowName(), "p2b3-1");

    // The current chip again reloads too; a refused history leaves the four at 0.
    server.clearRequests();
    historyReplies.insert(2, refused());
    controller->onPeriodChanged(1);
    settle();
    EXPECT_EQ(requestsTo(RankingDataController::kHistoryPath).size(), 1);
    EXPECT_EQ(controller->finishedCount(), 0);
    // The value of the earlier period 2 reply, 200 + 4: the refusal brought nothing new and the
    // change of period does not reset this counter.
    EXPECT_EQ(controller->selfTakenCount(), 204);
    EXPECT_TRUE(controller->onTimeRateCells().isEmpty());
    // The ranking is loaded on its own, so a refused history does not keep its rows away.
    EXPECT_EQ(firstRowName(), "p2b3-1");
}

// Follows the custom range through its default, a board tap, a refused pick and a detour to a
// preset period, with the board and the range kept from step to step.
TEST_F(RankingDataTest, TheCustomRangeLoadsItsDaysWithoutRankingAndSurvivesLeavingIt)
{
    ASSERT_NE(start(), nullptr);
    controller->onTapRankTitle(1);
    settle();
    server.clearRequests();

    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    controller->onPeriodChanged(3);
    settle();
    EXPECT_TRUE(controller->isCustomRange());
    // Before a range is picked, both ends are today, widened to the whole day from 00:00:00 to
    // 23:59:59.
    EXPECT_EQ(
        formsTo(RankingDataController::kHistoryPath),
        (QList<QVariantMap>{{{"period", "4"}, {"startTime", today + " 00:00:00"}, {"endTime", today + " 23:59:59"}}}));
    EXPECT_TRUE(requestsTo(RankingDataController::kRankingPath).isEmpty());
    EXPECT_TRUE(controller->rankingRows().isEmpty());
    const QString shortToday = QDate::currentDate().toString("MM-dd");
    EXPECT_EQ(controller->dateRangeText(), shortToday + " - " + shortToday);
    EXPECT_EQ(controller->finishedCount(), 400);

    // A board tab selects the board and sends nothing.
    controller->onTapRankTitle(3);
    // Gives a wrongly sent ranking request time to reach the server before the log is checked.
    settle(100);
    EXPECT_EQ(controller->boardIndex(), 3);
    EXPECT_TRUE(requestsTo(RankingDataController::kRankingPath).isEmpty());

    // A picked range without an end ends on its start; a refused range keeps the counters.
    server.clearRequests();
    // The time 9:30 must not appear in the request; only the day counts.
    const QDateTime picked(QDate::currentDate().addDays(-20), QTime(9, 30));
    historyReplies.insert(4, refused());
    controller->applyPickedRange(picked, std::nullopt);
    settle();
    const QString pickedDay = picked.date().toString("yyyy-MM-dd");
    EXPECT_EQ(formsTo(RankingDataController::kHistoryPath),
              (QList<QVariantMap>{
                  {{"period", "4"}, {"startTime", pickedDay + " 00:00:00"}, {"endTime", pickedDay + " 23:59:59"}}}));
    // A new range does not zero the counters first, unlike a change to a preset period, so the 400
    // from before the refusal remains.
    EXPECT_EQ(controller->finishedCount(), 400);
    historyReplies.remove(4);

    // Away to a preset period (which loads the vehicle board) and back: the picked range again.
    controller->onPeriodChanged(0);
    settle();
    // Type 4 is the board with index 3 that was tapped during the custom range: the tap sent
    // nothing, but this load uses it.
    EXPECT_EQ(formsTo(RankingDataController::kRankingPath).last(), (QVariantMap{{"period", "1"}, {"type", "4"}}));
    server.clearRequests();
    controller->onPeriodChanged(3);
    settle();
    // The range picked earlier is sent, not today, although its own request had been refused.
    EXPECT_EQ(formsTo(RankingDataController::kHistoryPath).value(0).value("startTime"), pickedDay + " 00:00:00");
    EXPECT_EQ(controller->dateRangeText(), picked.date().toString("MM-dd") + " - " + picked.date().toString("MM-dd"));
}

// Three overtaken loads in turn: an older period, an older board of the same period, and a preset
// ranking after the custom range was chosen.
TEST_F(RankingDataTest, RepliesOfAnEarlierSelectionNeverLand)
{
    ASSERT_NE(start(), nullptr);
    // This month's replies are slow; the user goes on to today before they arrive.
    delays.insert(2, 400ms);
    controller->onPeriodChanged(1);
    // The delay is applied as a request arrives, so both slow requests must be at the server
    // before the user moves on.
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::milliseconds(kWaitMs)));
    controller->onPeriodChanged(0);
    // The 700 is longer than the 400 ms delay, so the late replies have their chance to arrive
    // before the checks.
    settle(700);
    EXPECT_EQ(controller->periodIndex(), 0);
    // The counters of period 1; had the late reply landed, this would read 200.
    EXPECT_EQ(controller->finishedCount(), 100);
    EXPECT_EQ(firstRowName(), "p1b1-1");

    // A slow board overtaken by another board of the same period.
    server.clearRequests();
    delays.insert(1, 400ms);
    controller->onTapRankTitle(1);
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::milliseconds(kWaitMs)));
    // Removed only after the slow board's request has arrived. That reply keeps its 400 ms, while
    // the next board is answered at once and overtakes it.
    delays.remove(1);
    controller->onTapRankTitle(2);
    settle(700);
    EXPECT_EQ(firstRowName(), "p1b3-1");

    // A preset ranking still on its way when the custom range is chosen stays off the page.
    delays.insert(1, 400ms);
    controller->onPeriodChanged(0);
    // Counted since the log was cleared: the two board taps sent one ranking request each, and the
    // third is the delayed preset load that the custom range must outrun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(RankingDataController::kRankingPath).size() >= 3; }, kWaitMs));
    delays.clear();
    controller->onPeriodChanged(3);
    settle(700);
    EXPECT_TRUE(controller->rankingRows().isEmpty());
    // The custom range's own history did land; only the overtaken ranking is missing.
    EXPECT_EQ(controller->finishedCount(), 400);
}

TEST_F(RankingDataTest, TheOriginCellsAreBuiltOncePerReplyHoweverOftenTheyAreRead)
{
    ASSERT_NE(start(), nullptr);
    // Read through the property, as the panel's bindings read them: every read hands out the one
    // list built for the reply, never a list built again (a rate text may be megabytes long).
    const auto cells = [&] { return controller->property("onTimeRateCells").toList(); };
    ASSERT_EQ(cells().size(), 2);
    // QList shares its data between copies, so two reads share it only when both were copied from
    // one stored list. Lists built separately would be equal but not shared.
    EXPECT_TRUE(cells().isSharedWith(cells()));

    // A period chip empties them at once; its reply brings cells of its own.
    QJsonObject data = historyData(2);
    data.insert("onTimeRates", QJsonArray{QJsonObject{{"type", 3}, {"originName", "外部平台"}, {"rate", "88.8"}},
                                          QJsonObject{{"type", 4}, {"originName", "集单配送"}, {"rate", "77.7"}}});
    historyReplies.insert(2, ok(data));
    // Attached after the page has settled, so signals from its opening are not counted.
    QSignalSpy changed(controller, &RankingDataController::onTimeRatesChanged);
    controller->onPeriodChanged(1);
    // One signal for the emptying, sent during the call; the reply adds the second.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(cells().isEmpty());
    settle();
    EXPECT_EQ(changed.count(), 2);
    const QVariantList next = cells();
    ASSERT_EQ(next.size(), 2);
    EXPECT_EQ(next.at(1).toMap(), (QVariantMap{{"name", "集单配送"}, {"rate", "77.7%"}}));
    EXPECT_TRUE(next.isSharedWith(cells()));
}

// A reply counts as a whole or not at all: with one required counter missing, even the counters it
// does hold are not taken over.
TEST_F(RankingDataTest, AHistoryReplyMissingACounterChangesNothing)
{
    ASSERT_NE(start(), nullptr);
    // The custom range is used because applying it again leaves the counters standing. After a
    // preset change, zeros could come from the reset as well as from a dropped reply.
    controller->onPeriodChanged(3);
    settle();
    ASSERT_EQ(controller->finishedCount(), 400);
    // The list leaves out "deliveredCount", the one counter with a rule of its own, tested further
    // down.
    for (const char *missing :
         {"finishedCount", "overtimeCount", "canceledCount", "externalElemeCount", "selfTakenCount"}) {
        SCOPED_TRACE(missing);
        // Base 7 is far from the 400 on show: a reply taken over in part would turn finished into
        // 7 or self-taken into 11.
        QJsonObject data = historyData(7);
        data.remove(missing);
        historyReplies.insert(4, ok(data));
        controller->applyPickedRange(QDateTime::currentDateTime(), QDateTime::currentDateTime());
        settle();
        EXPECT_EQ(controller->finishedCount(), 400);
        // 400 + 4, from the complete reply that came before the loop.
        EXPECT_EQ(controller->selfTakenCount(), 404);
        EXPECT_EQ(controller->onTimeRateCells().size(), 2);
    }
    // "deliveredCount" absent or null is 0.
    for (const QJsonValue &delivered : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null)}) {
        QJsonObject data = historyData(7);
        if (delivered.isUndefined())
            data.remove("deliveredCount");
        else
            data.insert("deliveredCount", delivered);
        historyReplies.insert(4, ok(data));
        controller->applyPickedRange(QDateTime::currentDateTime(), QDateTime::currentDateTime());
        settle();
        // The reply was accepted this time, which shows that the 0 below stands for the absent
        // value and not for a refused load.
        EXPECT_EQ(controller->finishedCount(), 7);
        EXPECT_EQ(controller->deliveredCount(), 0);
        // Puts the counters back to base 400, with 410 delivered, so the next round starts from a
        // value other than the 0 it expects.
        historyReplies.insert(4, ok(historyData(400)));
        controller->applyPickedRange(QDateTime::currentDateTime(), QDateTime::currentDateTime());
        settle();
    }
}

TEST_F(RankingDataTest, TheHistoryListGetsThePeriodStatusAndBothDaysForEveryPeriod)
{
    ASSERT_NE(start(), nullptr);
    // The hour is dropped; the arguments hold whole days, from the start of the first to the end
    // of the last.
    const QDateTime from(QDate::currentDate().addDays(-30), QTime(8, 0));
    const QDateTime to(QDate::currentDate().addDays(-2), QTime(8, 0));
    controller->applyPickedRange(from, to);
    settle();
    const QString first = from.date().toString("yyyy-MM-dd") + " 00:00:00";
    const QString last = to.date().toString("yyyy-MM-dd") + " 23:59:59";
    for (int period = 0; period < 4; ++period) {
        for (int status : {0, 1, 4, 5, 6}) {
            // The period argument is the chip index plus one, and the picked days go along with
            // the preset periods too, not just with the custom range.
            EXPECT_EQ(
                controller->detailListArguments(period, status),
                (QVariantMap{{"period", period + 1}, {"status", status}, {"startTime", first}, {"endTime", last}}));
        }
    }
}

// Compares the QML items with the controller's state, then goes by taps through a preset period,
// the history list and the custom range.
TEST_F(RankingDataTest, ThePanelAndRowsOpenAndShowWhatTheControllerHolds)
{
    QmlWarningCollector warnings;
    ASSERT_NE(start(), nullptr);
    controller->onTapRankTitle(3);
    settle();
    // If the panel is missing, the failure message shows the collected QML warnings, which may
    // name the cause.
    ASSERT_NE(find("panelTitle"), nullptr) << warnings.warnings().join("\n").toStdString();
    EXPECT_EQ(textOf("panelTitle"), "今日门店数据(单）");
    EXPECT_FALSE(find("dateChip")->isVisible());
    EXPECT_TRUE(find("externalCell")->isVisible());
    EXPECT_EQ(textOf("shopName"), "望京配送站");
    // "p1b4-1" has exactly six characters, the longest name the vehicle board leaves uncut.
    EXPECT_EQ(textOf("name", find("rankingItem0")), "p1b4-1"); // short names stay whole
    EXPECT_TRUE(find("medal", find("rankingItem0"))->isVisible());
    // Items count from 0, so this is the row ranked fourth, the first with a number in place of a
    // medal.
    EXPECT_EQ(textOf("place", find("rankingItem3")), "4");
    EXPECT_TRUE(find("boardUnderline", find("boardTab3"))->isVisible());
    render("ranking-today-vehicle-board");

    // "本月" by its chip, then "订单取消" into the history list.
    tap(find("periodChip1"));
    settle();
    EXPECT_EQ(controller->periodIndex(), 1);
    EXPECT_EQ(textOf("panelTitle"), "本月门店数据(单）");
    tap(find("canceledCell"), 0); // back before the list page's first request is answered
    auto &navigator = pagekit::Navigator::instance();
    ASSERT_EQ(navigator.currentRoute(), "/OrderListPageView");
    const QVariantMap arguments = navigator.topRoute()->arguments();
    // Chip 1 becomes period 2, and the canceled cell passes status 4.
    EXPECT_EQ(arguments.value("period"), 2);
    EXPECT_EQ(arguments.value("status"), 4);
    navigator.back();
    QTest::qWait(100);

    tap(find("periodChip3"));
    settle();
    EXPECT_TRUE(find("dateChip")->isVisible());
    EXPECT_TRUE(find("customRangeNotice")->isVisible());
    // The custom range has no ranking, so the rows of the month shown before must be gone.
    EXPECT_EQ(find("rankingRows")->property("count").toInt(), 0);
    render("ranking-custom-range");
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(RankingDataTest, EveryOriginsRateStaysWholeInANarrowWindowAndItsNameGivesWay)
{
    QmlWarningCollector warnings;
    // The simulator's four origins, in a window 360 points wide.
    QJsonObject data = historyData(100);
    data["onTimeRates"] = QJsonArray{QJsonObject{{"type", 1}, {"originName", "自营商城"}, {"rate", "97.5"}},
                                     QJsonObject{{"type", 2}, {"originName", "社区团购"}, {"rate", "90.2"}},
                                     QJsonObject{{"type", 3}, {"originName", "外部平台"}, {"rate", "87.1"}},
                                     QJsonObject{{"type", 4}, {"originName", "集单配送"}, {"rate", "74.3"}}};
    // Keyed by period 1, the one the page loads on opening, so it has to be set before start.
    historyReplies[1] = ok(data);
    auto &binding = toolkit::Binding::ensureInitialized();
    const QSize saved = binding.windowSize();
    // The window size outlives this test, and a failed ASSERT returns early; the guard puts the
    // old size back on either way out.
    const auto restore = qScopeGuard([&] { binding.setWindowSize(saved); });
    ASSERT_NE(start(), nullptr);
    binding.setWindowSize({360, 780});
    settle();
    // Makes sure the new size has reached the window, since the checks below mean little at
    // another width.
    ASSERT_EQ(window->width(), 360);
    // Sorted by position, so that index i here matches entry i of the expected rates and names.
    const QList<QQuickItem *> cells = itemsLeftToRight(find("originRow"), "originCell");
    const QStringList origins{"自营商城", "社区团购", "外部平台", "集单配送"};
    // A fatal failure inside a helper ends only the helper. This macro ends the test too, before
    // the loop reads cells that may not be there.
    ASSERT_NO_FATAL_FAILURE(expectEachFigureWhole(cells, {"97.5%", "90.2%", "87.1%", "74.3%"}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(origins.at(i).toStdString());
        EXPECT_EQ(textOf("figureName", cells.at(i)), origins.at(i));
        EXPECT_TRUE(find("figureName", cells.at(i))->isVisible());
    }
    render("ranking-origins-360");
    EXPECT_EQ(warnings.warnings(), QStringList());
}

// Opens the page as a restricted user and checks the controller's titles and the QML items side by
// side.
TEST_F(RankingDataTest, ARestrictedUserHasTwoPeriodsOneBoardAndNoOutsideCourier)
{
    QmlWarningCollector warnings;
    ASSERT_NE(start(false), nullptr);
    EXPECT_EQ(controller->periodTitles(), (QStringList{"今日", "本月"}));
    EXPECT_EQ(controller->boardTitles(), (QStringList{"配送榜"}));
    EXPECT_NE(find("periodChip1"), nullptr);
    // Chips and tabs beyond the permitted ones do not exist at all, whereas the external cell
    // below exists but is hidden.
    EXPECT_EQ(find("periodChip2"), nullptr);
    EXPECT_NE(find("boardTab0"), nullptr);
    EXPECT_EQ(find("boardTab1"), nullptr);
    EXPECT_FALSE(find("externalCell")->isVisible());
    EXPECT_FALSE(find("externalDivider")->isVisible());
    // Only the external courier's cell and its divider go; the neighbouring counters stay on show.
    EXPECT_TRUE(find("selfTakenCell")->isVisible());
    EXPECT_TRUE(find("canceledCell")->isVisible());
    render("ranking-restricted");
    EXPECT_EQ(warnings.warnings(), QStringList());
}
