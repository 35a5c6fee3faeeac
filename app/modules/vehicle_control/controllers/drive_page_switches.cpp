/*
 * Reads and writes the stored key-steering choice through the registered UserService; without that
 * service, reading gives false and storing does nothing.
 */
#include "modules/vehicle_control/controllers/drive_page_switches.h"

#include "pagekit/container.h"
#include "services/user_service.h"

namespace app {

bool storedKeyControl()
{
    if (const auto users = pagekit::Container::instance().find<UserService>())
        return users->useKeyControl();
    return false;
}

void storeKeyControl(bool on)
{
    if (const auto users = pagekit::Container::instance().find<UserService>())
        users->setUseKeyControl(on);
}

} // namespace app
