// The event log against the station simulator: a tap on a vehicle's power button records an
// event, and the app going to the background uploads the log to "/app_log/save", where the
// simulator keeps the record as the app wrote it.
#include "e2e_fixture.h"

#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "toolkit/lifecycle.h"
#include "utils/log_util.h"

#include <QDateTime>
#include <QJsonArray>

using e2e::AppE2E;
using pagekit::Navigator;

namespace {

using AppLogE2E = AppE2E;

const QString kPowerType = QStringLiteral("power_state_change");

/// The records of `type` the simulator received, oldest first.
QList<QJsonObject> uploadedOf(StationSimProcess *sim, const QString &type)
{
    QList<QJsonObject> out;
    for (const QJsonValue &entry : sim->control(QStringLiteral("logs")).toObject().value("records").toArray()) {
        const QJsonObject record = entry.toObject().value("record").toObject();
        if (record.value("type").toString() == type)
            out.append(record);
    }
    return out;
}

} // namespace

TEST_F(AppLogE2E, APowerTapIsRecordedAndUploadedWhenTheAppGoesToTheBackground)
{
    ASSERT_NO_FATAL_FAILURE(logIn("13800000002", QStringLiteral("/TenantModeTabView")));
    QPointer<QQuickItem> home = topItem();
    QQuickItem *card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (card = e2e::vehicleCardNamed(home, QStringLiteral("无人车02"))) != nullptr; }, kWaitMs));
    tap(card);
    ASSERT_TRUE(waitForRoute(QStringLiteral("/ThirdVehicleInfoView")));
    const auto page = topController<app::ThirdVehicleInfoView>();
    ASSERT_TRUE(page.stillThere());
    ASSERT_TRUE(waitUntil(
        page, [&] { return page->vehicle().openStatus == app::VehicleStatus::Startup; }, kWaitMs));
    QTest::qWait(400);

    // The power button of a running vehicle: the question comes, and the tap is in the log
    // whatever the answer; "取消" switches nothing.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    tap(e2e::pageChild(pageItem("action_power"), QStringLiteral("actionButton")));
    ASSERT_NE(popupItem("cancelButton"), nullptr);
    const HeldItem cancel(popupItem("cancelButton"));
    EXPECT_EQ(e2e::textOf(popupItem("titleText")), "确认关机?");
    ASSERT_TRUE(cancel.stillThere());
    tap(cancel.get());
    ASSERT_TRUE(QTest::qWaitFor([] { return !Navigator::instance().isDialogOpen(); }, kWaitMs));
    EXPECT_EQ(e2e::requestCount(sim, QStringLiteral("/veh_manager/vehicle_close")), 0);
    bool recorded = false;
    for (const QVariant &record : app::LogUtil::records())
        recorded = recorded || record.toMap().value("type").toString() == kPowerType;
    EXPECT_TRUE(recorded);
    EXPECT_TRUE(uploadedOf(sim, kPowerType).isEmpty());

    // To the background: the whole log goes up at once, and the app keeps none of it.
    const int uploads = e2e::requestCount(sim, app::LogUtil::kUploadPath);
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !uploadedOf(sim, kPowerType).isEmpty(); }, kWaitMs));
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
    EXPECT_EQ(e2e::requestCount(sim, app::LogUtil::kUploadPath), uploads + 1);
    const QJsonObject upload = e2e::requestsOf(sim, app::LogUtil::kUploadPath).last().toObject();
    EXPECT_TRUE(upload.value("contentType").toString().startsWith("application/json"));
    const QList<QJsonObject> powers = uploadedOf(sim, kPowerType);
    ASSERT_EQ(powers.size(), 1);
    const QJsonObject entry = powers.at(0).value(kPowerType).toObject();
    EXPECT_EQ(entry.value("msg").toObject(),
              (QJsonObject{{"vid", 302}, {"msg", QStringLiteral("/veh_manager/vehicle_close")}}));
    EXPECT_GE(entry.value("ts").toInteger(), before);
    EXPECT_LE(entry.value("ts").toInteger(), QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::LogUtil::isUploading(); }, kWaitMs));
    EXPECT_TRUE(app::LogUtil::records().isEmpty());

    tap(pageItem("backButton"));
    ASSERT_TRUE(waitForRoute(QStringLiteral("/TenantModeTabView")));
    ASSERT_NO_FATAL_FAILURE(logOut());
}
