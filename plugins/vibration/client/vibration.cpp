/*
 * Sends each request through a MethodChannel built for that one call on the binding's messenger,
 * so no state is kept here between calls.
 */
#include "vibration/client/vibration.h"

#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "vibration/vibration_channel.h"

namespace plugins {

namespace {

toolkit::MethodChannel channel()
{
    return toolkit::MethodChannel(QString::fromLatin1(vibration::kChannel),
                                  toolkit::Binding::ensureInitialized().messenger());
}

} // namespace

void Vibration::hasVibrator(QObject *context, std::function<void(bool present)> answer)
{
    channel().invokeMethod(QString::fromLatin1(vibration::kHasVibrator), {}, context,
                           [answer = std::move(answer)](const toolkit::MethodResult &result) {
                               // A failed call counts as false whatever value it carries, so the
                               // caller cannot tell an error from a missing vibrator.
                               answer(result.isSuccess() && result.value.toBool());
                           });
}

void Vibration::heavyImpact()
{
    channel().invokeMethod(QString::fromLatin1(vibration::kHeavyImpact));
}

} // namespace plugins
