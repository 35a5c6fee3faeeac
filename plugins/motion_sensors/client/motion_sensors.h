#pragma once

#include "toolkit/event_channel.h"

#include <QObject>

#include <functional>

namespace plugins {

/// One accelerometer sample in m/s², gravity included.
struct AccelerometerEvent
{
    double x = 0;
    double y = 0;
    double z = 0;
};

/// The phone's motion sensors as a stream of samples.
class MotionSensors
{
public:
    /// Starts listening to the accelerometer. `onEvent` runs for every sample until the
    /// subscription is cancelled or destroyed, or `context` is gone.
    [[nodiscard]] static toolkit::EventSubscription
    accelerometerEvents(QObject *context, std::function<void(const AccelerometerEvent &)> onEvent);
    /// Feeds one sample into the stream as if the sensor had read it (desktop runs, tests).
    static void inject(const AccelerometerEvent &sample);
};

} // namespace plugins
