// The shift schedule and a person's attendance against the simulator: today's shifts, another
// day chosen in the picker reloads, and a person opens their attendance whose day total is the
// schedule's, with the month total and the day's timeline.
#include "e2e_fixture.h"

#include "modules/arrangement_list/controllers/arrangement_list_controller.h"
#include "modules/attendance_record/controllers/attendance_record_controller.h"
#include "widgets/date_picker_view.h"

#include <QJsonArray>

using e2e::AppE2E;
using e2e::textsOf;
using pagekit::Navigator;

namespace {

using StaffAttendanceE2E = AppE2E;

/// The "date" the simulator received on `path` with each request, oldest first.
QStringList datesSentTo(StationSimProcess *sim, const QString &path)
{
    QStringList out;
    // A request without a "date" still adds an entry, an empty string, so the list's size is also
    // the number of requests.
    for (const QJsonObject &query : e2e::queriesSentTo(sim, path))
        out.append(query.value("date").toString());
    return out;
}

} // namespace

TEST_F(StaffAttendanceE2E, ShiftsOfAnotherDayAndAPersonsAttendance)
{
    // The log is emptied before the login because the checks below compare the whole list of
    // dates, not just its newest entry.
    ASSERT_FALSE(sim->control(QStringLiteral("clear-requests"), {{"rules", true}}).isUndefined());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    // Both days come from the picker's own clock and are taken once. addDays crosses month ends:
    // from 1 May it gives 30 April.
    const QDate today = app::DatePickerView::appNow().date();
    const QDate yesterday = today.addDays(-1);

    // The settings page's "排班考勤" row opens the schedule.
    Navigator::instance().toNamed(QStringLiteral("/arrangement-list"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/arrangement-list")));
    QPointer<QQuickItem> page = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf(page, "personName").size() >= 5; }, kWaitMs));
    EXPECT_EQ(datesSentTo(sim, "/shop/arrange"), QStringList{today.toString("yyyy-MM-dd")});
    EXPECT_TRUE(textsOf(page, "shiftTime").first().startsWith("今日 "));
    EXPECT_TRUE(textsOf(page, "onlineText").contains("在线  0秒"));
    EXPECT_TRUE(textsOf(page, "onlineText").contains("在线  1时1分"));
    shot(QStringLiteral("arrangement-list-today"));

    // Yesterday through the calendar icon.
    QTest::qWait(400);
    tap(e2e::pageChild(page, QStringLiteral("calendarButton")));
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    // The waits run the event loop, which may close the sheet, so the held picker is checked again
    // after each one before it is used.
    const auto picker = topView<app::DatePickerView>();
    ASSERT_TRUE(picker.stillThere());
    ASSERT_TRUE(waitUntil(
        picker, [&] { return picker->state()->scrolledToEnd(); }, kWaitMs));
    QTest::qWait(400);
    ASSERT_TRUE(picker.stillThere());
    // The cell's name has no padding, unlike the request's date: 5 March 2024 is "day-2024-3-5"
    // here and "2024-03-05" in yesterdayText.
    QQuickItem *cell = e2e::pageChild(
        picker->item(),
        QStringLiteral("day-%1-%2-%3").arg(yesterday.year()).arg(yesterday.month()).arg(yesterday.day()));
    tap(cell);
    ASSERT_TRUE(waitUntil(
        picker, [&] { return picker->state()->chosenDay() == yesterday; }, kWaitMs));
    shot(QStringLiteral("arrangement-list-picker"));
    ASSERT_TRUE(picker.stillThere());
    tap(e2e::pageChild(picker->item(), QStringLiteral("confirmButton")));
    const QString yesterdayText = yesterday.toString("yyyy-MM-dd");
    // Two requests are today's from opening the page and the one the confirmation causes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return datesSentTo(sim, "/shop/arrange").size() == 2; }, kWaitMs));
    EXPECT_EQ(datesSentTo(sim, "/shop/arrange").last(), yesterdayText);
    // The request is logged before its reply is drawn, so the text needs its own wait. value(0)
    // gives an empty string while the list has no rows, where first() would need one.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return textsOf(page, "shiftTime").value(0).startsWith(yesterdayText); }, kWaitMs));
    shot(QStringLiteral("arrangement-list-yesterday"));

    // A person with time on line opens their attendance for that day.
    auto *schedule = pagekit::Container::instance().find<app::ArrangementListController>().get();
    ASSERT_NE(schedule, nullptr);
    int personIndex = -1;
    qint64 seconds = 0;
    int userId = 0;
    int index = 0;
    // The cards are matched by a running index over the people of all shifts: with two people in
    // the first shift, the second person of the next one is 2 + 1 = 3. A shift without a list adds
    // nothing, and only the first person with time on line is kept.
    for (const app::ArrangeItem &shift : schedule->shifts()) {
        for (const app::ArrangedUser &person : shift.arrangedUsers.value_or(QList<app::ArrangedUser>{})) {
            if (personIndex < 0 && person.onlineSecondsOfDay > 0) {
                personIndex = index;
                seconds = person.onlineSecondsOfDay;
                userId = int(person.userId.value_or(0));
            }
            ++index;
        }
    }
    ASSERT_GE(personIndex, 0);
    QList<QQuickItem *> cards = findAllItems(page, QStringLiteral("personCard"));
    ASSERT_GT(cards.size(), personIndex);
    tap(cards.at(personIndex));
    // The missing first letter lets the route match "Attendance" as well as "attendance".
    ASSERT_TRUE(QTest::qWaitFor([] { return Navigator::instance().currentRoute().contains("ttendance"); }, kWaitMs))
        << Navigator::instance().currentRoute().toStdString();
    const auto record = registeredController<app::AttendanceRecordController>();
    ASSERT_TRUE(record.stillThere());
    // seconds is above zero here, so a record still at zero cannot end this wait.
    ASSERT_TRUE(waitUntil(
        record, [&] { return record->record().daySeconds == seconds; }, kWaitMs));
    EXPECT_EQ(record->userId(), userId);
    EXPECT_EQ(record->dayLabel(), yesterdayText);
    // The month includes the day, so the two are equal when no other day has time.
    EXPECT_GE(record->record().monthSeconds, seconds);
    EXPECT_FALSE(record->timelineRows().isEmpty());
    QPointer<QQuickItem> attendance = topItem();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return textsOf(attendance, "cardTitle").value(1) == yesterdayText + "班次"; }, kWaitMs));
    shot(QStringLiteral("attendance-record"));

    // Two steps back: the attendance lies over the schedule, and the schedule over the home.
    Navigator::instance().back();
    Navigator::instance().back();
    ASSERT_TRUE(waitForRoute(QStringLiteral("/MainTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}
