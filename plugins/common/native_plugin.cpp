/*
 * Helpers for the native plugin halves: they put a handler on a channel, answer calls with "not
 * implemented" or keep a bounded list of calls.
 */
#include "common/native_plugin.h"

#include "toolkit/binary_messenger.h"

namespace plugins {

bool setNativeHandler(toolkit::PluginRegistrar *registrar, const QString &channel,
                      toolkit::MethodChannel::CallHandler handler)
{
    if (!registrar)
        return false;
    toolkit::MethodChannel(channel, registrar->messenger()).setMethodCallHandler(std::move(handler));
    return true;
}

void registerNotImplemented(toolkit::PluginRegistrar *registrar, const QString &channel)
{
    setNativeHandler(registrar, channel, [](const toolkit::MethodCall &, const toolkit::MethodResultSender &result) {
        result.notImplemented();
    });
}

void CallRecorder::record(const QString &method, const QVariant &arguments)
{
    m_calls.append(QVariantMap{{QStringLiteral("method"), method}, {QStringLiteral("arguments"), arguments}});
    // Each call adds one entry, so removing one is enough: the 201st pushes out the first and
    // leaves 200.
    if (m_calls.size() > kMaxRecorded)
        m_calls.removeFirst();
}

} // namespace plugins
