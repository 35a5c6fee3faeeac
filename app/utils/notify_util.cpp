#include "utils/notify_util.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QLoggingCategory>
#include <QMediaDevices>

#include <memory>

Q_LOGGING_CATEGORY(NotifyLog, "app.notify")

namespace app {

namespace {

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

} // namespace

QAudioFormat NotifyUtil::streamFormat()
{
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(kChannelCount);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

void NotifyUtil::init()
{
    if (player().sink)
        return;
    // The phone's audio session (play and record, speaker output, mixing with other apps) has no
    // counterpart here: the default output of the desktop's sound server already mixes.
    initWith(QMediaDevices::defaultAudioOutput());
}

void NotifyUtil::initWith(const QAudioDevice &device)
{
    Player &current = player();
    if (current.sink)
        return;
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

bool NotifyUtil::isPlayerOpen()
{
    return player().sink && player().stream;
}

void NotifyUtil::resetForTesting()
{
    Player &current = player();
    if (current.sink)
        current.sink->stop();
    current.stream = nullptr;
    current.sink.reset();
}

} // namespace app
