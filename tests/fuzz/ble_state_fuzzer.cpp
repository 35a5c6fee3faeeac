// Arbitrary bytes as a stream of Bluetooth values through the link's receiving end
// (onDataInner → checkData → decodeState → the panel's handler), with commands encoded in
// between. Failures: a crash or sanitizer report; the codec changing on anything but a new
// 8-byte frame with a valid checksum; a frame reaching the panel that should not; a delay below
// -1; more than 100 send times kept.
#include "utils/blue_tooth_util.h"
#include "utils/control_util.h"

#include <cstddef>
#include <cstdint>

using app::BlueToothUtil;
using app::ControlUtil;

namespace {

struct CodecState
{
    bool granted;
    std::optional<std::uint8_t> echo;
    app::SafetyWorkState safety;
    qint64 delay;
    bool operator==(const CodecState &) const = default;
};

CodecState snapshot()
{
    return {ControlUtil::controlGranted, ControlUtil::_echoByte, ControlUtil::_safetyWorkState,
            ControlUtil::_currentDelayMs};
}

bool validFrame(const QList<quint8> &v)
{
    return v.size() == 8 && ControlUtil::checksum(v.constData()) == v.at(7);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ControlUtil::clearData();
    BlueToothUtil::lastData.clear();
    QList<quint8> delivered;
    int deliveries = 0;
    BlueToothUtil::setOnData(nullptr, [&](const QList<quint8> &frame) {
        delivered = frame;
        ++deliveries;
    });

    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t head = data[i++];
        if (head & 0x80) {
            // A command in between: brake, flags and seq from the following bytes.
            const int seq = i + 1 < size ? static_cast<std::int8_t>(data[i]) * 37 + data[i + 1] : head;
            const ControlUtil::Frame cmd = ControlUtil::encodeCmd(head & 0x3F, head & 0x40, head & 0x01, seq,
                                                                  static_cast<std::int8_t>(head), -seq);
            if (ControlUtil::checksum(cmd.data()) != cmd[7] || cmd[5] < 15 || cmd[5] > 114)
                __builtin_trap();
            i += 2;
        } else {
            // A value of 0-11 bytes; an 8-byte value is made valid when the low bit says so.
            const std::size_t length = head % 12;
            QList<quint8> value;
            for (std::size_t k = 0; k < length && i < size; ++k)
                value.append(data[i++]);
            if ((head & 0x40) && value.size() == 8)
                value[7] = ControlUtil::checksum(value.constData());

            const CodecState before = snapshot();
            const QList<quint8> lastBefore = BlueToothUtil::lastData;
            const int deliveriesBefore = deliveries;
            BlueToothUtil::onDataInner(value);
            const bool fresh = value.size() == 8 && value != lastBefore;
            if (!(snapshot() == before) && !(fresh && validFrame(value)))
                __builtin_trap();
            const bool reached = deliveries != deliveriesBefore;
            if (reached != (fresh && validFrame(value)) || (reached && delivered != value))
                __builtin_trap();
            if (BlueToothUtil::lastData != (fresh ? value : lastBefore))
                __builtin_trap();
        }
        if (ControlUtil::_currentDelayMs < -1 || ControlUtil::_cmdSendTsCache.size() > 100)
            __builtin_trap();
    }
    return 0;
}
