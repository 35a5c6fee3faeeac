#include "status_bar/native/status_bar_plugin.h"

#include "status_bar/status_bar_channel.h"
#include "common/native_plugin.h"

#include <memory>

void StatusBarPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // There are no system bars to colour on this machine: every style call is recorded and
    // acknowledged; "recordedCalls" answers with what was recorded, oldest first.
    auto recorder = std::make_shared<plugins::CallRecorder>();
    if (!plugins::setNativeHandler(
            registrar, QString::fromLatin1(plugins::status_bar::kChannel),
            [recorder](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                if (call.method == QLatin1String(plugins::status_bar::kRecordedCalls)) {
                    result.success(recorder->calls());
                    return;
                }
                recorder->record(call.method, call.arguments);
                result.success();
            }))
        return;
    registrar->keep(recorder);
}
