/*
 * Answers whether the screen is locked, from a process-wide override when one is set and otherwise
 * by a blocking query on the session bus. The channel handler goes through the same isLocked() as
 * native callers, so an override also decides what the client receives.
 */
#include "lock_screen/native/lock_screen_plugin.h"

#include "common/native_plugin.h"
#include "lock_screen/lock_screen_channel.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

std::optional<bool> &lockedOverride()
{
    static std::optional<bool> locked;
    return locked;
}

bool screenSaverActive()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    // A call to a name without an owner can make the bus try to start a service for it; checking
    // first avoids that.
    if (!bus.interface()->isServiceRegistered(service))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/ScreenSaver"), service,
                                                       QStringLiteral("GetActive"));
    // Blocks the calling thread for up to 500 ms; an error or timeout makes the reply invalid,
    // which counts as not locked.
    const QDBusReply<bool> reply = bus.call(call, QDBus::Block, 500);
    return reply.isValid() && reply.value();
}

} // namespace

void LockScreenPlugin::setLockedForTesting(std::optional<bool> locked)
{
    lockedOverride() = locked;
}

bool LockScreenPlugin::isLocked()
{
    // Tests the optional, not the bool inside it, so an override of false also ends here.
    if (lockedOverride())
        return *lockedOverride();
    return screenSaverActive();
}

void LockScreenPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    plugins::setNativeHandler(registrar, QString::fromLatin1(plugins::lock_screen::kChannel),
                              [](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                  if (call.method != QLatin1String("isLocked")) {
                                      result.notImplemented();
                                      return;
                                  }
                                  result.success(isLocked());
                              });
}
