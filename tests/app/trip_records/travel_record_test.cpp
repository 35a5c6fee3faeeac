// The trip records page against a fake API server: the query of each filter, paging and its
// end, a pull-down while a page is on its way, the header's summary, the filter's result and
// the reset, and a rendering for review by eye.
#include "support/order_history_fixture.h"

#include "modules/travel_record/views/travel_record_view.h"
#include "support/qml_warning_collector.h"
#include "utils/date_util.h"

using namespace orderhistory;
using app::TravelRecordController;

namespace {

// Each record is an hour older than the one before. The first has a whole distance, 3.0, and the
// others 12.35, so that both number formats of the card can be checked; the statuses cycle through
// 0, 1 and 2.
QJsonArray records(int firstId, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        list.append(QJsonObject{
            {"id", firstId + i},
            {"createTime", 1796466261 - i * 3600},
            {"vehicleName", QStringLiteral("无人车01")},
            {"status", i % 3},
            {"distanceKm", i == 0 ? 3.0 : 12.35},
            {"driveSeconds", 3725},
            {"speed", 12.0},
            {"batteryConsume", 7},
            {"travelStations",
             QJsonArray{QJsonObject{{"id", 1}, {"name", QStringLiteral("望京花园东门")}, {"arriveTime", 1796467773}},
                        QJsonObject{{"id", 2}, {"name", QStringLiteral("花家地南门")}, {"arriveTime", 0}}}}});
    }
    return list;
}

class TravelRecordTest : public OrderHistoryFixture
{
protected:
    void SetUp() override
    {
        OrderHistoryFixture::SetUp();
        // Page n holds records 1000 × (n + 1) onwards; `pages` full pages, then `lastCount`.
        server.route(TravelRecordController::kRecordsPath, [this](const FakeHttpRequest &request) {
            // Scripted replies go first, one per request, and bypass both the paging and the delay
            // below.
            if (!replies.isEmpty())
                return replies.takeFirst();
            int pageNo = 0;
            for (const auto &[key, value] : request.query())
                if (key == "pageNo")
                    pageNo = value.toInt();
            // With the defaults, pages 0 to 4 are full and page 5 holds 7 records. Lowering
            // `pages` in the middle of a test makes the next page a short one.
            const int count = pageNo < pages ? TravelRecordController::kPageSize : lastCount;
            // The totals are fixed and do not depend on the rows served. "isLast" is false even on
            // a short page, so the end of the list shows only in the number of records.
            FakeHttpReply reply = ok({{"records", records(1000 * (pageNo + 1), count)},
                                      {"total", 47},
                                      {"totalDistance", 512.26},
                                      {"isLast", false}});
            // The delay is read while a request is being handled, so a later change of the member
            // leaves a reply that is already held back as it was.
            return delay.count() ? reply.delayed(delay) : reply;
        });
    }

    // Opens the page and waits for its first records. The controller is also kept in the fixture
    // for the test's later steps; it is null when the view did not open, so the tests assert on
    // the result first.
    TravelRecordController *openRecords()
    {
        auto *view = open<app::TravelRecordView>();
        controller = view ? view->controller() : nullptr;
        if (controller) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !controller->records().isEmpty(); }, kWaitMs));
        }
        settle(100);
        return controller;
    }

    // The raw query is compared, not a parsed one, because a bare "vehicleId" and the order of the
    // keys would otherwise be lost.
    [[nodiscard]] QByteArray lastQuery() const
    {
        const auto sent = requestsTo(TravelRecordController::kRecordsPath);
        return sent.isEmpty() ? QByteArray() : sent.last().rawQuery;
    }
    // Counts from the start of the test. Take it before an action and pass it to sentAfter(), or
    // the wait may be met by an earlier request.
    [[nodiscard]] int sentCount() const { return int(requestsTo(TravelRecordController::kRecordsPath).size()); }

    /// Waits until a request for the records came after the `before` ones, then lets its reply be
    /// shown; the clock only bounds the wait.
    [[nodiscard]] ::testing::AssertionResult sentAfter(int before)
    {
        if (!QTest::qWaitFor([&] { return sentCount() > before; }, kWaitMs))
            return ::testing::AssertionFailure() << "no request for the records after the first " << before;
        settle(100);
        return ::testing::AssertionSuccess();
    }

    // Replies to hand out before the generated pages; an empty list means normal paging.
    QList<FakeHttpReply> replies;
    int pages = 5;
    int lastCount = 7;
    std::chrono::milliseconds delay{0};
    TravelRecordController *controller = nullptr;
};

} // namespace

