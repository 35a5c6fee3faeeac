// The date sheets and the people picker as DialogUtil opens them: what they show at opening,
// what confirm, close and the ticks do on the navigator, and what their QML shows.
#include "support/visual_tree.h"

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "pagekit/route.h"
#include "services/time_center_service.h"
#include "support/qml_warning_collector.h"
#include "toolkit/binding.h"
#include "toolkit/media_data.h"
#include "widgets/date_picker_view.h"
#include "widgets/dialog_util.h"
#include "widgets/select_people_popup_view.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using app::ButlersList;
using app::DatePickerState;
using app::DialogUtil;
using pagekit::Container;
using pagekit::Navigator;

namespace {

/// 2026-12-16 10:00 in Asia/Shanghai.
constexpr qint64 kDec16Ms = 1'797'386'400'000;
/// 2026-12-28 10:00 in Asia/Shanghai.
constexpr qint64 kDec28Ms = kDec16Ms + 12LL * 86'400'000;

// The root holds nothing but a host that fills it, so the size given to the root in SetUp is the
// size the navigator's pages and sheets are shown in.
constexpr auto kScene = R"(
import QtQuick
import PageKit

Item {
    NavigatorHost {
        anchors.fill: parent
    }
}
)";

/// The sheets over an empty page, shown in a phone-sized window by the navigator's host.
class PickerSheetsTest : public ::testing::Test
{
protected:
    // The navigator, the container and the media data are process-wide singletons. What an earlier
    // test left in them has to go before the clock, the size and the first page are set, or a test
    // would depend on the order of the run.
    void SetUp() override
    {
        Navigator::instance().reset();
        Container::instance().reset();
        // 10:00 in Shanghai is 02:00 UTC on the same date, so "today" is 16 December in either
        // zone. The clock has to be in place before a sheet opens, because the expected dates are
        // counted from it.
        pinClock(kDec16Ms);
        // The size is read before it is overwritten, so TearDown can give it back to the tests
        // that follow.
        m_savedSize = toolkit::MediaData::instance().size();
        toolkit::MediaData::instance().setSize(QSizeF(375, 812));
        QQmlComponent component(toolkit::Binding::ensureInitialized().qmlEngine());
        // No file is written at this path. The URL gives the inline source a name in QML messages
        // and a base for relative URLs.
        component.setData(kScene, QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("pickers_scene.qml"))));
        // The result is null when the scene does not compile and also when its root is not an
        // Item. The assertion below then stops SetUp and prints the component's errors.
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        // This sets the visual parent and leaves ownership with m_root, which therefore has to be
        // destroyed before the window.
        m_root->setParentItem(m_window.contentItem());
        m_root->setSize(QSizeF(375, 812));
        m_window.resize(375, 812);
        m_window.show();
        // The sheets are polished and laid out as part of a shown window, so the tests begin after
        // it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // An empty page forms the bottom of the stack. With it a closed sheet leaves depth 1,
        // which the tests use to tell "sheet gone" from "everything gone".
        Navigator::instance().to([] { return std::make_unique<pagekit::View>(); });
    }

    // The order matters: routes go first, while the host that shows them still exists, then the
    // scene, then the services. Warnings are compared last, so those raised during the teardown
    // itself also fail the test.
    void TearDown() override
    {
        Navigator::instance().reset();
        // Runs the event loop for a moment so that deferred deletions of the dropped views happen
        // before their scene is destroyed.
        QTest::qWait(20);
        m_root.reset();
        Container::instance().reset();
        toolkit::MediaData::instance().setSize(m_savedSize);
        EXPECT_EQ(m_collector.warnings(), QStringList());
    }

    // The service takes microseconds, hence the factor: 1'797'386'400'000 ms is handed over as
    // 1'797'386'400'000'000. The lambda copies `ms`, so the clock stands still at that instant and
    // does not depend on this call's frame.
    static void pinClock(qint64 ms)
    {
        auto clock = std::make_unique<app::TimeCenterService>();
        clock->setMicrosClock([ms] { return ms * 1000; });
        clock->init();
        Container::instance().put<app::TimeCenterService>(std::move(clock), Container::Scope::Permanent);
    }

    // Gives null both when there is no route and when the top view is of another class, so a null
    // check after it also proves which kind of sheet was opened.
    template <class V>
    static V *top()
    {
        auto *route = Navigator::instance().topRoute();
        return route ? qobject_cast<V *>(route->view()) : nullptr;
    }

    // A missing item gives "<missing>" and not an empty string. A check that a text is ""
    // therefore fails if the item was renamed or not created.
    static QString textOf(pagekit::View *view, const char *name)
    {
        QQuickItem *item = findItem(view ? view->item() : nullptr, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    // A missing item gives an invalid colour, which equals none of the valid colours the tests
    // compare with.
    static QColor colorOf(pagekit::View *view, const char *name)
    {
        QQuickItem *item = findItem(view ? view->item() : nullptr, QString::fromLatin1(name));
        return item ? item->property("color").value<QColor>() : QColor();
    }

    // The state defaults to 1 because most tests here look at names and ticks alone. Passing
    // std::nullopt leaves the person without a state.
    static app::Butlers butler(int id, const char *name, std::optional<qint64> state = 1)
    {
        app::Butlers person;
        person.id = id;
        person.name = QString::fromUtf8(name);
        person.workingState = state;
        return person;
    }

    // Reduces people to their ids so that order and content can be compared in one step. A person
    // without an id shows up as -1 instead of disappearing from the list.
    static QList<qint64> ids(const QList<app::Butlers> &people)
    {
        QList<qint64> out;
        for (const app::Butlers &person : people)
            out.append(person.id.value_or(-1));
        return out;
    }

    // Declared first, so it is constructed before the window and the scene and destroyed after
    // them. It is there for the whole life of the QML.
    QmlWarningCollector m_collector;
    QQuickWindow m_window;
    // Declared after the window, so it is destroyed before it even if TearDown did not get as far
    // as resetting it.
    std::unique_ptr<QQuickItem> m_root;
    QSizeF m_savedSize;
};

// One confirmed range. The tests collect calls in a list, so a second or a missing call is noticed
// as well as a wrong date.
struct RangeCall
{
    QDate start;
    QDate end;
};

} // namespace

