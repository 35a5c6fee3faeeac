/*
 * Restricts the Bluetooth control page to the landscape-right orientation once it is ready.
 */
#include "modules/vehicle_ble_control/controllers/vehicle_ble_control_controller.h"

#include "drive/drive_page_switches.h"
#include "toolkit/binding.h"

namespace app {

void VehicleBleControlController::onReady()
{
    allowOrientations(toolkit::LandscapeRight);
}

} // namespace app