TEST_F(TravelRecordTest, TheQueryCarriesTheRangeTheVehicleAsABareKeyAndTheStatusOnlyWhenSet)
{
    ASSERT_NE(openRecords(), nullptr);
    // Without a filter the page asks for the current month, so the expected dates come from the
    // clock.
    const QString first = app::DateUtil::firstDayOfMonth(QDateTime::currentDateTime());
    const QString last = app::DateUtil::lastDayOfMonth(QDateTime::currentDateTime());
    EXPECT_EQ(lastQuery(),
              QStringLiteral("endDate=%1&pageNo=0&pageSize=20&startDate=%2&vehicleId").arg(last, first).toUtf8());

    app::Vehicle vehicle;
    vehicle.id = 301;
    vehicle.name = QStringLiteral("无人车01");
    // Status 0 is a real status and must be sent, while -1 means any status and leaves the key
    // out. Without a vehicle the key "vehicleId" stays, but without "=" or a value.
    const struct
    {
        const char *name;
        std::optional<app::Vehicle> vehicle;
        int status;
        QByteArray expected;
    } cases[] = {
        {"status 0 without vehicle", std::nullopt, 0,
         "endDate=2026-03-15&pageNo=0&pageSize=20&startDate=2026-03-01&status=0&vehicleId"},
        {"vehicle, any status", vehicle, -1,
         "endDate=2026-03-15&pageNo=0&pageSize=20&startDate=2026-03-01&vehicleId=301"},
        {"vehicle and cancelled", vehicle, 2,
         "endDate=2026-03-15&pageNo=0&pageSize=20&startDate=2026-03-01&status=2&vehicleId=301"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the filter is applied, so that the query compared below is that of this
        // case and not the previous one.
        const int before = sentCount();
        // A vehicle without an id stands for no vehicle, the same value the filter page hands
        // back.
        controller->applyFilter({{"startT", "2026-03-01"},
                                 {"endT", "2026-03-15"},
                                 {"selectedVehicle", QVariant::fromValue(c.vehicle.value_or(app::Vehicle()))},
                                 {"sStatus", c.status}});
        ASSERT_TRUE(sentAfter(before));
        EXPECT_EQ(lastQuery(), c.expected);
    }
}

TEST_F(TravelRecordTest, PagesEndOnAShortPageAndAPullStartsAgain)
{
    ASSERT_NE(openRecords(), nullptr);
    // The page number is the next page to ask for: after page 0 it is 1.
    EXPECT_EQ(controller->pageNumber(), 1);
    for (int n = 1; n <= 2; ++n) {
        controller->loadMore();
        // Each page is awaited before the next is asked for: 40 records after the first round, 60
        // after the second.
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->records().size() == 20 * (n + 1); }, kWaitMs));
    }
    EXPECT_EQ(controller->pageNumber(), 3);
    EXPECT_TRUE(lastQuery().contains("pageNo=2"));
    controller->getData(true);
    // The list shrinks from 60 to 20, so the first page replaced the records and was not appended
    // to them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->records().size() == 20; }, kWaitMs));
    EXPECT_TRUE(lastQuery().contains("pageNo=0"));
    // Page 0 starts at 1000 × (0 + 1).
    EXPECT_EQ(controller->records().at(0).id, 1000);

    // A short page ends the list and keeps the page number; an empty one keeps the records.
    pages = 1;
    // Page 1 is now the last one: 20 + 19 makes 39 records, and the page number stays at 1 because
    // the page was not full.
    lastCount = 19;
    controller->loadMore();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->records().size() == 39; }, kWaitMs));
    EXPECT_EQ(controller->pageNumber(), 1);
    lastCount = 0;
    controller->loadMore();
    // Nothing in the list is expected to change, so there is no condition to wait for, only time
    // to let pass.
    settle(200);
    EXPECT_EQ(controller->records().size(), 39);
    // A refusal keeps records, totals and page.
    replies.append(refused());
    controller->getData(true);
    settle(200);
    EXPECT_EQ(controller->records().size(), 39);
    // 512.26 is rounded to one decimal. The text is still that of the last good reply.
    EXPECT_EQ(controller->totalsText(), "行程 47次   512.3公里");
}

TEST_F(TravelRecordTest, APullDownWhileAPageIsOnItsWayIsNotExtendedByIt)
{
    ASSERT_NE(openRecords(), nullptr);
    // Set before the load, so that the reply for page 1 is the one held back.
    delay = 400ms;
    controller->loadMore();
    // The first request came from opening the page. The delay may be lifted only once the server
    // has the second, or page 1 would not be held back either.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sentCount() == 2; }, kWaitMs));
    delay = 0ms;
    controller->getData(true);
    // Longer than the 400 ms delay, so the late page has arrived by the time the list is checked.
    QTest::qWait(700);
    // Had the late page been appended there would be 40 records, and had it replaced the list the
    // first id would be 2000.
    ASSERT_EQ(controller->records().size(), 20);
    EXPECT_EQ(controller->records().at(0).id, 1000);
}

