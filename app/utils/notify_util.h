#pragma once

#include <QAudioFormat>

class QAudioDevice;

namespace app {

/// The sound player opened at start: one audio output for the process, started on a stream of
/// 16 kHz mono 16-bit PCM that nothing feeds, so it stays open and silent.
class NotifyUtil
{
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kChannelCount = 1;

    /// The stream's format.
    [[nodiscard]] static QAudioFormat streamFormat();

    /// Opens the player (created on first use) and starts it on its stream. Without an audio
    /// output device, or when the device refuses the format, it logs that and leaves the player
    /// closed; start-up goes on either way.
    static void init();
    /// The same on a given output device (a null device: there is none).
    static void initWith(const QAudioDevice &device);

    /// Whether the player is open and started on its stream.
    [[nodiscard]] static bool isPlayerOpen();

    /// Closes and drops the player (tests).
    static void resetForTesting();
};

} // namespace app
