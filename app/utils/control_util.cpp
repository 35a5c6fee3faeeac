/*
 * Builds the vehicle's command frames and reads its state frames, with one set of static state
 * tying the two directions together. Encoding stores a send time under the frame's sequence byte;
 * decoding a state frame that carries the same byte turns that time into a delay. Decoding also
 * keeps the byte that the next command sends back. Decoding checks only the length, so checkData
 * has to pass first.
 */
#include "utils/control_util.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(ControlUtilLog, "app.ble.codec")

namespace app {

namespace {

ControlUtil::Clock &clock()
{
    static ControlUtil::Clock c;
    return c;
}

qint64 nowMicros()
{
    if (clock())
        return clock()();
    // The timer starts on the first call, so only differences between two readings mean anything.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.nsecsElapsed() / 1000;
}

QString tsKey(std::uint8_t sequenceByte)
{
    return QStringLiteral("ts_") + QString::number(sequenceByte);
}

} // namespace

ControlUtil::Frame ControlUtil::encodeCmd(int brake, bool enableSafety, bool requestControl, int seq,
                                          int directionAngle, int throttle)
{
    Frame frame{};
    frame[0] = static_cast<std::uint8_t>((requestControl ? 0x01 : 0) | (enableSafety ? 0x02 : 0));
    frame[1] = static_cast<std::uint8_t>(static_cast<qint64>(throttle) & 0xFF);
    frame[2] = static_cast<std::uint8_t>(static_cast<qint64>(brake) & 0xFF);
    frame[3] = static_cast<std::uint8_t>(-static_cast<qint64>(directionAngle) & 0xFF);
    // Maps any sequence number, negative ones included, to 15..114: 100 gives 15, and -1 gives 99
    // + 15 = 114. A reused byte overwrites the older send time.
    frame[5] = static_cast<std::uint8_t>((seq % 100 + 100) % 100 + 15);
    _cmdSendTsCache.insert(tsKey(frame[5]), nowMicros());
    frame[6] = _echoByte.value_or(0);
    frame[7] = checksum(frame.data());
    return frame;
}

std::uint8_t ControlUtil::checksum(const std::uint8_t *bytes)
{
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += bytes[i];
    return static_cast<std::uint8_t>((sum & 0xFF) ^ 0xFF);
}

bool ControlUtil::checkData(const QList<quint8> &frame)
{
    if (frame.size() == 8 && checksum(frame.constData()) == frame.at(7))
        return true;
    qCDebug(ControlUtilLog) << "state frame refused:" << frame;
    return false;
}

void ControlUtil::decodeState(const QList<quint8> &frame)
{
    if (frame.size() != 8)
        return;
    controlGranted = (frame.at(1) & 0x01) != 0;
    switch (frame.at(2) >> 4) {
    case 0:
        _safetyWorkState = SafetyWorkState::disable;
        break;
    case 1:
        _safetyWorkState = SafetyWorkState::enable;
        break;
    default:
        _safetyWorkState = SafetyWorkState::unknown;
        break;
    }
    // An unknown sequence byte leaves the previous delay standing; 45300 microseconds since
    // sending gives 45 ms.
    const auto sent = _cmdSendTsCache.constFind(tsKey(frame.at(5)));
    if (sent != _cmdSendTsCache.cend())
        _currentDelayMs = (nowMicros() - *sent) / 1000;
    _echoByte = frame.at(6);
}

void ControlUtil::clearData()
{
    _echoByte.reset();
    controlGranted = false;
    _safetyWorkState = SafetyWorkState::unknown;
    _cmdSendTsCache.clear();
    _currentDelayMs = -1;
}

QList<quint8> ControlUtil::toList(const Frame &frame)
{
    return QList<quint8>(frame.begin(), frame.end());
}

void ControlUtil::setClockForTesting(Clock c)
{
    clock() = std::move(c);
}

} // namespace app
