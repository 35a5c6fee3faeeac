// The shift schedule and attendance pages in a window as the app root shows them: their cards,
// the timeline's line bounded by its first and last indicator, and PNGs under
// $BOOTVANE_BIN_DIR/renders/staff_attendance for review by eye.
#include "staff_attendance_fixture.h"

#include "modules/arrangement_list/controllers/arrangement_list_controller.h"
#include "modules/attendance_record/controllers/attendance_record_controller.h"
#include "support/visual_tree.h"
#include "support/page_scene_test.h"

using app::ArrangementListController;
using app::AttendanceRecordController;
using pagekit::Navigator;

namespace {

// Each test pushes its page and then waits for a named item before reading anything, since the
// rows are built from a reply that arrives after the push.
class StaffAttendanceViewTest : public apptest::ScenePageTest<attendancetest::StaffAttendanceFixture>
{
protected:
    // Returns the texts in the order findAllItems yields the items. The tests compare whole lists,
    // so a missing, extra or moved item fails as well as a wrong text.
    [[nodiscard]] QStringList textsOf(const char *name) const
    {
        QStringList out;
        for (QQuickItem *item : findAllItems(page(), QString::fromLatin1(name)))
            out.append(item->property("text").toString());
        return out;
    }
};

// Passing QJsonValue::Undefined leaves the isPartTime key out altogether, which is a different
// input from false; the schedule test uses it for its third person.
QJsonObject person(int id, const char *name, QJsonValue partTime, qint64 seconds)
{
    QJsonObject json{{"userId", id}, {"name", name}, {"onlineSecondsOfDay", seconds}};
    if (!partTime.isUndefined())
        json.insert("isPartTime", partTime);
    return json;
}

} // namespace

// Covers one served day with two shifts, then reloads the same open page with an empty day.
TEST_F(StaffAttendanceViewTest, ScheduleShowsShiftHeadersAndPersonCards)
{
    // The second shift has neither name nor times, so its header has to fall back to the "no
    // shift" text instead of printing an empty range.
    const QJsonArray shifts{
        QJsonObject{
            {"arrangeId", 1},
            {"name", "早班"},
            {"beginAt", "08:00"},
            {"endAt", "14:00"},
            {"innerShopArrangeEnabled", true},
            {"arrangedUsers", QJsonArray{person(22001, "黄管家", false, 0), person(22002, "吴管家", true, 3700)}}},
        QJsonObject{{"innerShopArrangeEnabled", true},
                    {"arrangedUsers", QJsonArray{person(22004, "冯管家", QJsonValue::Undefined, 0)}}},
    };
    // The route handler holds this variable by reference and returns whatever it contains at the
    // time of a request. Assigning to it later changes the next reply without registering the
    // route again.
    FakeHttpReply served = envelope(0, {{"arranges", shifts}});
    server.route(ArrangementListController::kPath, [&served](const FakeHttpRequest &) { return served; });
    push(QStringLiteral("/arrangement-list"));
    // Three names means two from the first shift plus one from the second, so both shifts have
    // been laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf("personName").size() == 3; }, kWaitMs));
    EXPECT_EQ(textsOf("shiftTime"), QStringList({"今日 08:00-14:00", "今日 暂无排班"}));
    // 3700 seconds is 1 h 1 min 40 s, and the leftover seconds are dropped. The first and third
    // persons both have 0 seconds yet differ in text, so the seconds alone do not decide between
    // online and resting.
    EXPECT_EQ(textsOf("onlineText"), QStringList({"在线  0秒", "在线  1时1分", "休息"}));
    QList<bool> tags;
    for (QQuickItem *tag : findAllItems(page(), QStringLiteral("personWorkType")))
        tags.append(tag->isVisible());
    // The tag item exists on all three cards. It is visible for true and for false, and hidden
    // only where the isPartTime key was left out.
    EXPECT_EQ(tags, QList<bool>({true, true, false}));
    scene.render(QStringLiteral("staff_attendance"), QStringLiteral("arrangement_list"));

    // An empty day shows the empty view.
    served = envelope(0, {{"arranges", QJsonArray{}}});
    // Calls the controller directly, so the page that is already open has to drop its old cards
    // when the empty list arrives.
    pagekit::Container::instance().find<ArrangementListController>()->fetchData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return textsOf("personName").isEmpty(); }, kWaitMs));
    scene.render(QStringLiteral("staff_attendance"), QStringLiteral("arrangement_list-empty"));
}

