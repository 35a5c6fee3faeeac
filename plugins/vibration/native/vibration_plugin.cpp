#include "vibration/native/vibration_plugin.h"

#include "vibration/vibration_channel.h"
#include "common/native_plugin.h"

#include <memory>

namespace {

/// The stand-in's state: what it answers and what it was asked to do.
struct VibrationStandIn
{
    plugins::CallRecorder recorder;
    // A desktop has no vibrator; tests and the simulator may say otherwise.
    bool hasVibrator = false;
};

} // namespace

void VibrationPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    namespace ch = plugins::vibration;
    // Nothing to drive on this machine: every call is recorded and acknowledged.
    auto standIn = std::make_shared<VibrationStandIn>();
    if (!plugins::setNativeHandler(
            registrar, QString::fromLatin1(ch::kChannel),
            [standIn](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                if (call.method == QLatin1String(ch::kRecordedCalls)) {
                    result.success(standIn->recorder.calls());
                    return;
                }
                if (call.method == QLatin1String(ch::kSetHasVibrator)) {
                    standIn->hasVibrator = call.arguments.toMap().value(QStringLiteral("present")).toBool();
                    result.success();
                    return;
                }
                standIn->recorder.record(call.method, call.arguments);
                result.success(call.method == QLatin1String(ch::kHasVibrator) ? QVariant(standIn->hasVibrator)
                                                                              : QVariant());
            }))
        return;
    registrar->keep(standIn);
}
