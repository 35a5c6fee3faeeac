// The Bluetooth frame codec byte by byte: command frames, state frames, the round-trip delay
// and the reset between links.
#include "utils/control_util.h"

#include <gtest/gtest.h>

using app::ControlUtil;
using app::SafetyWorkState;

namespace {

using Frame = ControlUtil::Frame;

/// A state frame with the given bytes 0-6 and a valid checksum.
QList<quint8> stateFrame(quint8 mode, quint8 grant, quint8 safety, quint8 echoed, quint8 toEcho)
{
    // Bytes 3 and 4 stay 0, byte 5 names the command being echoed, and byte 6 is what the next
    // command must send back. The last 0 only holds the place of the checksum.
    QList<quint8> frame{mode, grant, safety, 0, 0, echoed, toEcho, 0};
    // The checksum is taken through a bare pointer, so the list must already have its full length.
    // It is the inverted low eight bits of the sum of the bytes before it: 0x01 + 0x1E + 0x10 =
    // 0x2F gives 0xD0 in the first worked example below.
    frame[7] = ControlUtil::checksum(frame.constData());
    return frame;
}

// The codec keeps its link state in static members, so whatever one test leaves there would be
// seen by the next. Clearing on both sides of a test makes the outcome independent of the order in
// which tests run.
class ControlUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControlUtil::clearData();
        // The clock reads the member at the time of the call, so a test moves time forward by
        // adding to nowUs.
        ControlUtil::setClockForTesting([this] { return nowUs; });
    }
    void TearDown() override
    {
        // The installed lambda holds a pointer to this fixture, so it has to be replaced before
        // the fixture is destroyed.
        ControlUtil::setClockForTesting({});
        ControlUtil::clearData();
    }
    // Counted in microseconds, while the codec reports delays in milliseconds.
    qint64 nowUs = 1'000'000'000;
};

TEST_F(ControlUtilTest, WorkedExamplesEncodeExactly)
{
    // Brake 30 is 0x1E in byte 2, and sequence 1 travels as 1 + 15 = 0x10 in byte 5.
    EXPECT_EQ(ControlUtil::encodeCmd(30, false, true, 1), (Frame{0x01, 0x00, 0x1E, 0x00, 0x00, 0x10, 0x00, 0xD0}));

    ControlUtil::_echoByte = 0x07;
    // Sequence 120 wraps to 20 and is sent as 20 + 15 = 0x23. Angle 50 is negated, and -50 in
    // eight bits is 0xCE. Byte 6 carries the echo byte set above.
    EXPECT_EQ(ControlUtil::encodeCmd(0, true, false, 120, 50, 9),
              (Frame{0x02, 0x09, 0x00, 0xCE, 0x00, 0x23, 0x07, 0xFC}));
    // Both pass the receiving side's checksum test, high bytes included.
    EXPECT_TRUE(ControlUtil::checkData({0x02, 0x09, 0x00, 0xCE, 0x00, 0x23, 0x07, 0xFC}));
}

TEST_F(ControlUtilTest, SignedValuesTravelAsTheirLowEightBits)
{
    // Byte 5 is the sequence modulo 100, made non-negative, plus 15, so it stays within 15 to 114:
    // -1 becomes 99 and is sent as 114. The angle changes its sign on the way (100 gives 0x9C,
    // which is -100), while the throttle keeps it (-9 gives 0xF7). INT_MIN is written as a
    // subtraction because 2147483648 does not fit an int.
    const struct
    {
        int seq, angle, throttle, brake;
        quint8 byte1, byte2, byte3, byte5;
    } cases[] = {
        {0, 0, 0, 0, 0x00, 0x00, 0x00, 15},
        {99, 0, 0, 0, 0x00, 0x00, 0x00, 114},
        {100, 0, 0, 0, 0x00, 0x00, 0x00, 15},
        {-1, 0, 0, 0, 0x00, 0x00, 0x00, 114},
        {-100, 0, 0, 0, 0x00, 0x00, 0x00, 15},
        {-2147483647 - 1, 0, 0, 0, 0x00, 0x00, 0x00, 67}, // INT_MIN mod 100 = 52
        {5, 100, 0, 0, 0x00, 0x00, 0x9C, 20},
        {5, -100, 0, 0, 0x00, 0x00, 0x64, 20},
        {5, 0, -9, 0, 0xF7, 0x00, 0x00, 20},
        {5, 0, -30, 30, 0xE2, 0x1E, 0x00, 20},
        {5, -2147483647 - 1, 21, 0, 0x15, 0x00, 0x00, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "seq " << c.seq << " angle " << c.angle << " throttle " << c.throttle);
        const Frame f = ControlUtil::encodeCmd(c.brake, false, false, c.seq, c.angle, c.throttle);
        EXPECT_EQ(f[1], c.byte1);
        EXPECT_EQ(f[2], c.byte2);
        EXPECT_EQ(f[3], c.byte3);
        EXPECT_EQ(f[4], 0);
        EXPECT_EQ(f[5], c.byte5);
        EXPECT_EQ(f[7], ControlUtil::checksum(f.data()));
        EXPECT_TRUE(ControlUtil::checkData(ControlUtil::toList(f)));
    }
}

