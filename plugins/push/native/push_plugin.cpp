#include "push/native/push_plugin.h"

#include "common/native_plugin.h"
#include "push/push_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QLoggingCategory>

#include <memory>
#include <optional>

Q_LOGGING_CATEGORY(PushNativeLog, "plugins.push")

namespace {

/// State of the stand-in push service: its registration id, the recorded calls and the app's
/// listener on the event channel.
class PushStandIn : public toolkit::StreamHandler
{
public:
    std::optional<toolkit::MethodResult> onListen(const QVariant &, const toolkit::EventSink &sink) override
    {
        m_sink = sink;
        return std::nullopt;
    }

    void onCancel(const QVariant &) override { m_sink.reset(); }

    void handle(const toolkit::MethodCall &call, const toolkit::MethodResultSender &result)
    {
        const QVariantMap arguments = call.arguments.toMap();
        if (call.method == QLatin1String("setup")) {
            m_registrationId = arguments.value(QStringLiteral("registrationId")).toString();
            // The app key is a deployment value: record only that one was given.
            QVariantMap recorded = arguments;
            recorded.remove(QStringLiteral("registrationId"));
            recorded.insert(QStringLiteral("appKey"), !arguments.value(QStringLiteral("appKey")).toString().isEmpty());
            m_calls.record(call.method, recorded);
            result.success();
        } else if (call.method == QLatin1String("applyPushAuthority")
                   || call.method == QLatin1String("setBadge")) {
            m_calls.record(call.method, arguments);
            result.success();
        } else if (call.method == QLatin1String("getRegistrationID")) {
            result.success(m_registrationId);
        } else if (call.method == QLatin1String("inject")) {
            result.success(deliver(arguments.value(QStringLiteral("event")).toString(),
                                   arguments.value(QStringLiteral("message")).toMap()));
        } else if (call.method == QLatin1String("recordedCalls")) {
            result.success(m_calls.calls());
        } else {
            result.notImplemented();
        }
    }

private:
    bool deliver(const QString &event, const QVariantMap &message)
    {
        const bool known = event == QLatin1String(plugins::push::kEventReceiveNotification)
                           || event == QLatin1String(plugins::push::kEventOpenNotification)
                           || event == QLatin1String(plugins::push::kEventReceiveMessage);
        if (!known || !m_sink || !m_sink->isActive()) {
            qCDebug(PushNativeLog) << "push event" << event << "not delivered";
            return false;
        }
        m_sink->success(QVariantMap{{QStringLiteral("event"), event}, {QStringLiteral("message"), message}});
        return true;
    }

    QString m_registrationId;
    plugins::CallRecorder m_calls;
    std::optional<toolkit::EventSink> m_sink;
};

} // namespace

void PushPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    auto standIn = std::make_shared<PushStandIn>();
    std::weak_ptr<PushStandIn> weak = standIn;
    plugins::setNativeHandler(registrar, QString::fromLatin1(plugins::push::kChannel),
                              [weak](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                  if (const auto service = weak.lock())
                                      service->handle(call, result);
                                  else
                                      result.notImplemented();
                              });
    toolkit::EventChannel(QString::fromLatin1(plugins::push::kEventChannel), registrar->messenger())
        .setStreamHandler(standIn);
    registrar->keep(standIn);
}
