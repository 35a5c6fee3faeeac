// The vehicle page's commands: power, the cargo box, remote control over the cellular network
// or Bluetooth, the camera and tyre pages, and the trip (its cancel and its editor), with the two
// chooser sheets they open.
#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"

#include "ble/client/ble_adapter.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "permissions/permissions_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/blue_tooth_util.h"
#include "utils/common_util.h"
#include "utils/log_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/dialog_util.h"

#include <QTimer>

namespace app {

namespace {

// Page arguments holding a copy of the vehicle as it is at the moment of the call.
QVariantMap vehicleArgument(const VehicleModel &vehicle)
{
    return {{QStringLiteral("vehicle"), QVariant::fromValue(vehicle)}};
}

// Options for the remote-control pages, cellular and Bluetooth; the other pages opened here keep
// the default gesture.
pagekit::RouteOptions withoutSwipeBack()
{
    pagekit::RouteOptions options;
    options.popGesture = false;
    return options;
}

} // namespace

// Keeps m_chooserOpen true from the opening of a chooser sheet until its route is removed. Call it
// straight after showing the sheet, because it takes the navigator's top route to be that sheet.
void ThirdVehicleInfoController::trackChooser()
{
    m_chooserOpen = true;
    pagekit::Route *sheet = pagekit::Navigator::instance().topRoute();
    // On the heap because the lambda needs the handle to disconnect itself, yet the handle exists
    // only once connect has returned.
    auto *connection = new QMetaObject::Connection;
    *connection = connect(&pagekit::Navigator::instance(), &pagekit::Navigator::routeRemoved, this,
                          [this, sheet, connection](pagekit::Route *route, pagekit::Route::Exit) {
                              // Other routes may be removed while the sheet is up; they must not
                              // clear the flag.
                              if (route != sheet)
                                  return;
                              m_chooserOpen = false;
                              disconnect(*connection);
                              delete connection;
                          });
}

// Posts a command that needs only the vehicle's id, and runs `after` once the server has accepted
// it. The loading shown here is dismissed on both outcomes: at once on failure, after `after` on
// success.
void ThirdVehicleInfoController::postCommand(const QString &path, std::function<void()> after)
{
    CommonUtil::showLoading();
    const QVariantMap form{{QStringLiteral("vehicleId"), vehicle().id.value_or(0)}};
    HttpUtil::create()->post(path, form, this,
                             [this, after = std::move(after)](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply)) {
                                     CommonUtil::dismissLoading();
                                     return;
                                 }
                                 QTimer::singleShot(2, this, [this, after] {
                                     // The page may have closed during the delay: then `after` is
                                     // skipped, but the loading still has to go.
                                     if (!isClosed())
                                         after();
                                     CommonUtil::dismissLoading();
                                 });
                             },
                             {.useLoading = true});
}

// Asks for confirmation, then posts the switch to the opposite power state. The path is chosen at
// the tap and captured by value, so a vehicle update while the dialog is open does not turn the
// command round.
void ThirdVehicleInfoController::changeVehiclePowerStatus()
{
    const VehicleModel &v = vehicle();
    // A missing status counts as -2 and so as offline, like any negative one; 0 and above go on.
    if (v.electricStatus.value_or(-2) < 0) {
        CommonUtil::showToast(QStringLiteral("设备离线！请使用车辆实体按键开关机"));
        return;
    }
    QString path;
    QString question;
    if (v.openStatus == VehicleStatus::Shutdown) {
        path = kOpenPath;
        question = QStringLiteral("确认开机?");
    } else if (v.openStatus == VehicleStatus::Startup) {
        path = kClosePath;
        question = QStringLiteral("确认关机?");
    } else {
        // Any state other than Shutdown or Startup ends here, with no dialog and no request.
        return;
    }
    // Recorded before the question is answered, so an entry also exists for a switch the user then
    // declines.
    LogUtil::recordLog(QStringLiteral("power_state_change"),
                       {{QStringLiteral("vid"), v.id.value_or(0)}, {QStringLiteral("msg"), path}});
    DialogUtil::showDialog({.title = question, .onConfirm = pagekit::guarded(this, [this, path] {
                                                   postCommand(path, [this] {
                                                       // The sheet gets the address of m_vehicle, not a
                                                       // copy, so the member must stay valid while the
                                                       // sheet uses it.
                                                       m_powerSheet = DialogUtil::showPowerWaiting(&m_vehicle);
                                                       // Reloads at once only while polling is set up and
                                                       // not paused; goCamera pauses it.
                                                       if (m_poll && !m_paused)
                                                           getData(true);
                                                   });
                                               })});
}

