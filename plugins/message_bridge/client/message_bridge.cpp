/*
 * Packs the uid and token into a map and sends it over a method channel built for the call; with
 * no reply callback passed, the caller learns nothing of the outcome.
 */
#include "message_bridge/client/message_bridge.h"

#include "message_bridge/message_bridge_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

void MessageBridge::setLoginInfo(const QString &uid, const QString &token)
{
    toolkit::MethodChannel(QString::fromLatin1(message_bridge::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QStringLiteral("setLoginInfo"),
                      QVariantMap{{QStringLiteral("uid"), uid}, {QStringLiteral("token"), token}});
}

} // namespace plugins
