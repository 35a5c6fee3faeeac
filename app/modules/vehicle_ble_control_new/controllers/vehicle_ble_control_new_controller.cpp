/*
 * Closes the page through the shared Bluetooth base class first, then records the closing.
 */
#include "modules/vehicle_ble_control_new/controllers/vehicle_ble_control_new_controller.h"

#include "utils/log_util.h"

namespace app {

void VehicleBleControlNewController::onClose()
{
    BleControlPageController::onClose();
    LogUtil::recordLog(QStringLiteral("close_ble_page"), {});
}

} // namespace app
