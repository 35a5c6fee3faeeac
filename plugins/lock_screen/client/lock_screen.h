#pragma once

#include <QObject>

#include <functional>

namespace plugins {

/// Whether the phone's screen is locked.
struct LockScreen
{
    /// Asks the platform; `done` runs later with the answer (false when it could not answer),
    /// unless `context` is gone by then.
    static void isLocked(QObject *context, std::function<void(bool locked)> done);
};

} // namespace plugins