void ThirdVehicleInfoController::cabinetOpen()
{
    const VehicleChooser chooser = ThirdVehicleInfoDisplay::cabinetChooser();
    // The sheet must be shown before trackChooser runs, or another route would be tracked as the
    // chooser.
    DialogUtil::showControlSheet(chooser.tiles, chooser.enabled,
                                 pagekit::guarded(this, [this](int index, bool) { cabinetChosen(index); }));
    trackChooser();
}

// Tile 0 opens the password editor; any other index asks before unlocking the cargo box. The
// vehicle is reloaded only after the server accepted the unlock.
void ThirdVehicleInfoController::cabinetChosen(int index)
{
    if (isClosed())
        return;
    if (index == 0) {
        PageRegistry::to(PageRoutes::kVehiclePasswordEdit, vehicleArgument(vehicle()));
        return;
    }
    DialogUtil::showDialog(
        {.title = QStringLiteral("确认要打开货箱门锁?"),
         .onConfirm = pagekit::guarded(this, [this] { postCommand(kCabinetPath, [this] { getData(true); }); })});
}

void ThirdVehicleInfoController::goControl()
{
    const VehicleChooser chooser = ThirdVehicleInfoDisplay::controlChooser(vehicle());
    DialogUtil::showControlSheet(
        chooser.tiles, chooser.enabled,
        pagekit::guarded(this, [this](int index, bool longPress) { controlChosen(index, longPress); }));
    trackChooser();
}

// Tile 0 is control over the cellular network, which needs the phone's position; any other index
// is Bluetooth, which needs the vehicle's BLE name. Both end in checkOperationAble, so no control
// page opens unless the server agrees.
void ThirdVehicleInfoController::controlChosen(int index, bool longPress)
{
    if (isClosed())
        return;
    if (index == 0) {
        // The permission's answer does not change what follows.
        toolkit::MethodChannel(QString::fromLatin1(plugins::permissions::kChannel),
                               toolkit::Binding::ensureInitialized().messenger())
            .invokeMethod(QString::fromLatin1(plugins::permissions::kRequest),
                          QVariantMap{{QStringLiteral("permission"), QStringLiteral("location")}}, this,
                          [this](const toolkit::MethodResult &) {
                              if (isClosed())
                                  return;
                              // A latitude of 0 is treated like a missing position: the user is
                              // asked to retry and the server is not called.
                              if (!m_ownPosition || m_ownPosition->latitude == 0) {
                                  CommonUtil::showToast(QStringLiteral("定位获取中,请稍后重试"));
                                  return;
                              }
                              checkOperationAble([this] {
                                  PageRegistry::to(PageRoutes::kVehicleControl, vehicleArgument(vehicle()),
                                                   withoutSwipeBack());
                              });
                          });
        return;
    }
    // Without a BLE name, missing or empty, the tap does nothing.
    if (vehicle().bleName.value_or(QString()).isEmpty())
        return;
    // The adapter answers later, so the closed check is repeated inside the callback.
    plugins::BleAdapter::adapterState(this, [this, longPress](plugins::BleAdapterState state) {
        if (isClosed())
            return;
        if (state == plugins::BleAdapterState::turningOff) {
            CommonUtil::showToast(plugins::BleAdapter::stateName(state) + QStringLiteral("请检查蓝牙状态或蓝牙权限"));
            return;
        }
        // A link of an earlier control page is still up: nothing happens.
        if (BlueToothUtil::device)
            return;
        checkOperationAble(
            [this, longPress] {
                const QVariantMap arguments = vehicleArgument(vehicle());
                // A long press on the tile picks the kVehicleBleControlNew route, a plain tap
                // kVehicleBleControl.
                if (longPress)
                    PageRegistry::off(PageRoutes::kVehicleBleControlNew, arguments, withoutSwipeBack());
                else
                    PageRegistry::off(PageRoutes::kVehicleBleControl, arguments, withoutSwipeBack());
            },
            QStringLiteral("bluetooth"));
    });
}

