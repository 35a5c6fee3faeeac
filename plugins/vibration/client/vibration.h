#pragma once

#include <QObject>

#include <functional>

namespace plugins {

/// The device's vibrator and haptic taps.
class Vibration
{
public:
    /// Asks whether the device can vibrate. `answer` runs later with the result, and with false
    /// when the question fails or nothing answers the channel; not at all once `context` is gone.
    static void hasVibrator(QObject *context, std::function<void(bool present)> answer);
    /// One strong haptic tap; nothing comes back.
    static void heavyImpact();
};

} // namespace plugins
