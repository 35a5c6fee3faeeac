// The attendance record: its request path and label, the month total with hours kept, the
// shifts and timeline texts, and replies applied whole or not at all.
#include "staff_attendance_fixture.h"

#include "modules/attendance_record/controllers/attendance_record_controller.h"

using namespace std::chrono_literals;
using app::AttendanceRecordController;

namespace {

// Opens the page with the same two arguments the schedule page passes, and builds replies whose
// keys can be removed one at a time.
class AttendanceRecordTest : public attendancetest::StaffAttendanceFixture
{
protected:
    // The day is passed as a date with a time, 10:00 here, under "selectedDate". The tests expect
    // only the date part in the request.
    AttendanceRecordController *openPage(QDate day)
    {
        return open<AttendanceRecordController>(
            QStringLiteral("/attendance-record"),
            {{QStringLiteral("userId"), 22001}, {QStringLiteral("selectedDate"), QDateTime(day, QTime(10, 0))}});
    }

    // Produces the four keys that the parser insists on. The first two arguments are both seconds,
    // day before month, so swapping them would still compile.
    static QJsonObject reply(qint64 day, qint64 month, const QJsonArray &arranges, const QJsonArray &timeline)
    {
        return {{"onlineSecondsOfDay", day},
                {"onlineSecondsOfMonth", month},
                {"arranges", arranges},
                {"timeline", timeline}};
    }
};

} // namespace

// Parsing is all or nothing: a record comes back only if each of the four keys is present and of
// the right type.
TEST(AttendanceRecordParse, AllFourKeysOrNothing)
{
    // The fraction in 3700.9 is there to show that seconds are cut and not rounded: the result is
    // 3700, not 3701.
    const QVariantMap whole{{"onlineSecondsOfDay", 3700.9},
                            {"onlineSecondsOfMonth", 90000},
                            {"arranges", QVariantList{"早班", "晚班"}},
                            {"timeline", QVariantList{QVariantMap{{"status", 1}, {"timestamp", 1797386400}}}}};
    const auto record = AttendanceRecordController::parseRecord(QJsonObject::fromVariantMap(whole));
    // The ASSERT has to come before the record is dereferenced, since a failed parse yields no
    // value.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->daySeconds, 3700);
    EXPECT_EQ(record->monthSeconds, 90000);
    EXPECT_EQ(record->arranges.size(), 2);
    ASSERT_EQ(record->timeline.size(), 1);
    EXPECT_EQ(record->timeline.at(0).statusText, "上线");

    // Each pass starts from a fresh copy of the good reply, so just one key is off at a time. The
    // string "x" is wrong for all four, as two expect numbers and two expect lists. The key is
    // streamed into the message to tell the passes apart.
    for (const char *key : {"timeline", "onlineSecondsOfDay", "onlineSecondsOfMonth", "arranges"}) {
        QVariantMap missing = whole;
        missing.remove(QLatin1String(key));
        EXPECT_FALSE(AttendanceRecordController::parseRecord(QJsonObject::fromVariantMap(missing))) << key;
        QVariantMap wrong = whole;
        wrong.insert(QLatin1String(key), QStringLiteral("x"));
        EXPECT_FALSE(AttendanceRecordController::parseRecord(QJsonObject::fromVariantMap(wrong))) << key;
    }
    // The time of day is dropped and the day is padded to two digits.
    EXPECT_EQ(AttendanceRecordController::pathFor(22001, QDateTime(QDate(2026, 12, 1), QTime(8, 0))),
              "/task/arrange?userId=22001&date=2026-12-01");
}

