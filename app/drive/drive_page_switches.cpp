/*
 * Links the control pages' switches to the toolkit and the user service, which is looked up at
 * each call rather than kept.
 */
#include "drive/drive_page_switches.h"

#include "pagekit/container.h"
#include "services/user_service.h"
#include "toolkit/binding.h"

namespace app {

void allowOrientations(int mask)
{
    toolkit::Binding::ensureInitialized().setPreferredOrientations(mask);
}

bool storedKeyControl()
{
    if (const auto users = pagekit::Container::instance().find<UserService>())
        return users->useKeyControl();
    return false;
}

void storeKeyControl(bool on)
{
    // Without a user service the choice is not kept.
    if (const auto users = pagekit::Container::instance().find<UserService>())
        users->setUseKeyControl(on);
}

} // namespace app
