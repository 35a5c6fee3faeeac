/*
 * Builds, counts and encodes the command message of a drive. One command object is created at the
 * start, changed in place with its sequence number advanced, and turned into bytes for sending.
 */
#include "data/models/remote_control_command.h"

#include <limits>

namespace app {

RemoteControlCommand initialRemoteControlCommand(qint64 driveId)
{
    RemoteControlCommand command;
    auto *header = command.mutable_header();
    header->set_modulename(kRemoteControlModuleName);
    // Setting a field to 0 or false still marks it as set, so it is part of the encoded bytes.
    header->set_sequencenum(0);
    command.set_throttle(0);
    command.set_brake(0);
    command.set_steeringtarget(0);
    command.set_drivingmode(RemoteControlCommand::COMPLETE_MANUAL);
    command.set_gearlocation(RemoteControlCommand::GEAR_DRIVE);
    command.set_parkingbrake(false);
    command.set_uniqueclientid(driveId);
    return command;
}

bool advanceSequenceNum(RemoteControlCommand &command)
{
    const quint32 current = command.header().sequencenum();
    // Tested before adding because unsigned arithmetic would turn 4294967295 + 1 into 0.
    if (current == std::numeric_limits<quint32>::max())
        return false;
    command.mutable_header()->set_sequencenum(current + 1);
    return true;
}

QByteArray encodeRemoteControlCommand(const RemoteControlCommand &command)
{
    // The buffer gets exactly the encoded length, so it can start uninitialized: the serializer
    // fills it.
    QByteArray bytes(qsizetype(command.ByteSizeLong()), Qt::Uninitialized);
    command.SerializeToArray(bytes.data(), int(bytes.size()));
    return bytes;
}

} // namespace app