TEST_F(PickerSheetsTest, RangeSheetWithoutPresetsConfirmsTodayTwice)
{
    QList<RangeCall> calls;
    // The second argument is left out, which opens the sheet with today as both start and end.
    // Confirm is therefore ready without a tap.
    DialogUtil::showDateSelect([&](QDate start, QDate end) { calls.append({start, end}); });
    ASSERT_TRUE(Navigator::instance().isBottomSheetOpen());
    EXPECT_TRUE(Navigator::instance().topRoute()->scrollControlled());
    auto *view = top<app::DatePickerView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->item(), nullptr);
    DatePickerState *picker = view->state();

    // The sheet takes 81 % of the screen height set in SetUp: 812 * 0.81 = 657.72. The single-day
    // sheet below takes 80 %.
    EXPECT_DOUBLE_EQ(view->item()->implicitHeight(), 812 * 0.81);
    EXPECT_EQ(textOf(view, "startText"), "2026-12-16");
    EXPECT_EQ(textOf(view, "endText"), "2026-12-16");
    EXPECT_EQ(colorOf(view, "confirmButton"), QColor::fromRgba(0xff0855f2));
    // The picker offers the 90 days before today through today.
    EXPECT_EQ(picker->calendar().firstDay(), QDate(2026, 9, 17));
    // The count back from 16 December is 16 days in December, 30 in November, 31 in October and 13
    // in September, together 90, which lands on 17 September.
    EXPECT_EQ(picker->calendar().lastDay(), QDate(2026, 12, 16));

    picker->confirm();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).start, QDate(2026, 12, 16));
    EXPECT_EQ(calls.at(0).end, QDate(2026, 12, 16));
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
    // Depth 1 is the empty page from SetUp: confirm removed the sheet and nothing below it.
    EXPECT_EQ(Navigator::instance().depth(), 1);
}

