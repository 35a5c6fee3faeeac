/*
 * Asks the platform for the connection kind over the method channel and hands the answer to the
 * caller's callback as an enum value.
 */
#include "connectivity/client/connectivity.h"

#include "connectivity/connectivity_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

ConnectivityKind Connectivity::kindFromText(const QString &text)
{
    if (text == QLatin1String("wifi"))
        return ConnectivityKind::wifi;
    if (text == QLatin1String("ethernet"))
        return ConnectivityKind::ethernet;
    if (text == QLatin1String("mobile"))
        return ConnectivityKind::mobile;
    if (text == QLatin1String("bluetooth"))
        return ConnectivityKind::bluetooth;
    if (text == QLatin1String("other"))
        return ConnectivityKind::other;
    if (text == QLatin1String("none"))
        return ConnectivityKind::none;
    // The text "unknown" has no branch of its own and ends here, as does an empty string.
    return ConnectivityKind::unknown;
}

void Connectivity::check(QObject *context, std::function<void(ConnectivityKind kind)> done)
{
    toolkit::MethodChannel(QString::fromLatin1(connectivity::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QStringLiteral("check"), {}, context,
                      [done = std::move(done)](const toolkit::MethodResult &result) {
                          // Calling an empty std::function would throw, so a missing callback is
                          // simply skipped.
                          if (!done)
                              return;
                          // A failed call becomes unknown and not none, so isConnected() still
                          // lets requests go out.
                          done(result.isSuccess() ? kindFromText(result.value.toString()) : ConnectivityKind::unknown);
                      });
}

} // namespace plugins
