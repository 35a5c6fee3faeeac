/*
 * Keeps the login identity in memory and answers two calls on the bridge channel: one replaces the
 * identity, the other tells whether a token is held. The handler and the registrar share ownership
 * of it.
 */
#include "message_bridge/native/message_bridge_plugin.h"

#include "common/native_plugin.h"
#include "message_bridge/message_bridge_channel.h"

#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(MessageBridgeLog, "plugin.message_bridge")

namespace {
/// The login identity handed over by the app; kept in memory only.
struct Identity
{
    QString uid;
    QString token;
};
} // namespace

void MessageBridgePlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    auto identity = std::make_shared<Identity>();
    if (!plugins::setNativeHandler(
            registrar, QString::fromLatin1(plugins::message_bridge::kChannel),
            [identity](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                if (call.method == QLatin1String("setLoginInfo")) {
                    // A missing key reads as an empty string, so a call without a token clears the
                    // one held, and hasLoginInfo then answers false.
                    const QVariantMap args = call.arguments.toMap();
                    identity->uid = args.value(QStringLiteral("uid")).toString();
                    identity->token = args.value(QStringLiteral("token")).toString();
                    // The token never reaches a log line.
                    qCDebug(MessageBridgeLog) << "login identity set for uid" << identity->uid;
                    result.success();
                } else if (call.method == QLatin1String("hasLoginInfo")) {
                    result.success(!identity->token.isEmpty());
                } else {
                    result.notImplemented();
                }
            }))
        return;
    // Reached only once the handler is set; otherwise the function has already returned.
    registrar->keep(identity);
}
