// The shift schedule: its request path and label, the header and person texts, the picker
// reloading another day, replies that keep the list, and a person opening their attendance.
#include "staff_attendance_fixture.h"

#include "modules/arrangement_list/controllers/arrangement_list_controller.h"
#include "modules/attendance_record/controllers/attendance_record_controller.h"
#include "modules/common/day_label.h"
#include "widgets/date_picker_view.h"

using namespace std::chrono_literals;
using app::ArrangedUser;
using app::ArrangeItem;
using app::ArrangementListController;
using pagekit::Navigator;

namespace {

// The tests set the server's reply before opening the page, then read the controller's rows
// instead of any drawn items.
class ArrangementListTest : public attendancetest::StaffAttendanceFixture
{
protected:
    ArrangementListController *openPage()
    {
        return open<ArrangementListController>(QStringLiteral("/arrangement-list"));
    }

    // Builds one shift as the server sends it. Without an id the "arrangeId" key is left out
    // altogether, while the name and times stay, so a "no shift" header has to come from the
    // missing id and not from missing times.
    static QJsonObject shift(std::optional<int> arrangeId, bool enabled, const QJsonArray &people)
    {
        QJsonObject json{{"name", "早班"},
                         {"beginAt", "08:00"},
                         {"endAt", "14:00"},
                         {"innerShopArrangeEnabled", enabled},
                         {"arrangedUsers", people}};
        if (arrangeId)
            json.insert("arrangeId", *arrangeId);
        return json;
    }

    // The row list mixes shift headers and people, and each kind has its own keys. Rows without
    // the key are skipped and the order is kept: header, person, person, header gives two entries
    // for "name" and two for "timeText".
    static QStringList texts(const ArrangementListController *controller, const char *key)
    {
        QStringList out;
        for (const QVariant &row : controller->rows())
            if (row.toMap().contains(QLatin1String(key)))
                out.append(row.toMap().value(QLatin1String(key)).toString());
        return out;
    }
};

} // namespace

// These functions are static and take the time as an argument, so the test needs neither the
// fixture nor a server.
TEST(ArrangementListTexts, PathLabelAndCardTexts)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
    EXPECT_EQ(ArrangementListController::pathFor(now), "/shop/arrange?date=2026-12-16");
    EXPECT_EQ(app::DayLabel::of(now, now), "今日");
    // Today is decided by calendar date, not by distance in time: 23:59 is almost 14 hours after
    // now and still counts. The same hour one day earlier gets its date instead.
    EXPECT_EQ(app::DayLabel::of(QDateTime(QDate(2026, 12, 16), QTime(23, 59)), now), "今日");
    EXPECT_EQ(app::DayLabel::of(now.addDays(-1), now), "2026-12-15");

    struct Case
    {
        const char *name;
        std::optional<qint64> arrangeId;
        bool enabled;
        qint64 seconds;
        const char *header;
        const char *online;
    };
    // An id decides first: with one, the header shows the times even while arranging is off.
    // Without one, the enabled flag picks between the two placeholders. The online text says rest
    // only when there is no id and no time online. 3700 s is 1 hour, 1 minute and 40 seconds, and
    // the seconds are dropped once there are hours.
    const Case cases[] = {
        {"a shift, 0 s", 7, true, 0, "08:00-14:00", "在线  0秒"},
        {"a shift, 3700 s", 7, true, 3700, "08:00-14:00", "在线  1时1分"},
        {"a shift while arranging is off", 7, false, 0, "08:00-14:00", "在线  0秒"},
        {"no shift, 0 s", std::nullopt, true, 0, "暂无排班", "休息"},
        {"no shift, 3700 s", std::nullopt, true, 3700, "暂无排班", "在线  1时1分"},
        {"arranging off, 0 s", std::nullopt, false, 0, "未开启排班", "休息"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArrangeItem shift;
        shift.arrangeId = c.arrangeId;
        // The times are filled in for every case, including those whose header must not show them.
        shift.beginAt = QStringLiteral("08:00");
        shift.endAt = QStringLiteral("14:00");
        shift.innerShopArrangeEnabled = c.enabled;
        ArrangedUser person;
        person.onlineSecondsOfDay = c.seconds;
        EXPECT_EQ(ArrangementListController::shiftTimeText(shift), QString::fromUtf8(c.header));
        EXPECT_EQ(ArrangementListController::onlineText(shift, person), QString::fromUtf8(c.online));
    }
}