// Walks one sheet through its three states: a full range given at opening, a start without an end,
// and a full range again. Confirm may call back and close in the first and last of these, not in
// the middle one.
TEST_F(PickerSheetsTest, RangeSheetConfirmsOnlyAWholeRange)
{
    QList<RangeCall> calls;
    DialogUtil::showDateSelect(
        [&](QDate start, QDate end) {
            calls.append({start, end});
        },
        {QDate(2026, 11, 24), QDate(2026, 12, 5)});
    auto *view = top<app::DatePickerView>();
    ASSERT_NE(view, nullptr);
    DatePickerState *picker = view->state();
    EXPECT_EQ(textOf(view, "startText"), "2026-11-24");
    EXPECT_EQ(textOf(view, "endText"), "2026-12-05");

    // A new start: the end shows "未选择" at 13, the button turns grey and does nothing.
    picker->tap(QDate(2026, 12, 10));
    // With a complete range a tap does not move one end; it drops both days and makes the tapped
    // day the new start. That is why the end is empty although 10 December lies after the old end.
    EXPECT_EQ(textOf(view, "endText"), "未选择");
    QQuickItem *end = findItem(view->item(), QStringLiteral("endText"));
    EXPECT_EQ(end->property("font").value<QFont>().pixelSize(), 13);
    EXPECT_EQ(colorOf(view, "confirmButton"), QColor::fromRgba(0xffdddddd));
    // The grey button is more than a colour: the state itself refuses. Confirm is called directly
    // here, without the button, and still neither calls back nor closes.
    picker->confirm();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(Navigator::instance().isBottomSheetOpen());

    // A day before it completes the range the other way round.
    picker->tap(QDate(2026, 12, 2));
    // The second tap is earlier than the first, so the two are put in order: taps on 10 and then 2
    // December are reported as 2 to 10 December. Callers can rely on start not being after end.
    picker->confirm();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).start, QDate(2026, 12, 2));
    EXPECT_EQ(calls.at(0).end, QDate(2026, 12, 10));
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
}

// Both ways of leaving without a choice are covered, one on each kind of date sheet. They share
// one counter, so a call from either sheet fails the final check.
TEST_F(PickerSheetsTest, CloseIconAndBackdropCallNothing)
{
    int calls = 0;
    DialogUtil::showDateSelect([&](QDate, QDate) { ++calls; });
    top<app::DatePickerView>()->state()->close();
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());

    DialogUtil::showDateSelectOne(QDate(2026, 12, 14), [&](QDate) { ++calls; });
    // Dismissing the route stands for a tap on the backdrop. It goes past the picker's state, so
    // it must not count as a confirmation of the preselected day.
    Navigator::instance().topRoute()->dismiss();
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
    EXPECT_EQ(calls, 0);
}

TEST_F(PickerSheetsTest, SingleDaySheetOffersNinetyDaysBackAndSixAhead)
{
    QList<QDate> days;
    DialogUtil::showDateSelectOne(QDate(2026, 12, 14), [&](QDate day) { days.append(day); });
    auto *view = top<app::DatePickerView>();
    ASSERT_NE(view, nullptr);
    DatePickerState *picker = view->state();
    EXPECT_DOUBLE_EQ(view->item()->implicitHeight(), 812 * 0.8);
    EXPECT_EQ(picker->calendar().firstDay(), QDate(2026, 9, 17));
    // The last day is six days after the pinned today, 16 + 6 = 22 December. The preselected 14
    // December does not shift the range, which is counted from today.
    EXPECT_EQ(picker->calendar().lastDay(), QDate(2026, 12, 22));
    EXPECT_EQ(picker->chosenDay(), QDate(2026, 12, 14));
    EXPECT_EQ(textOf(view, "startText"), "2026-12-14");
    // In single-day mode the one chosen day fills both fields, so start and end show the same text
    // and the button is blue from the start.
    EXPECT_EQ(textOf(view, "endText"), "2026-12-14");
    EXPECT_EQ(colorOf(view, "confirmButton"), QColor::fromRgba(0xff0855f2));

    picker->tap(QDate(2026, 12, 21)); // ahead of today, within the six days
    picker->confirm();
    EXPECT_EQ(days, QList<QDate>({QDate(2026, 12, 21)}));
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());

    // Opened without a day: confirm does nothing until one is tapped.
    DialogUtil::showDateSelectOne(QDate(), [&](QDate day) { days.append(day); });
    // The state has to be fetched again: the earlier pointer belongs to the sheet that confirm has
    // closed.
    picker = top<app::DatePickerView>()->state();
    // An invalid date gives an empty text. As a missing item would read "<missing>", this also
    // shows that the field exists.
    EXPECT_EQ(textOf(top<app::DatePickerView>(), "startText"), "");
    picker->confirm();
    // The one entry is still the confirmation of the first sheet, so the second confirm added
    // nothing.
    EXPECT_EQ(days.size(), 1);
    EXPECT_TRUE(Navigator::instance().isBottomSheetOpen());
}