// Asks the server whether the vehicle may be operated and runs `then` only on success; after a
// failed reply this method does nothing more. An empty type stands for the cellular check.
void ThirdVehicleInfoController::checkOperationAble(std::function<void()> then, const QString &type)
{
    QVariantMap form{{QStringLiteral("vehicleId"), vehicle().id.value_or(0)}};
    // The form carries either the position or the type, never both; an empty type with no known
    // position sends the vehicle id alone.
    if (type.isEmpty() && m_ownPosition) {
        // Latitude comes first, in the fewest digits that read back to the same number and without
        // an exponent: 31.5 and 121.25 give "31.5,121.25". QString::number ignores the locale, so
        // the comma can only be the separator.
        form.insert(QStringLiteral("locationData"),
                    QString::number(m_ownPosition->latitude, 'f', QLocale::FloatingPointShortest) + QLatin1Char(',')
                        + QString::number(m_ownPosition->longitude, 'f', QLocale::FloatingPointShortest));
    } else if (!type.isEmpty()) {
        form.insert(QStringLiteral("type"), type);
    }
    HttpUtil::create()->post(kCheckPath, form, this,
                             [this, then = std::move(then)](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 then();
                             },
                             {.useLoading = true});
}

void ThirdVehicleInfoController::goCamera()
{
    // Either sign of a running vehicle is enough: with openStatus not yet Startup, a completed
    // m_startUpStatus still lets the user in.
    if (vehicle().openStatus != VehicleStatus::Startup && m_startUpStatus != StartUpStatus::completed) {
        CommonUtil::showToast(QStringLiteral("已关机无法进入"));
        return;
    }
    // Set before the page opens and cleared when that page answers, so the reload after a power
    // command is held back meanwhile.
    m_paused = true;
    PageRegistry::to(PageRoutes::kCameraPlay, vehicleArgument(vehicle())).then(this, [this](const QVariant &) {
        if (!isClosed())
            m_paused = false;
    });
}

void ThirdVehicleInfoController::goTyre()
{
    PageRegistry::to(PageRoutes::kTirePressureInfo, vehicleArgument(vehicle()));
}

// One action with two roles, chosen by planStart of the current plan: unset opens the trip editor,
// set asks whether to cancel the trip.
void ThirdVehicleInfoController::startPlan()
{
    // Before the vehicle's data arrived the editor would open without stations, shop or plan.
    if (!m_loaded)
        return;
    if (!m_currentPlan.planStart) {
        goMultiStationTaskEdit();
        return;
    }
    DialogUtil::showDialog({.title = QStringLiteral("确定要取消行程"),
                            .cancelBtnTitle = QStringLiteral("再想想"),
                            .confirmBtnTitle = QStringLiteral("确认"),
                            .onConfirm = pagekit::guarded(this, [this] {
                                // The ids are read when the user confirms, not when the dialog
                                // opens, so an update in between is taken into account.
                                const QVariantMap form{{QStringLiteral("vehicleId"), vehicle().id.value_or(0)},
                                                       {QStringLiteral("id"), m_currentPlan.id.value_or(0)}};
                                HttpUtil::create()->post(kCancelPlanPath, form, this,
                                                         [this](const HttpUtil::Reply &reply) {
                                                             if (!HttpUtil::succeeded(reply))
                                                                 return;
                                                             // goMultiStationTaskEdit hands this station to the
                                                             // editor, so it is emptied to keep the cancelled
                                                             // trip's choice out of the next one. A failed cancel
                                                             // leaves it as it was.
                                                             m_quickStation = TravelStation();
                                                             CommonUtil::showToast(QStringLiteral("行程已取消"));
                                                             getData(true);
                                                         });
                            })});
}

// Gives the editor copies of the plan, stations and vehicle, so its edits do not reach these
// members directly. That is why the data is reloaded when the editor answers, whatever result it
// returns.
void ThirdVehicleInfoController::goMultiStationTaskEdit()
{
    const QVariantMap arguments{
        {QStringLiteral("currentPlan"), QVariant::fromValue(m_currentPlan)},
        {QStringLiteral("allStations"), QVariant::fromValue(m_allStations)},
        {QStringLiteral("autoRtnFirstTime"), m_autoRtnFirstTime},
        {QStringLiteral("shopStation"), QVariant::fromValue(m_shopStation)},
        {QStringLiteral("vehicle"), QVariant::fromValue(vehicle())},
        {QStringLiteral("quickTravelStation"), QVariant::fromValue(m_quickStation)},
    };
    PageRegistry::to(PageRoutes::kVehicleTaskEdit, arguments).then(this, [this](const QVariant &) {
        if (!isClosed())
            getData(true);
    });
}

} // namespace app