// Follows one page through its life: first load, another day chosen in the picker, then three
// replies that must leave the people as they were.
TEST_F(ArrangementListTest, LoadsTodayThenAChosenDayAndKeepsTheListOnBadReplies)
{
    const QJsonArray people{
        QJsonObject{{"userId", 22001}, {"name", "黄管家"}, {"isPartTime", true}, {"onlineSecondsOfDay", 3700}},
        QJsonObject{{"userId", 22002}, {"name", "吴管家"}, {"onlineSecondsOfDay", 0}}};
    FakeHttpReply served = envelope(0,
                                    {{"arranges", QJsonArray{shift(11, true, people), shift(std::nullopt, true, {})}}});
    // The handler holds a reference to served and reads it when a request arrives. Assigning a new
    // reply is enough to change the next answer, without setting the route again, but it has to be
    // done before the fetch.
    server.route(ArrangementListController::kPath, [&served](const FakeHttpRequest &) { return served; });
    auto *controller = openPage();
    ASSERT_NE(controller, nullptr);
    // Checked before waiting for the shifts, so the label must not depend on the reply.
    EXPECT_EQ(controller->dayLabel(), "今日");
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->shifts().size() == 2; }, kWaitMs));
    // The full list is compared, so opening the page must send exactly one request.
    EXPECT_EQ(queriesOf(ArrangementListController::kPath), QStringList{"date=2026-12-16"});
    EXPECT_EQ(texts(controller, "timeText"), QStringList({"今日 08:00-14:00", "今日 暂无排班"}));
    EXPECT_EQ(texts(controller, "name"), QStringList({"黄管家", "吴管家"}));
    // The second person has 0 seconds but belongs to a shift with an id, so the text is "0秒" and
    // not the rest text.
    EXPECT_EQ(texts(controller, "onlineText"), QStringList({"在线  1时1分", "在线  0秒"}));
    // No "isPartTime": no tag rather than a wrong one.
    const QVariantList rows = controller->rows();
    // Row 0 is the first shift's header, so the two people are rows 1 and 2. An invalid variant
    // means the key is absent, which differs from a stored false.
    EXPECT_EQ(rows.at(1).toMap().value("isPartTime"), QVariant(true));
    EXPECT_FALSE(rows.at(2).toMap().value("isPartTime").isValid());

    // Another day through the picker: the label and every header follow, the day is loaded.
    controller->onSelectedDay();
    auto *picker = qobject_cast<app::DatePickerView *>(Navigator::instance().topRoute()->view());
    ASSERT_NE(picker, nullptr);
    // The picker opens on the page's current day, and its calendar here ends six days later, on
    // the 22nd.
    EXPECT_EQ(picker->state()->chosenDay(), QDate(2026, 12, 16));
    EXPECT_EQ(picker->state()->calendar().lastDay(), QDate(2026, 12, 22));
    // A tap only marks the day in the picker; confirm is what hands it to the page.
    picker->state()->tap(QDate(2026, 12, 15));
    picker->state()->confirm();
    // The label moves at once, before the new day's reply has been awaited.
    EXPECT_EQ(controller->dayLabel(), "2026-12-15");
    // The count covers the whole test: one request from opening the page and one from the picker.
    ASSERT_TRUE(server.waitForRequests(2, 2s));
    EXPECT_EQ(queriesOf(ArrangementListController::kPath).last(), "date=2026-12-15");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    // served has not changed, so the shifts are the same and only the day in front of each header
    // differs.
    EXPECT_EQ(texts(controller, "timeText"), QStringList({"2026-12-15 08:00-14:00", "2026-12-15 暂无排班"}));

    // Replies that keep the list: an error code, no "arranges", an entry that cannot be read.
    const FakeHttpReply keeping[] = {
        envelope(5000, {}, QStringLiteral("服务器错误")),
        envelope(0, {{"other", 1}}),
        envelope(0,
                 {{"arranges", QJsonArray{shift(12, true, QJsonArray{QJsonObject{{"userId", 1}, {"name", "无时长"}}}),
                                          shift(13, true, {})}}}),
    };
    // In the third reply the first shift has a person without "onlineSecondsOfDay", while the
    // second shift is well formed. The old people must still be there, so one bad entry rejects
    // the whole reply and the good shift is not taken alone.
    for (const FakeHttpReply &reply : keeping) {
        served = reply;
        // Requests add up over the test, so each pass waits for one more than it started with.
        const auto before = server.requestCount();
        controller->fetchData();
        ASSERT_TRUE(server.waitForRequests(before + 1, 2s));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        // A short extra turn of the event loop lets a late change to the rows show up before they
        // are compared.
        QTest::qWait(20);
        EXPECT_EQ(texts(controller, "name"), QStringList({"黄管家", "吴管家"}));
    }
}

// Covers the handover between two pages: the day chosen on the schedule has to arrive in the
// attendance page's arguments, label and request.
TEST_F(ArrangementListTest, APersonOpensTheirAttendanceForThePagesDay)
{
    // An empty schedule is enough, because openPerson is called with the id directly and no row is
    // tapped.
    server.route("GET", ArrangementListController::kPath, envelope(0, {{"arranges", QJsonArray{}}}));
    // The page that opens sends its own request, so it gets a reply with all four keys its parser
    // requires.
    server.route("GET", app::AttendanceRecordController::kPath,
                 envelope(0, {{"timeline", QJsonArray{}},
                              {"onlineSecondsOfDay", 0},
                              {"onlineSecondsOfMonth", 0},
                              {"arranges", QJsonArray{}}}));
    auto *controller = openPage();
    ASSERT_NE(controller, nullptr);
    // A day other than today is chosen first. Otherwise a page that ignored the argument and fell
    // back to today would pass.
    controller->selectDay(QDate(2026, 12, 14));
    controller->openPerson(22001);
    // Runs the new controller's onReady now instead of waiting for a drawn frame.
    frame();
    EXPECT_EQ(routeOnTop(), "/AttendanceRecordView");
    const QVariantMap arguments = Navigator::instance().topRoute()->arguments();
    EXPECT_EQ(arguments.value("userId").toInt(), 22001);
    // The argument is a date with a time, and only its day matters here.
    EXPECT_EQ(arguments.value("selectedDate").toDateTime().date(), QDate(2026, 12, 14));
    auto *record = pagekit::Container::instance().find<app::AttendanceRecordController>().get();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->dayLabel(), "2026-12-14");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !queriesOf(app::AttendanceRecordController::kPath).isEmpty(); }, kWaitMs));
    // One request, carrying both the person and the chosen day.
    EXPECT_EQ(queriesOf(app::AttendanceRecordController::kPath), QStringList{"userId=22001&date=2026-12-14"});
}
