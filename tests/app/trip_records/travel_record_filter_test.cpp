// The trip filter against a fake API server: its chips, and what "确定", "重置" and the close
// icon hand back to the trip records.
#include "support/order_history_fixture.h"

#include "modules/travel_record/views/travel_record_view.h"
#include "modules/travel_record_filter/views/travel_record_filter_view.h"
#include "support/qml_warning_collector.h"
#include "utils/date_util.h"

using namespace orderhistory;
using app::TravelRecordFilterController;

namespace {

// The names are Chinese literals, so they are decoded as UTF-8; the id stays the value the tests
// compare.
app::Vehicle vehicle(int id, const char *name)
{
    app::Vehicle v;
    v.id = id;
    v.name = QString::fromUtf8(name);
    return v;
}

class TravelRecordFilterTest : public OrderHistoryFixture
{
protected:
    void SetUp() override
    {
        OrderHistoryFixture::SetUp();
        // The reply is in place before a filter opens. Its order gives the chips their indexes:
        // chip 0 is 301, chip 1 is 302 and chip 2 is 305. The gap before 305 keeps an id from
        // being mistaken for a position.
        answer(TravelRecordFilterController::kVehiclesPath,
               ok({{"vehicles", QJsonArray{QJsonObject{{"id", 301}, {"name", "无人车01"}},
                                           QJsonObject{{"id", 302}, {"name", "无人车02"}},
                                           QJsonObject{{"id", 305}, {"name", "无人车05"}}}}}));
    }

    /// Opens the filter with vehicle `selected` and status 1 over March 2026, recording its result.
    TravelRecordFilterController *openFilter(const app::Vehicle &selected)
    {
        auto *view = open<app::TravelRecordFilterView>({{"startT", "2026-03-01"},
                                                        {"endT", "2026-03-15"},
                                                        {"selectedVehicle", QVariant::fromValue(selected)},
                                                        {"sStatus", 1}});
        if (!view)
            return nullptr;
        // One test opens the filter several times on the same fixture, so the flag left by the
        // previous round must be cleared or the next wait would end at once.
        closed = false;
        // The result arrives after this method has returned, so the callback writes to fixture
        // members and is tied to `context`, which is one too.
        pagekit::Navigator::instance().topRoute()->result().then(&context, [this](const QVariant &value) {
            result = value;
            closed = true;
        });
        auto *controller = view->controller();
        // The chips exist only once the vehicles have been loaded. This is an EXPECT because an
        // ASSERT cannot be used in a method that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return controller->vehicles().size() == 3; }, kWaitMs));
        settle(100);
        return controller;
    }

    QObject context;
    QVariant result;
    bool closed = false;
};

} // namespace

TEST_F(TravelRecordFilterTest, ChipsToggleAndConfirmReturnsTheFourKeys)
{
    // Created before the page opens, so that warnings raised while it loads count as well.
    QmlWarningCollector warnings;
    auto *controller = openFilter(vehicle(302, "无人车02"));
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(find("vehicleChip1")->property("selected").toBool());
    // The status chips are shifted by one against the status values: chip 0 is -1, chip 2 is 1 and
    // chip 3 is 2.
    EXPECT_TRUE(find("statusChip2")->property("selected").toBool());
    render("trip-filter");

    tap(find("vehicleChip1")); // the selected one: no vehicle
    EXPECT_FALSE(controller->selectedVehicle().id.has_value());
    tap(find("vehicleChip2"));
    EXPECT_EQ(controller->selectedVehicle().id, 305);
    tap(find("statusChip3"));
    EXPECT_EQ(controller->status(), 2);
    tap(find("statusChip3")); // again: kept
    EXPECT_EQ(controller->status(), 2);
    tap(find("statusChip0"));
    EXPECT_EQ(controller->status(), -1);
    tap(find("confirmButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    const QVariantMap map = result.toMap();
    // The range was not touched, so it comes back exactly as the filter was opened with it.
    EXPECT_EQ(map.value("startT"), "2026-03-01");
    EXPECT_EQ(map.value("endT"), "2026-03-15");
    EXPECT_EQ(map.value("selectedVehicle").value<app::Vehicle>().id, 305);
    EXPECT_EQ(map.value("sStatus"), -1);
    EXPECT_EQ(warnings.warnings(), QStringList());
}

TEST_F(TravelRecordFilterTest, ResetKeepsTheVehicleItWasOpenedWithAndCloseReturnsNothing)
{
    // The third vehicle is not in the server's list, so the reset cannot find it among the chips
    // and has to hand back the one it was given, name included.
    const struct
    {
        const char *name;
        app::Vehicle openedWith;
    } cases[] = {{"opened with 无人车01", vehicle(301, "无人车01")},
                 {"opened without a vehicle", app::Vehicle()},
                 {"a vehicle not offered", vehicle(399, "旧车")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *controller = openFilter(c.openedWith);
        ASSERT_NE(controller, nullptr);
        // Vehicle 305 and a February range differ from what each case opened with, so the reset
        // has something to undo.
        controller->tapVehicle(2);
        controller->applyRange(QDate(2026, 2, 1), QDate(2026, 2, 3));
        tap(find("resetButton"));
        // The reset closes the page by itself; no confirm is tapped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
        const QVariantMap map = result.toMap();
        EXPECT_EQ(map.value("selectedVehicle").value<app::Vehicle>(), c.openedWith);
        EXPECT_EQ(map.value("sStatus"), -1);
        // The range goes back to the current month, not to the March range the filter was opened
        // with.
        EXPECT_EQ(map.value("startT"), app::DateUtil::firstDayOfMonth(QDateTime::currentDateTime()));
        EXPECT_EQ(map.value("endT"), app::DateUtil::lastDayOfMonth(QDateTime::currentDateTime()));
    }

    // A new range, then the close icon: nothing comes back.
    auto *controller = openFilter(vehicle(301, "无人车01"));
    ASSERT_NE(controller, nullptr);
    controller->applyRange(QDate(2026, 2, 1), QDate(2026, 2, 3));
    tap(find("closeIcon"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    // `result` still held the map of the last round, so an invalid value here shows that the close
    // delivered an empty one.
    EXPECT_FALSE(result.isValid());
}
