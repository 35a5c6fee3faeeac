/*
 * Asks the native half over a method channel and passes the reply's value to the caller's
 * callback.
 */
#include "lock_screen/client/lock_screen.h"

#include "lock_screen/lock_screen_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

void LockScreen::isLocked(QObject *context, std::function<void(bool)> done)
{
    // An empty QVariant converts to false, so a reply without a value reads as not locked.
    toolkit::MethodChannel(QString::fromLatin1(lock_screen::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QStringLiteral("isLocked"), {}, context,
                      [done](const toolkit::MethodResult &result) { done(result.value.toBool()); });
}

} // namespace plugins