TEST_F(StaffAttendanceViewTest, TimelineLineRunsFromTheFirstIndicatorToTheLast)
{
    // Epoch seconds. The app clock stands at 1797386400, 10:00 in Shanghai, so these are 09:00:00,
    // 10:01:40, 11:00:00 and 12:00:00, with the status alternating between 1 and 0.
    const QJsonArray timeline{
        QJsonObject{{"status", 1}, {"timestamp", 1797382800}}, QJsonObject{{"status", 0}, {"timestamp", 1797386500}},
        QJsonObject{{"status", 1}, {"timestamp", 1797390000}}, QJsonObject{{"status", 0}, {"timestamp", 1797393600}}};
    // 7300 seconds is 2 h 1 min 40 s and shows as " 2时1分". 90000 seconds is exactly 25 hours and
    // stays in hours, not turned into days.
    server.route("GET", AttendanceRecordController::kPath,
                 envelope(0, {{"onlineSecondsOfDay", 7300},
                              {"onlineSecondsOfMonth", 90000},
                              {"arranges", QJsonArray{"早班 08:00-14:00"}},
                              {"timeline", timeline}}));
    push(QStringLiteral("/attendance-record"),
         {{"userId", 22001}, {"selectedDate", QDateTime(QDate(2026, 12, 16), QTime(10, 0))}});
    // Rows count from 0, so row 3 is the last of the four entries.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(page(), QStringLiteral("timelineRow3")) != nullptr; }, kWaitMs));
    EXPECT_EQ(textsOf("cardTitle"), QStringList({"本月在线时长", "今日班次", "今日在线时长"}));
    EXPECT_EQ(textsOf("cardValue"), QStringList({" 25时", "早班 08:00-14:00", " 2时1分"}));

    const auto row = [&](int i) { return findItem(page(), QStringLiteral("timelineRow%1").arg(i)); };
    // The part names repeat in every row, so the search has to start from one row and not from the
    // page.
    const auto part = [&](int i, const char *name) { return findItem(row(i), QString::fromLatin1(name)); };
    // The line: nothing above the first indicator, nothing below the last, joined in between.
    EXPECT_FALSE(part(0, "lineAbove")->isVisible());
    EXPECT_TRUE(part(0, "lineBelow")->isVisible());
    EXPECT_TRUE(part(3, "lineAbove")->isVisible());
    EXPECT_FALSE(part(3, "lineBelow")->isVisible());
    QQuickItem *first = part(0, "indicator");
    QQuickItem *last = part(3, "indicator");
    // The indicators and lines sit in different rows, so their own coordinates can't be compared;
    // everything is mapped to the scene first.
    const QPointF firstCentre = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
    const QPointF lastCentre = last->mapToScene(QPointF(last->width() / 2, last->height() / 2));
    // The rectangle is given a width of 1.5, so its centre lies 0.75 right of the line's left
    // edge. The horizontal check below depends on that width matching the line.
    const QRectF top = part(0, "lineBelow")->mapRectToScene(QRectF(0, 0, 1.5, part(0, "lineBelow")->height()));
    const QRectF bottom = part(3, "lineAbove")->mapRectToScene(QRectF(0, 0, 1.5, part(3, "lineAbove")->height()));
    EXPECT_DOUBLE_EQ(top.top(), firstCentre.y());
    EXPECT_DOUBLE_EQ(bottom.bottom(), lastCentre.y());
    EXPECT_NEAR(top.center().x(), firstCentre.x(), 0.01);
    // 9% of a 375 wide page, which is 33.75.
    EXPECT_NEAR(firstCentre.x(), 375 * 0.09, 0.01);
    // Row 0 has status 1 and is blue; row 1 has status 0 and is red.
    EXPECT_EQ(first->property("color").value<QColor>(), QColor::fromRgba(0xff0855f2));
    EXPECT_EQ(part(1, "indicator")->property("color").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(textsOf("timeText").first(), "2026-12-16 09:00:00");
    scene.render(QStringLiteral("staff_attendance"), QStringLiteral("attendance_record"));
}
