#pragma once

#include "toolkit/plugin_registry.h"

#include <optional>

/// Native half of the lock-screen plugin: "isLocked" answers whether the screen is locked. On a
/// desktop that is the screen saver's state (org.freedesktop.ScreenSaver.GetActive on the session
/// bus); without a session bus or screen saver the answer is false.
class LockScreenPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);

    /// A fixed answer instead of the screen saver's (tests); nullopt goes back to asking it.
    static void setLockedForTesting(std::optional<bool> locked);
    /// The answer "isLocked" gives now.
    [[nodiscard]] static bool isLocked();
};
