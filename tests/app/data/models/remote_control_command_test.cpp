// The remote-control command on the wire: golden bytes written out here, each also read back by
// protoc --decode of the same schema, an encoder and decoder that share no code with ours.
#include "data/models/remote_control_command.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <limits>

namespace {

using app::RemoteControlCommand;

/// The text protoc prints for the bytes, or an empty string with a test failure.
QString protocDecode(const QByteArray &bytes)
{
    QProcess protoc;
    // protoc is looked up on the PATH, and the schema directory is built from an environment
    // variable. If that is unset, the search path becomes /app/data/models.
    protoc.start(QStringLiteral("protoc"),
                 {QStringLiteral("--decode=apollo.remote_control.proto.RemoteControlCommand"), QStringLiteral("-I"),
                  qEnvironmentVariable("BOOTVANE_SOURCE_DIR") + QStringLiteral("/app/data/models"),
                  QStringLiteral("remote_control_cmd.proto")});
    // A function that returns a value can't use the ASSERT macros, so the failure is recorded and
    // the function returns early. The empty result then fails the caller's comparison too, since
    // no expected text is empty.
    if (!protoc.waitForStarted(5000)) {
        ADD_FAILURE() << "protoc did not start";
        return {};
    }
    protoc.write(bytes);
    // protoc reads its input up to the end of the stream. With the channel left open it would wait
    // for more bytes until the ten-second limit below.
    protoc.closeWriteChannel();
    protoc.waitForFinished(10000);
    EXPECT_EQ(protoc.exitCode(), 0) << protoc.readAllStandardError().toStdString();
    // protoc prints one field per line and indents nested messages; simplified() turns each run of
    // whitespace into one space and trims the ends, so the expected texts can be single-line
    // strings.
    return QString::fromUtf8(protoc.readAllStandardOutput()).simplified();
}

struct GoldenCase
{
    const char *name;
    RemoteControlCommand command;
    const char *hex;
    const char *decoded; // protoc's text format, whitespace collapsed
};

// Module name, client id and gear come from the initial content, while the driving mode changes
// from COMPLETE_MANUAL to COMPLETE_AUTO_DRIVE. Zeros and false are set explicitly because an
// assigned field is sent even when it equals its default.
RemoteControlCommand firstTickOfADrive()
{
    // The initial content, then what the first computation of a drive sets (tick 1 brakes).
    RemoteControlCommand command = app::initialRemoteControlCommand(1700000000123 + 42);
    EXPECT_TRUE(app::advanceSequenceNum(command));
    // Seconds with a fraction, 1700000000123 / 1000. The client id above is the same number plus
    // 42, which gives 1700000000165.
    command.mutable_header()->set_timestampsec(1700000000.123);
    command.set_steeringtarget(0);
    command.set_source(RemoteControlCommand::MOBILE_PHONE);
    command.set_parkingbrake(false);
    command.set_brake(30);
    command.set_throttle(0);
    command.set_enablesafety(false);
    command.set_drivingmode(RemoteControlCommand::COMPLETE_AUTO_DRIVE);
    command.set_autodriveswitch(false);
    command.set_enableremoteengage(true);
    return command;
}

// Having been assigned, these zero values are still present on the wire, unlike in a fresh
// command, which encodes to no bytes at all.
RemoteControlCommand allZero()
{
    RemoteControlCommand command;
    command.mutable_header()->set_timestampsec(0);
    command.mutable_header()->set_modulename("");
    command.mutable_header()->set_sequencenum(0);
    command.set_throttle(0);
    command.set_brake(0);
    command.set_steeringtarget(0);
    command.set_drivingmode(RemoteControlCommand::READY);
    command.set_gearlocation(RemoteControlCommand::GEAR_NEUTRAL);
    command.set_parkingbrake(false);
    command.set_uniqueclientid(0);
    command.set_autodriveswitch(false);
    command.set_enableremoteengage(false);
    command.set_enablesafety(false);
    command.set_source(RemoteControlCommand::PHYSICAL_REMOTE_CONTROL);
    return command;
}

// Builds on the first tick and overrides what differs, so client id, driving mode, remote engage
// and source carry over. A change to the first tick can therefore alter this case's bytes as well.
RemoteControlCommand reverseWithThrottle5()
{
    // Full right, half reverse in normal mode, control granted with the safety switch on.
    RemoteControlCommand command = firstTickOfADrive();
    command.mutable_header()->set_sequencenum(35);
    command.mutable_header()->set_timestampsec(1700000003.5);
    command.set_steeringtarget(-100);
    command.set_gearlocation(RemoteControlCommand::GEAR_REVERSE);
    command.set_throttle(5);
    command.set_brake(0);
    command.set_enablesafety(true);
    return command;
}

// Leaves the other fields unset, so they are missing from the bytes. The value fills all 32 bits
// and needs five varint bytes, as each holds seven bits.
RemoteControlCommand largestSequenceNum()
{
    RemoteControlCommand command;
    command.mutable_header()->set_sequencenum(std::numeric_limits<quint32>::max());
    return command;
}

// Fixed bytes pin the field numbers, the wire types and the order of the fields, which a round
// trip through our own encoder and decoder would not.
TEST(RemoteControlCommandTest, EncodesToTheGoldenBytesThatProtocDecodes)
{
    const GoldenCase cases[] = {
        {"initial content and one computation", firstTickOfADrive(),
         "0a1a"
         "093bdf0740fc54d941"
         "120d52656d6f7465436f6e74726f6c"
         "1801"
         "110000000000000000"
         "190000000000003e40"
         "210000000000000000"
         "2801"
         "3001"
         "3800"
         "40a5d195ffbc31"
         "4800"
         "5001"
         "5800"
         "6001",
         "header { timestampSec: 1700000000.123 moduleName: \"RemoteControl\" sequenceNum: 1 } throttle: 0 "
         "brake: 30 steeringTarget: 0 drivingMode: COMPLETE_AUTO_DRIVE gearLocation: GEAR_DRIVE "
         "parkingBrake: false uniqueClientId: 1700000000165 autoDriveSwitch: false enableRemoteEngage: true "
         "enableSafety: false source: MOBILE_PHONE"},
        {"every field 0 or false", allZero(),
         "0a0d"
         "090000000000000000"
         "1200"
         "1800"
         "110000000000000000"
         "190000000000000000"
         "210000000000000000"
         "2800"
         "3000"
         "3800"
         "4000"
         "4800"
         "5000"
         "5800"
         "6000",
         "header { timestampSec: 0 moduleName: \"\" sequenceNum: 0 } throttle: 0 brake: 0 steeringTarget: 0 "
         "drivingMode: READY gearLocation: GEAR_NEUTRAL parkingBrake: false uniqueClientId: 0 "
         "autoDriveSwitch: false enableRemoteEngage: false enableSafety: false source: PHYSICAL_REMOTE_CONTROL"},
        {"reverse with throttle 5", reverseWithThrottle5(),
         "0a1a"
         "090000e040fc54d941"
         "120d52656d6f7465436f6e74726f6c"
         "1823"
         "110000000000001440"
         "190000000000000000"
         "2100000000000059c0"
         "2801"
         "3002"
         "3800"
         "40a5d195ffbc31"
         "4800"
         "5001"
         "5801"
         "6001",
         "header { timestampSec: 1700000003.5 moduleName: \"RemoteControl\" sequenceNum: 35 } throttle: 5 "
         "brake: 0 steeringTarget: -100 drivingMode: COMPLETE_AUTO_DRIVE gearLocation: GEAR_REVERSE "
         "parkingBrake: false uniqueClientId: 1700000000165 autoDriveSwitch: false enableRemoteEngage: true "
         "enableSafety: true source: MOBILE_PHONE"},
        {"largest sequence number", largestSequenceNum(), "0a0618ffffffff0f", "header { sequenceNum: 4294967295 }"},
    };
    for (const GoldenCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = app::encodeRemoteControlCommand(c.command);
        EXPECT_EQ(bytes.toHex().toStdString(), std::string(c.hex));
        // Feeds protoc the bytes written in the table and not those just encoded, so this check
        // passes or fails whatever our encoder does.
        EXPECT_EQ(protocDecode(QByteArray::fromHex(c.hex)).toStdString(), std::string(c.decoded));
    }
}

// The has_ checks are needed because a getter on an absent field returns its default: source()
// alone couldn't tell an unset source from PHYSICAL_REMOTE_CONTROL.
TEST(RemoteControlCommandTest, InitialContentLeavesTheLoopsFieldsAbsent)
{
    const RemoteControlCommand command = app::initialRemoteControlCommand(77);
    EXPECT_EQ(command.header().modulename(), "RemoteControl");
    EXPECT_TRUE(command.header().has_sequencenum());
    EXPECT_FALSE(command.header().has_timestampsec());
    EXPECT_EQ(command.drivingmode(), RemoteControlCommand::COMPLETE_MANUAL);
    EXPECT_EQ(command.gearlocation(), RemoteControlCommand::GEAR_DRIVE);
    EXPECT_EQ(command.uniqueclientid(), 77);
    EXPECT_FALSE(command.has_source());
    EXPECT_FALSE(command.has_enablesafety());
    EXPECT_FALSE(command.has_enableremoteengage());
    // An empty command reads as the defaults.
    const RemoteControlCommand empty;
    EXPECT_EQ(empty.header().sequencenum(), 0u);
    EXPECT_EQ(empty.drivingmode(), RemoteControlCommand::READY);
    EXPECT_EQ(empty.source(), RemoteControlCommand::PHYSICAL_REMOTE_CONTROL);
    // No field is present, so nothing is written; the defaults read above exist only on the
    // reading side.
    EXPECT_TRUE(app::encodeRemoteControlCommand(empty).isEmpty());
}

// The false result tells the caller that no new number was given out. Wrapping would take
// 4294967295 back to 0, a number below those already used.
TEST(RemoteControlCommandTest, TheSequenceNumberStopsAtItsLargestValueInsteadOfWrapping)
{
    RemoteControlCommand command = app::initialRemoteControlCommand(1);
    ASSERT_TRUE(app::advanceSequenceNum(command));
    EXPECT_EQ(command.header().sequencenum(), 1u);
    // Jumps to one below the limit, so the next call takes the last number and still succeeds, and
    // only the call after it is refused, with the value unchanged.
    command.mutable_header()->set_sequencenum(std::numeric_limits<quint32>::max() - 1);
    ASSERT_TRUE(app::advanceSequenceNum(command));
    EXPECT_EQ(command.header().sequencenum(), std::numeric_limits<quint32>::max());
    EXPECT_FALSE(app::advanceSequenceNum(command));
    EXPECT_EQ(command.header().sequencenum(), std::numeric_limits<quint32>::max());
}

} // namespace
