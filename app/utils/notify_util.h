#pragma once

#include <QString>

namespace app {

/// The sound player opened at start: one audio output for the process, started on a stream of
/// 16 kHz mono 16-bit PCM that nothing feeds, so it stays open and silent. The player and the
/// audio libraries (QtMultimedia) live in a module of their own
/// (bin/plugins/libnotify_player_module.so, utils/notify_player.h), loaded at the first init:
/// loading the App library does not load them.
class NotifyUtil
{
public:
    /// Loads the player's module (at the first call), opens the player (created on first use)
    /// and starts it on its stream. Without an audio output device, or when the device refuses the
    /// format, it logs that and leaves the player closed; a module that cannot be loaded is logged
    /// once and leaves the player closed too. Start-up goes on either way.
    static void init();
    /// The same as on a machine without an audio output device (tests).
    static void initWithoutDeviceForTesting();

    /// Whether the player is open and started on its stream.
    [[nodiscard]] static bool isPlayerOpen();

    /// Closes and drops the player (tests).
    static void resetForTesting();
    /// Closes the player and loads the module from `path` at the next init, rather than from
    /// beside the executable; an empty path: from beside the executable again (tests).
    static void setModulePathForTesting(const QString &path);
};

} // namespace app
