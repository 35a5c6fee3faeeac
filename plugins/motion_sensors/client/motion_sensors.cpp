/*
 * Turns the sensor event channel into typed samples and sends made-up samples the other way, over
 * the method channel. An injected sample takes the full trip through the native half and comes
 * back through the same callback as a real one.
 */
#include "motion_sensors/client/motion_sensors.h"

#include "motion_sensors/motion_sensors_channel.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

toolkit::EventSubscription MotionSensors::accelerometerEvents(QObject *context,
                                                              std::function<void(const AccelerometerEvent &)> onEvent)
{
    return toolkit::EventChannel(QString::fromLatin1(motion_sensors::kAccelerometerEvents),
                                 toolkit::Binding::ensureInitialized().messenger())
        .listen({}, context, [onEvent = std::move(onEvent)](const QVariant &event) {
            // An axis missing from the map reads as 0.
            const QVariantMap map = event.toMap();
            // Calling an empty std::function would throw, so events are dropped when no callback
            // was given.
            if (onEvent)
                onEvent({map.value(QStringLiteral("x")).toDouble(), map.value(QStringLiteral("y")).toDouble(),
                         map.value(QStringLiteral("z")).toDouble()});
        });
}

// No reply is asked for, so the caller does not learn whether the sample arrived.
void MotionSensors::inject(const AccelerometerEvent &sample)
{
    toolkit::MethodChannel(QString::fromLatin1(motion_sensors::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QStringLiteral("inject"), QVariantMap{{QStringLiteral("x"), sample.x},
                                                            {QStringLiteral("y"), sample.y},
                                                            {QStringLiteral("z"), sample.z}});
}

} // namespace plugins
