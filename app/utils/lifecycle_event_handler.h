#pragma once

#include "toolkit/lifecycle.h"

namespace app {

/// Uploads the pending log records whenever the app goes to the background.
class LifecycleEventHandler : public toolkit::LifecycleObserver
{
public:
    /// Adds one handler, kept for the life of the process, to the app-lifecycle observers.
    static void addToLifecycle();

    void didChangeAppLifecycleState(toolkit::AppLifecycleState state) override;
};

} // namespace app
