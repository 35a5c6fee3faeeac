#pragma once

#include "toolkit/plugin_registry.h"

#include <QString>

#include <chrono>

/// Native half of the links plugin: the stream of links opened by other apps. It takes the
/// cold-start link from the launch options and links handed to the application delegate, and
/// runs a local server through which a second start of the app hands its link over and ends.
class LinksPlugin
{
public:
    /// How long a second start waits for the running instance to accept its link.
    static constexpr auto kHandOverTimeout = std::chrono::milliseconds(1000);

    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);

    /// The local server's name for this user (or the override of the environment): a socket in
    /// the user's runtime folder (XDG_RUNTIME_DIR) when there is one, else in the temporary folder.
    [[nodiscard]] static QString serverName();
    /// Writes `link` to the running instance's server `name`. Returns false when no instance
    /// accepted it (none runs, or a stale socket is left behind).
    static bool handOver(const QString &name, const QString &link);
};