TEST_F(TravelRecordTest, TheHeaderSummarisesTheFilterAndTheResetClearsIt)
{
    // Starts before the page opens, so that its loading is covered too; the list is checked at the
    // very end.
    QmlWarningCollector warnings;
    ASSERT_NE(openRecords(), nullptr);
    EXPECT_TRUE(controller->isFilterEmpty());
    EXPECT_TRUE(find("range")->isVisible());
    EXPECT_EQ(controller->totalsText(), "行程 47次   512.3公里");
    // The first record has status 0 and 3725 s, which is 1 h 2 min 5 s: the seconds are dropped
    // and the minutes padded to two digits. A whole distance keeps one decimal, while 12.35 keeps
    // both of its own.
    const QVariantMap card = app::TripRecordListModel::card(controller->records().at(0));
    EXPECT_EQ(card.value("distance"), "3.0km");
    EXPECT_EQ(card.value("speed"), "12.0km/h");
    EXPECT_EQ(card.value("duration"), "1时02分");
    EXPECT_EQ(card.value("consumption"), "7.0%");
    EXPECT_EQ(card.value("statusText"), "进行中");
    EXPECT_EQ(app::TripRecordListModel::card(controller->records().at(1)).value("distance"), "12.35km");
    render("trip-records");
    // "统计" comes with its chart icon, in front of the word.
    QQuickItem *chartIcon = find("statisticsIcon");
    ASSERT_NE(chartIcon, nullptr);
    EXPECT_TRUE(chartIcon->isVisible());
    // An icon can be visible and still take up no room, so its width is checked as well.
    EXPECT_GT(chartIcon->width(), 0);
    EXPECT_EQ(chartIcon->property("source").toUrl().fileName(), "statistics_normal.svg");
    // Compared in scene coordinates, so the two items need not share a parent.
    EXPECT_LT(chartIcon->mapToScene({}).x(), find("statisticsText")->mapToScene({}).x());

    // Only a status: " | 已完成".
    controller->applyFilter({{"startT", "2026-03-01"},
                             {"endT", "2026-03-15"},
                             {"selectedVehicle", QVariant::fromValue(app::Vehicle())},
                             {"sStatus", 1}});
    settle(100);
    EXPECT_FALSE(controller->isFilterEmpty());
    // The vehicle's part is empty but the separator stays in front of the status.
    EXPECT_EQ(controller->filterSummary(), " | 已完成");
    EXPECT_TRUE(find("filterSummary")->isVisible());
    // A vehicle with any status: "无人车01 | 全部".
    app::Vehicle vehicle;
    vehicle.id = 301;
    vehicle.name = QStringLiteral("无人车01");
    controller->applyFilter({{"startT", "2026-03-01"},
                             {"endT", "2026-03-15"},
                             {"selectedVehicle", QVariant::fromValue(vehicle)},
                             {"sStatus", -1}});
    settle(100);
    // Any status is spelled out here because a vehicle is set; with neither, the filter counts as
    // empty.
    EXPECT_EQ(controller->filterSummary(), "无人车01 | 全部");
    render("trip-records-filtered");

    // The reset: no vehicle, any status, this month.
    const int beforeReset = sentCount();
    tap(find("resetFilter"));
    ASSERT_TRUE(sentAfter(beforeReset));
    EXPECT_TRUE(controller->isFilterEmpty());
    // The reset brings the dates back too: March 2026 gives way to the current month.
    EXPECT_EQ(controller->startDate(), app::DateUtil::firstDayOfMonth(QDateTime::currentDateTime()));
    // "vehicleId" sorts last among the keys, so a query that ends in the bare key carries no
    // vehicle id.
    EXPECT_TRUE(lastQuery().endsWith("&vehicleId"));

    // An empty range: "当月暂无数据".
    replies.append(ok({{"records", QJsonArray{}}}));
    // The reply has no totals, and the header then shows zeros. An empty first page clears the
    // list, unlike an empty page reached by loading more.
    controller->getData(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->records().isEmpty(); }, kWaitMs));
    EXPECT_EQ(controller->totalsText(), "行程 0次   0.0公里");
    // Under load Qt's list view may still be building a card of its cache buffer when the list
    // empties; it drops that card and says so ("DelegateModel::cancel: index out range").
    QStringList unexpected = warnings.warnings();
    // Only warnings that start with this text are taken out; any other still fails the test.
    unexpected.removeIf(
        [](const QString &w) { return w.startsWith(QLatin1String("DelegateModel::cancel: index out range")); });
    EXPECT_EQ(unexpected, QStringList());
}
