// The date picker and the people picker over the station master's live home: two days tapped
// and confirmed reach the caller as a range; the simulator's butlers ticked in the picker reach
// it in tick order.
#include "e2e_fixture.h"

#include "data/models/people_models.h"
#include "modules/butler/controllers/butler_controller.h"
#include "utils/http_util.h"
#include "widgets/date_picker_view.h"
#include "widgets/dialog_util.h"
#include "widgets/select_people_popup_view.h"

#include <QJsonArray>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

using PickersE2E = AppE2E;

/// The working butlers of the simulator's shop, asked for as the butler tab asks for them and
/// read as the app reads them.
QList<app::Butlers> fetchButlers(int waitMs)
{
    QList<app::Butlers> out;
    bool done = false;
    QObject context;
    app::HttpUtil::create()->post(app::ButlerController::kPath,
                                  QVariantMap{{QStringLiteral("status"), app::StationListController::kWorking}},
                                  &context, [&](const app::HttpUtil::Reply &reply) {
                                      if (reply) {
                                          const QJsonArray list = reply->value(QStringLiteral("butlers")).toArray();
                                          for (const QJsonValue &entry : list)
                                              out.append(app::Butlers::fromJson(entry.toObject()));
                                      }
                                      done = true;
                                  });
    (void)QTest::qWaitFor([&] { return done; }, waitMs);
    return out;
}

} // namespace

TEST_F(PickersE2E, DateAndPeoplePickersOverTheHome)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001", QStringLiteral("/MainTabView")));
    QPointer<QQuickItem> home = topItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen(home); }, kWaitMs));

    // The range picker, opened on today: tap two days of this month, confirm.
    const QDate today = app::DatePickerView::appNow().date();
    const QDate early = today.day() > 1 ? QDate(today.year(), today.month(), 1) : today.addDays(-1);
    std::optional<std::pair<QDate, QDate>> range;
    app::DialogUtil::showDateSelect([&](QDate start, QDate end) { range = {start, end}; });
    ASSERT_TRUE(Navigator::instance().isBottomSheetOpen());
    const auto picker = topView<app::DatePickerView>();
    ASSERT_TRUE(picker.stillThere());
    ASSERT_TRUE(waitUntil(
        picker, [&] { return picker->state()->scrolledToEnd(); }, kWaitMs));
    shot(QStringLiteral("date-picker-today"));
    // A day's cell of the sheet; none once the sheet is gone.
    const auto cellOf = [&](QDate day) {
        return picker ? e2e::pageChild(picker->item(),
                                       QStringLiteral("day-%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day()))
                      : nullptr;
    };
    ASSERT_TRUE(picker.stillThere());
    ASSERT_NE(cellOf(today), nullptr);
    ASSERT_NE(cellOf(early), nullptr);
    QTest::qWait(400); // the sheet's entry
    tap(cellOf(today));
    ASSERT_TRUE(waitUntil(
        picker, [&] { return picker->state()->endText().isEmpty(); }, kWaitMs));
    tap(cellOf(early));
    ASSERT_TRUE(waitUntil(
        picker, [&] { return !picker->state()->endText().isEmpty(); }, kWaitMs));
    shot(QStringLiteral("date-picker-range"));
    ASSERT_TRUE(picker.stillThere());
    tap(e2e::pageChild(picker->item(), QStringLiteral("confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return range.has_value(); }, kWaitMs));
    EXPECT_EQ(range->first, early);
    EXPECT_EQ(range->second, today);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Navigator::instance().isBottomSheetOpen(); }, kWaitMs));

    // The people picker over the simulator's butlers: tick the third, then the first, confirm.
    app::ButlersList butlers;
    butlers.replace(fetchButlers(kWaitMs));
    ASSERT_GE(butlers.size(), 3);
    std::optional<QList<app::Butlers>> chosen;
    app::DialogUtil::showSelectPeople([&](const QList<app::Butlers> &people) { chosen = people; }, &butlers, {});
    const auto people = topView<app::SelectPeoplePopupView>();
    ASSERT_TRUE(people.stillThere());
    ASSERT_TRUE(waitUntil(
        people, [&] { return e2e::pageChild(people->item(), QStringLiteral("personRow2")) != nullptr; }, kWaitMs));
    QTest::qWait(400);
    ASSERT_TRUE(people.stillThere());
    tap(e2e::pageChild(people->item(), QStringLiteral("personRow2")));
    ASSERT_TRUE(people.stillThere());
    tap(e2e::pageChild(people->item(), QStringLiteral("personRow0")));
    ASSERT_TRUE(waitUntil(
        people, [&] { return people->state()->selectedRiders().size() == 2; }, kWaitMs));
    shot(QStringLiteral("people-picker-ticked"));
    ASSERT_TRUE(people.stillThere());
    tap(e2e::pageChild(people->item(), QStringLiteral("confirmButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.has_value(); }, kWaitMs));
    ASSERT_EQ(chosen->size(), 2);
    EXPECT_EQ(chosen->at(0).id, butlers.items().at(2)->id);
    EXPECT_EQ(chosen->at(1).id, butlers.items().at(0)->id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Navigator::instance().isBottomSheetOpen(); }, kWaitMs));

    ASSERT_NO_FATAL_FAILURE(logOut());
}