TEST_F(PickerSheetsTest, SingleDaySheetNearTheMonthEndListsTheNextMonthLast)
{
    // Drops the clock that SetUp put in, so that the next line can register one for 28 December.
    // Both must happen before the sheet opens and works out its days.
    Container::instance().reset();
    pinClock(kDec28Ms);
    DialogUtil::showDateSelectOne(QDate(2026, 12, 28), [](QDate) {});
    auto *view = top<app::DatePickerView>();
    ASSERT_NE(view, nullptr);
    DatePickerState *picker = view->state();
    EXPECT_EQ(picker->calendar().firstDay(), QDate(2026, 9, 29));
    // Both limits cross month ends: 28 + 30 + 31 + 1 days back from 28 December is 29 September,
    // and six days ahead is three left in December plus three in January.
    EXPECT_EQ(picker->calendar().lastDay(), QDate(2027, 1, 3));
    const QVariantList months = picker->months();
    // September to January makes five months. The first and last have just a few selectable days
    // but are listed all the same, and the year in the title changes with the month.
    ASSERT_EQ(months.size(), 5);
    EXPECT_EQ(months.first().toMap().value("title").toString(), "九月 2026");
    EXPECT_EQ(months.last().toMap().value("title").toString(), "一月 2027");
}

TEST_F(PickerSheetsTest, PickerShowsTheWeekdaysAndCellsAndOpensOnItsLastMonth)
{
    DialogUtil::showDateSelect([](QDate, QDate) {}, {QDate(2026, 12, 4), QDate(2026, 12, 9)});
    auto *view = top<app::DatePickerView>();
    ASSERT_NE(view, nullptr);
    DatePickerState *picker = view->state();

    QStringList weekdays;
    QList<bool> red;
    // The weekday row is static and needs no open picker. Each entry carries its text and whether
    // it is drawn red.
    for (const QVariant &entry : DatePickerState::weekdays()) {
        weekdays.append(entry.toMap().value("text").toString());
        red.append(entry.toMap().value("red").toBool());
    }
    EXPECT_EQ(weekdays, QStringList({"日", "一", "二", "三", "四", "五", "六"}));
    // The week starts on Sunday, so the first and the last column are the weekend and those two
    // are red.
    EXPECT_EQ(red, QList<bool>({true, false, false, false, false, false, true}));

    // The cells read their style from the state and follow a tap.
    QQuickItem *list = findItem(view->item(), QStringLiteral("monthList"));
    ASSERT_NE(list, nullptr);
    // The jump to the last month needs the list to be laid out first, so it is waited for. Looking
    // up December cells before that could miss them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->scrolledToEnd(); }, 2000));
    // Searches in two steps because every day cell has a "dayNumber" of its own: first the cell by
    // its date, then the number inside it. If either is missing the colour is invalid and the
    // comparison fails.
    const auto number = [&](const char *cell) {
        QQuickItem *item = findItem(view->item(), QString::fromLatin1(cell));
        QQuickItem *text = item ? findItem(item, QStringLiteral("dayNumber")) : nullptr;
        return text ? text->property("color").value<QColor>() : QColor();
    };
    EXPECT_EQ(number("day-2026-12-4"), QColor(Qt::white));
    // The 7th lies inside the range 4 to 9 and is blue, while the end day above is white.
    EXPECT_EQ(number("day-2026-12-7"), QColor::fromRgba(0xff0855f2));
    // The range was complete, so this tap starts a new one at the 7th. The 7th turns white as a
    // chosen day and the 4th falls back to the ordinary text colour.
    picker->tap(QDate(2026, 12, 7));
    EXPECT_EQ(number("day-2026-12-7"), QColor(Qt::white));
    // Compared as 8-bit channels. QColor keeps 16 bits for each, so a partly transparent colour
    // that comes from QML could differ by rounding although it looks the same.
    EXPECT_EQ(number("day-2026-12-4").rgba(), QColor::fromRgba(0xde000000).rgba());
    // Opened at the end of the list: the last month is the one shown.
    EXPECT_GT(list->property("contentY").toReal(), 0);
}

