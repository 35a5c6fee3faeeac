#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace app {

/// The vehicle's safety work state, as its state frames report it.
enum class SafetyWorkState { enable, disable, unknown };

/// Codec of the Bluetooth remote-control protocol: 8-byte command frames to the vehicle, 8-byte
/// state frames from it, both closed by a one's-complement checksum. Static only: one state per
/// process (grant flag, byte to echo, send times of recent commands, measured round-trip delay).
/// All bytes are unsigned; signed values travel as their low 8 bits.
class ControlUtil
{
public:
    using Frame = std::array<std::uint8_t, 8>;
    /// Monotonic time in microseconds.
    using Clock = std::function<qint64()>;

    ControlUtil() = delete;

    /// Bit 0 of byte 1 of the last decoded state frame.
    static inline bool controlGranted = false;
    /// Byte 6 of the last decoded state frame, copied into byte 6 of every command.
    static inline std::optional<std::uint8_t> _echoByte;
    static inline SafetyWorkState _safetyWorkState = SafetyWorkState::unknown;
    /// Send time (monotonic, microseconds) of recent commands by "ts_" + their sequence byte; at
    /// most 100 keys, since the sequence byte takes 100 values.
    static inline QHash<QString, qint64> _cmdSendTsCache;
    /// Round-trip delay of the last state frame whose echo was known; -1 while unknown.
    static inline qint64 _currentDelayMs = -1;

    /// Builds a command frame and records its send time. `directionAngle` is positive to the
    /// right and is sent negated.
    static Frame encodeCmd(int brake, bool enableSafety, bool requestControl, int seq, int directionAngle = 0,
                           int throttle = 0);
    /// The low 8 bits of the sum of bytes 0-6, inverted.
    [[nodiscard]] static std::uint8_t checksum(const std::uint8_t *bytes);
    /// True for an 8-byte frame whose byte 7 is the checksum of bytes 0-6.
    [[nodiscard]] static bool checkData(const QList<quint8> &frame);
    /// Reads a (checked) state frame into the codec's state; anything but 8 bytes is ignored.
    static void decodeState(const QList<quint8> &frame);
    /// Back to the initial state: no echo byte, not granted, safety unknown, no send times, delay -1.
    static void clearData();

    [[nodiscard]] static QList<quint8> toList(const Frame &frame);
    /// Replaces the clock (empty: the process's monotonic clock).
    static void setClockForTesting(Clock clock);
};

} // namespace app
