/*
 * Registers a desktop handler for the wake lock channel that locks nothing: one shared
 * CallRecorder collects the calls and hands them back on request.
 */
#include "wake_lock/native/wake_lock_plugin.h"

#include "wake_lock/wake_lock_channel.h"
#include "common/native_plugin.h"

#include <memory>

void WakeLockPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Nothing to drive on this machine: every call is recorded and acknowledged.
    auto recorder = std::make_shared<plugins::CallRecorder>();
    if (!plugins::setNativeHandler(
            registrar, QString::fromLatin1(plugins::wake_lock::kChannel),
            [recorder](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                // Answered before record() runs, so reading the list does not add an entry to it.
                if (call.method == QLatin1String("recordedCalls")) {
                    result.success(recorder->calls());
                    return;
                }
                recorder->record(call.method, call.arguments);
                // "enabled" is false even after a call that asked for the lock.
                result.success(call.method == QLatin1String("enabled") ? QVariant(false) : QVariant());
            }))
        return;
    registrar->keep(recorder);
}
