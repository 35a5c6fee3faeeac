#pragma once

// What the App library and the sound player's module share. The module (notify_player_module,
// built from notify_player.cpp into bin/plugins beside the host's plugin modules) holds the
// process's one player and everything of QtMultimedia, so App does not link QtMultimedia and
// loading App at start does not load the audio libraries. NotifyUtil loads the module at its
// first init, after the first frame, and calls it through the table its entry returns.

namespace app::notify_player {

/// The stream the player is started on: 16 kHz mono 16-bit PCM.
inline constexpr int kSampleRate = 16000;
inline constexpr int kChannelCount = 1;

/// The output the player opens on.
enum class Output : int {
    /// The machine's default audio output (none: the player stays closed).
    Default,
    /// No output device, as on a machine without one.
    None,
};

/// The module's functions.
struct Api
{
    /// Opens the player (created on first use) on `output` and starts it on its stream; an open
    /// player stays as it is. Without a device, or when the device refuses the format, it logs
    /// that and leaves the player closed.
    void (*open)(Output output);
    /// Whether the player is open and started on its stream.
    bool (*isOpen)();
    /// Closes and drops the player.
    void (*close)();
};

using Entry = const Api *(*)();

} // namespace app::notify_player

/// The symbol the module exports: `extern "C" const app::notify_player::Api *bootvane_notify_player()`.
#define BOOTVANE_NOTIFY_PLAYER_ENTRY bootvane_notify_player