TEST_F(PickerSheetsTest, PeoplePickerKeepsTheOpeningSelectionInListOrder)
{
    ButlersList all;
    // The order 9, 5, 3 is deliberately not sorted, so that list order, id order and the order of
    // the preselection can be told apart.
    all.replace(QList<app::Butlers>{butler(9, "九号"), butler(5, "五号"), butler(3, "三号")});
    QList<QList<qint64>> calls;
    DialogUtil::showSelectPeople([&](const QList<app::Butlers> &chosen) { calls.append(ids(chosen)); }, &all,
                                 {3, 9, 42});
    ASSERT_TRUE(Navigator::instance().isBottomSheetOpen());
    EXPECT_FALSE(Navigator::instance().topRoute()->scrollControlled());
    auto *view = top<app::SelectPeoplePopupView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->item(), nullptr);
    // 40 % of the screen height: 812 * 0.4 = 324.8.
    EXPECT_DOUBLE_EQ(view->item()->implicitHeight(), 812 * 0.4);
    EXPECT_EQ(textOf(view, "title"), "可选管家（可多选）");

    QList<bool> ticked;
    for (const QVariant &row : view->state()->rows())
        ticked.append(row.toMap().value("ticked").toBool());
    // Rows follow the list 9, 5, 3, so the preselected 3 and 9 tick the first and last. Id 42 is
    // in nobody's row and is dropped without a trace.
    EXPECT_EQ(ticked, QList<bool>({true, false, true}));

    view->state()->confirm();
    // The preselection was given as 3, 9 but comes back as 9, 3: the opening selection is built by
    // going through the list, not through the given ids.
    EXPECT_EQ(calls, QList<QList<qint64>>({{9, 3}}));
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
}