TEST_F(ControlUtilTest, FlagsOfByteZero)
{
    // The second argument sets bit 1 and the third sets bit 0, independently of each other, so
    // both together give 0x03.
    EXPECT_EQ(ControlUtil::encodeCmd(0, false, false, 0)[0], 0x00);
    EXPECT_EQ(ControlUtil::encodeCmd(0, false, true, 0)[0], 0x01);
    EXPECT_EQ(ControlUtil::encodeCmd(0, true, false, 0)[0], 0x02);
    EXPECT_EQ(ControlUtil::encodeCmd(0, true, true, 0)[0], 0x03);
}

TEST_F(ControlUtilTest, StateFrameSetsGrantSafetyAndEchoByte)
{
    // The grant is the lowest bit alone: 0xFF grants and 0xFE does not. The safety state comes
    // from the high four bits, where 0 is disable, 1 is enable, and the tested values 2 and 15 are
    // unknown, so 0x1F and 0x10 mean the same.
    const struct
    {
        quint8 grantByte, safetyByte;
        bool granted;
        SafetyWorkState safety;
    } cases[] = {
        {0x01, 0x1F, true, SafetyWorkState::enable},   {0xFF, 0x20, true, SafetyWorkState::unknown},
        {0xFE, 0x0F, false, SafetyWorkState::disable}, {0x00, 0x10, false, SafetyWorkState::enable},
        {0x03, 0xF0, true, SafetyWorkState::unknown},
    };
    // Raised before each frame, so the rows carry 0x81 to 0x85 and a value left over from the row
    // before would fail.
    quint8 echo = 0x80;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.grantByte) << " " << int(c.safetyByte));
        ControlUtil::decodeState(stateFrame(5, c.grantByte, c.safetyByte, 0, ++echo));
        EXPECT_EQ(ControlUtil::controlGranted, c.granted);
        EXPECT_EQ(ControlUtil::_safetyWorkState, c.safety);
        EXPECT_EQ(ControlUtil::_echoByte, echo);
        EXPECT_EQ(ControlUtil::encodeCmd(0, false, false, 0)[6], echo);
    }
}

TEST_F(ControlUtilTest, DelayIsMeasuredFromTheEchoedCommandAndGrowsOnARepeatedEcho)
{
    const Frame sent = ControlUtil::encodeCmd(30, false, true, 7); // byte 5 = 22
    ASSERT_TRUE(ControlUtil::_cmdSendTsCache.contains("ts_22"));
    // Byte 99 would belong to sequence 84, which was not sent, so there is no send time to
    // subtract.
    ControlUtil::decodeState(stateFrame(0, 0, 0, 99, 1)); // echoes nothing sent: delay unknown
    EXPECT_EQ(ControlUtil::_currentDelayMs, -1);

    nowUs += 400'999; // whole milliseconds, truncated
    ControlUtil::decodeState(stateFrame(5, 1, 0, sent[5], 2));
    EXPECT_EQ(ControlUtil::_currentDelayMs, 400);

    // The send time is kept after a match, so the same echo is measured from the start again:
    // 400,999 + 250,000 microseconds truncates to 650 ms.
    nowUs += 250'000;
    ControlUtil::decodeState(stateFrame(5, 1, 0, sent[5], 3));
    EXPECT_EQ(ControlUtil::_currentDelayMs, 650);

    nowUs += 10'000;
    ControlUtil::decodeState(stateFrame(5, 1, 0, 99, 4)); // unknown echo keeps the last delay
    EXPECT_EQ(ControlUtil::_currentDelayMs, 650);

    // A newer command under the same key restarts the measurement.
    ControlUtil::encodeCmd(0, false, false, 107);
    // Sequence 107 also maps to 22 and overwrites the stored send time. Measured from the first
    // command, the delay would be 690 ms instead of 30.
    nowUs += 30'000;
    ControlUtil::decodeState(stateFrame(5, 1, 0, sent[5], 5));
    EXPECT_EQ(ControlUtil::_currentDelayMs, 30);
}

