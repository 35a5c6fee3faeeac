#pragma once

#include "toolkit/method_channel.h"
#include "toolkit/plugin_registry.h"

#include <QString>
#include <QVariantList>

namespace plugins {

/// Sets a method-call handler on the platform side of `channel` for a plugin. Returns false when
/// the registry refused the registrar (a key registered twice), so nothing is set.
bool setNativeHandler(toolkit::PluginRegistrar *registrar, const QString &channel,
                      toolkit::MethodChannel::CallHandler handler);

/// For plugins whose native half has nothing to answer on this machine yet: every call gets
/// "not implemented".
void registerNotImplemented(toolkit::PluginRegistrar *registrar, const QString &channel);

/// Calls recorded by stand-in plugins (vibration, wake lock, ...), newest last, capped.
class CallRecorder
{
public:
    void record(const QString &method, const QVariant &arguments);
    [[nodiscard]] QVariantList calls() const { return m_calls; }

private:
    static constexpr int kMaxRecorded = 200;
    QVariantList m_calls;
};

} // namespace plugins
