// The sound player's QtMultimedia half, a module of its own (notify_player_module): NotifyUtil
// (notify_util.cpp) loads it at its first init, after the first frame, and calls it through the
// table below (notify_player.h).
#include "notify_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMediaDevices>

#include <memory>

namespace app::notify_player {

namespace {

// The App library's category for the sound player, by its name: one set of rules covers both.
Q_LOGGING_CATEGORY(NotifyLog, "app.notify")

/// The process's one player and the stream it plays from.
struct Player
{
    std::unique_ptr<QAudioSink> sink;
    QIODevice *stream = nullptr; // owned by the sink
};

Player &player()
{
    // Kept until the process ends, and deliberately never destroyed: the audio backend may be
    // gone by the time static objects are torn down.
    static Player *instance = new Player;
    return *instance;
}

QAudioFormat streamFormat()
{
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(kChannelCount);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

void openPlayer(Output output)
{
    Player &current = player();
    if (current.sink)
        return;
    // The phone's audio session (play and record, speaker output, mixing with other apps) has no
    // counterpart here: the default output of the desktop's sound server already mixes.
    const QAudioDevice device = output == Output::Default ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
    if (device.isNull()) {
        qCInfo(NotifyLog) << "no audio output device: the sound player stays closed";
        return;
    }
    const QAudioFormat format = streamFormat();
    if (!device.isFormatSupported(format)) {
        qCInfo(NotifyLog) << "the audio output" << device.description()
                          << "does not take 16 kHz mono 16-bit PCM: the sound player stays closed";
        return;
    }
    current.sink = std::make_unique<QAudioSink>(device, format);
    current.stream = current.sink->start();
    if (!current.stream || current.sink->error() == QAudio::OpenError) {
        qCInfo(NotifyLog) << "the audio output" << device.description() << "could not be opened";
        current.sink.reset();
        current.stream = nullptr;
        return;
    }
    qCDebug(NotifyLog) << "sound player open on" << device.description();
}

bool isPlayerOpen()
{
    return player().sink && player().stream;
}

void closePlayer()
{
    Player &current = player();
    if (current.sink)
        current.sink->stop();
    current.stream = nullptr;
    current.sink.reset();
}

constexpr Api kApi{openPlayer, isPlayerOpen, closePlayer};

} // namespace

} // namespace app::notify_player

extern "C" Q_DECL_EXPORT const app::notify_player::Api *BOOTVANE_NOTIFY_PLAYER_ENTRY()
{
    return &app::notify_player::kApi;
}