TEST_F(ControlUtilTest, ClearDataForgetsEverythingOfTheLastLink)
{
    const Frame before = ControlUtil::encodeCmd(0, false, true, 3);
    ControlUtil::decodeState(stateFrame(5, 1, 0x10, before[5], 0x07));
    ASSERT_TRUE(ControlUtil::controlGranted);
    // The clock has not moved since the command was encoded, so a matched echo measures 0, which
    // is distinct from -1 for unknown.
    ASSERT_EQ(ControlUtil::_currentDelayMs, 0);

    ControlUtil::clearData();
    EXPECT_FALSE(ControlUtil::controlGranted);
    EXPECT_FALSE(ControlUtil::_echoByte.has_value());
    EXPECT_EQ(ControlUtil::_safetyWorkState, SafetyWorkState::unknown);
    EXPECT_TRUE(ControlUtil::_cmdSendTsCache.isEmpty());
    EXPECT_EQ(ControlUtil::_currentDelayMs, -1);
    // With no echo byte received, byte 6 falls back to 0. Sequence 50 is stored under 65, so it
    // cannot answer for the 18 of the earlier command that is echoed below.
    EXPECT_EQ(ControlUtil::encodeCmd(0, false, true, 50)[6], 0);

    // An echo of a command sent before the clear measures nothing.
    nowUs += 5'000;
    ControlUtil::decodeState(stateFrame(5, 1, 0, before[5], 0x08));
    EXPECT_EQ(ControlUtil::_currentDelayMs, -1);
}

TEST_F(ControlUtilTest, CheckDataRefusesWrongLengthAndWrongChecksum)
{
    const QList<quint8> good = stateFrame(5, 1, 0x10, 20, 9);
    EXPECT_TRUE(ControlUtil::checkData(good));

    // Bytes 0-5 and their checksum in the last place: would sum right, but 7 bytes.
    QList<quint8> seven = good.first(6) << 0 << 0;
    // The list still has eight bytes here and byte 6 is still 0, so the sum covers bytes 0-5.
    // Shortening comes afterwards, which leaves the length as the one reason to refuse the frame.
    seven[6] = ControlUtil::checksum(seven.constData());
    seven.resize(7);
    EXPECT_FALSE(ControlUtil::checkData(seven));
    // The first eight bytes are a valid frame, so a check that ignored extra bytes would accept
    // this.
    EXPECT_FALSE(ControlUtil::checkData(QList<quint8>(good) << 0));
    EXPECT_FALSE(ControlUtil::checkData({}));
    QList<quint8> bad = good;
    bad[7] ^= 0x01;
    EXPECT_FALSE(ControlUtil::checkData(bad));

    // A frame of the wrong length changes nothing when decoded anyway.
    ControlUtil::decodeState(QList<quint8>{0, 1, 0x10, 0, 0, 20, 9});
    // Byte 1 of the short frame is 1 and would have granted control, which SetUp had cleared.
    EXPECT_FALSE(ControlUtil::controlGranted);
}

TEST_F(ControlUtilTest, SendTimeKeysStayWithinTheHundredSequenceBytes)
{
    // A step of 3 shares no factor with 100, so these 667 sequences, negative ones included, reach
    // all hundred remainders. Later commands overwrite older send times, which bounds the cache
    // however long a link lasts.
    for (int seq = -1000; seq < 1000; seq += 3)
        ControlUtil::encodeCmd(0, false, false, seq);
    EXPECT_EQ(ControlUtil::_cmdSendTsCache.size(), 100);
    for (int b = 15; b <= 114; ++b)
        EXPECT_TRUE(ControlUtil::_cmdSendTsCache.contains(QStringLiteral("ts_%1").arg(b))) << b;
}

} // namespace
