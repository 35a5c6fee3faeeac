#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace plugins {

/// What the app reads of the device.
struct DeviceInfo
{
    QString model; ///< the device's machine identifier

    /// Asks the platform; `done` runs later (empty fields when it could not answer), unless
    /// `context` is gone by then.
    static void fromPlatform(QObject *context, std::function<void(const DeviceInfo &)> done);
};

} // namespace plugins