// After opening, the selection is an ordered list: a new tick is appended and an untick removes
// its entry. The order of the result is therefore part of what callers get.
TEST_F(PickerSheetsTest, PeoplePickerTicksInTapOrder)
{
    ButlersList all;
    all.replace(QList<app::Butlers>{butler(9, "九号"), butler(5, "五号"), butler(3, "三号")});
    struct Case
    {
        const char *name;
        QList<int> preselected;
        QList<int> taps; // row indexes; -1 is "全选/取消"
        QList<qint64> result;
    };
    // In the first case the sheet opens with 9, 3; tapping row 0 removes 9 and tapping it again
    // appends it, giving 3, 9. "Select all" rebuilds the selection in list order, so from 3 it
    // gives 9, 5, 3 and not 3, 9, 5. When all are ticked it clears instead.
    const Case cases[] = {
        {"untick and retick moves to the end", {3, 9}, {0, 0}, {3, 9}},
        {"a new tick goes to the end", {3, 9}, {1}, {9, 3, 5}},
        {"select all from none", {}, {-1}, {9, 5, 3}},
        {"select all from some: list order", {3}, {-1}, {9, 5, 3}},
        {"select all twice clears", {}, {-1, -1}, {}},
        {"select all from all clears", {9, 5, 3}, {-1}, {}},
        {"nothing ticked", {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QList<qint64>> calls;
        DialogUtil::showSelectPeople([&](const QList<app::Butlers> &chosen) { calls.append(ids(chosen)); }, &all,
                                     c.preselected);
        auto *state = top<app::SelectPeoplePopupView>()->state();
        for (int tap : c.taps) {
            if (tap < 0)
                state->toggleAll();
            else
                state->toggle(tap);
        }
        state->confirm();
        // Exactly one call is expected in each case. With nothing ticked the callback still runs,
        // with an empty list, so callers must be ready for that.
        EXPECT_EQ(calls, QList<QList<qint64>>({c.result}));
    }
}

TEST_F(PickerSheetsTest, PeoplePickerDismissedCallsNothingAndReadsTheListAfresh)
{
    ButlersList all;
    all.replace(QList<app::Butlers>{butler(9, "九号"), butler(5, "五号")});
    int calls = 0;
    DialogUtil::showSelectPeople([&](const QList<app::Butlers> &) { ++calls; }, &all, {9});
    auto *view = top<app::SelectPeoplePopupView>();
    ASSERT_NE(view, nullptr);
    // The rows are created by the QML list, perhaps after the sheet has opened. Waiting for the
    // second of two rows makes sure the first can be read below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(view->item(), QStringLiteral("personRow1")) != nullptr; }, 2000));
    EXPECT_EQ(findItem(findItem(view->item(), QStringLiteral("personRow0")), QStringLiteral("personName"))
                  ->property("text")
                  .toString(),
              "九号");

    // The caller's list grows while the sheet shows: the rows follow, the tick stays on its entry.
    auto entries = all.items();
    // The entries are shared pointers, so the new list holds the same objects for 9 and 5 with one
    // more in front. The tick can therefore stay with its person while that person's row changes.
    entries.prepend(std::make_shared<app::Butlers>(butler(7, "七号", 3)));
    all.replace(entries);
    // Row 2 exists once there are three people, so finding it proves that the open sheet has taken
    // up the longer list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(view->item(), QStringLiteral("personRow2")) != nullptr; }, 2000));
    QList<bool> ticked;
    for (const QVariant &row : view->state()->rows())
        ticked.append(row.toMap().value("ticked").toBool());
    // Person 9 moved from row 0 to row 1 and the tick moved along. A tick kept by row index would
    // now be on person 7.
    EXPECT_EQ(ticked, QList<bool>({false, true, false}));

    Navigator::instance().topRoute()->dismiss();
    EXPECT_FALSE(Navigator::instance().isBottomSheetOpen());
    EXPECT_EQ(calls, 0);
}

// Uses no fixture because the lookups are static and need neither navigator nor scene.
TEST(StatusTagTest, HasItsOwnTable)
{
    struct Case
    {
        std::optional<qint64> state;
        const char *text;
        QRgb color;
        QRgb background;
    };
    // The states 0 to 6 have a text. Any other value tried here, as well as no value, gives an
    // empty text with the grey of state 0 on the background of state 1, so an unknown number from
    // the server still has defined colours.
    const Case cases[] = {
        {0, "休息中", 0xff767777, 0xffedeff3},
        {1, "工作中", 0xff00b260, 0xffe9f9e7},
        {2, "排队中", 0xffff2400, 0xffffede7},
        {3, "等待中", 0xff00a2ff, 0xffe9f9e7},
        {4, "配送中", 0xff0855f2, 0xffe4f2fa},
        {5, "返程中", 0xfffb7600, 0xfffbf0e7},
        {6, "派单中", 0xff00a2ff, 0xffe9f9e7},
        {7, "", 0xff767777, 0xffe9f9e7},
        {9, "", 0xff767777, 0xffe9f9e7},
        {-1, "", 0xff767777, 0xffe9f9e7},
        {std::nullopt, "", 0xff767777, 0xffe9f9e7},
    };
    for (const Case &c : cases) {
        // A missing state is traced as -99 because -1 is a case of its own.
        SCOPED_TRACE(c.state.value_or(-99));
        EXPECT_EQ(app::StatusTag::getDisplayText(c.state), QString::fromUtf8(c.text));
        EXPECT_EQ(app::StatusTag::getDisplayTextColor(c.state), QColor::fromRgba(c.color));
        EXPECT_EQ(app::StatusTag::getDisplayBgColor(c.state), QColor::fromRgba(c.background));
    }
    // QML gives states as numbers or null.
    EXPECT_EQ(app::StatusTagQml::text(QVariant(3.0)), "等待中");
    // An invalid QVariant stands for null and is treated like a missing state. In the line before,
    // 3.0 is accepted for 3 because numbers can reach C++ from QML as doubles.
    EXPECT_EQ(app::StatusTagQml::text(QVariant()), "");
}