// Loads a full day, then sends four incomplete replies that must change nothing but the label, and
// last a complete but empty one that must replace everything.
TEST_F(AttendanceRecordTest, ShowsTheDayThenKeepsItWholeWhenAReplyLacksAKey)
{
    FakeHttpReply served = envelope(
        0, reply(3700, 90000, QJsonArray{"早班 08:00-14:00", "晚班 14:00-22:00"},
                 QJsonArray{QJsonObject{{"status", 1}, {"timestamp", 1797382800}},
                            QJsonObject{{"status", 0}, {"timestamp", 1797386500}}, QJsonObject{{"status", 5}}}));
    // The handler reads served at the time of each request, so assigning it later changes what the
    // page gets next.
    server.route(AttendanceRecordController::kPath, [&served](const FakeHttpRequest &) { return served; });
    auto *controller = openPage(QDate(2026, 12, 16));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->dayLabel(), "今日");
    // A record is applied as a whole, so once the day's seconds are in, the other values can be
    // read without waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->record().daySeconds == 3700; }, kWaitMs));
    EXPECT_EQ(queriesOf(AttendanceRecordController::kPath), QStringList{"userId=22001&date=2026-12-16"});
    // 90000 s is exactly 25 hours. The hours are not turned into days, and the zero minutes are
    // left out. The 3700 s below give 1 hour and 1 minute, with the last 40 seconds dropped.
    EXPECT_EQ(controller->monthText(), " 25时");
    EXPECT_EQ(controller->dayText(), " 1时1分");
    EXPECT_EQ(controller->shiftsText(), "早班 08:00-14:00,晚班 14:00-22:00");
    const QVariantList rows = controller->timelineRows();
    // The third entry has an unknown status and no timestamp, yet it stays in the list. Only the
    // four outer keys are strict.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).toMap().value("statusText"), "上线");
    EXPECT_EQ(rows.at(0).toMap().value("online"), true);
    // 1797382800 is 01:00 UTC on that day, so the text is in local time eight hours ahead. The
    // same offset turns timestamp 0 into 08:00 below.
    EXPECT_EQ(rows.at(0).toMap().value("timeText"), "2026-12-16 09:00:00");
    EXPECT_EQ(rows.at(1).toMap().value("statusText"), "下线");
    EXPECT_EQ(rows.at(1).toMap().value("online"), false);
    // An unknown status: no text, the off-line colour; no timestamp counts as 0.
    EXPECT_EQ(rows.at(2).toMap().value("statusText"), "");
    EXPECT_EQ(rows.at(2).toMap().value("online"), false);
    EXPECT_EQ(rows.at(2).toMap().value("timeText"), "1970-01-01 08:00:00");

    // Another day whose reply lacks one key: the whole previous day stays (only the label moves).
    for (const char *key : {"timeline", "onlineSecondsOfDay", "onlineSecondsOfMonth", "arranges"}) {
        SCOPED_TRACE(key);
        // The values 60 and 120 and the empty lists all differ from what is on the page, so a
        // reply applied in part would show in one of the checks below.
        QJsonObject partial = reply(60, 120, QJsonArray{}, QJsonArray{});
        partial.remove(QLatin1String(key));
        served = envelope(0, partial);
        const auto before = server.requestCount();
        // From the second pass on, this day is already selected, and a new request is still
        // expected.
        controller->selectDay(QDate(2026, 12, 10));
        ASSERT_TRUE(server.waitForRequests(before + 1, 2s));
        // The loading sign goes away once the reply has been dealt with. Checking earlier would
        // find the old values simply because nothing had arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
        QTest::qWait(20);
        EXPECT_EQ(controller->dayLabel(), "2026-12-10");
        EXPECT_EQ(controller->record().daySeconds, 3700);
        EXPECT_EQ(controller->record().monthSeconds, 90000);
        EXPECT_EQ(controller->shiftsText(), "早班 08:00-14:00,晚班 14:00-22:00");
        EXPECT_EQ(controller->timelineRows().size(), 3);
    }

    // A whole reply with no shifts.
    served = envelope(0, reply(0, 120, QJsonArray{}, QJsonArray{}));
    controller->fetchData();
    // 120 differs from the 90000 kept so far, so reaching it proves that this reply was applied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->record().monthSeconds == 120; }, kWaitMs));
    // An empty list of shifts is valid and gives a placeholder, unlike a missing key.
    EXPECT_EQ(controller->shiftsText(), "暂无班次");
    // Below one hour the seconds are shown even when zero: 120 s gives 2 minutes and 0 seconds.
    EXPECT_EQ(controller->monthText(), " 2分0秒");
    EXPECT_TRUE(controller->timelineRows().isEmpty());
}
