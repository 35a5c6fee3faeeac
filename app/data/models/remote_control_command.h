#pragma once

#include "data/models/remote_control_cmd.pb.h"

#include <QByteArray>
#include <QtGlobal>

namespace app {

/// The command the cellular control panel sends every 100 ms (generated from remote_control_cmd.proto).
using RemoteControlCommand = apollo::remote_control::proto::RemoteControlCommand;

/// The name every command carries as its sender.
inline constexpr const char *kRemoteControlModuleName = "RemoteControl";

/// The content a drive starts with: header {"RemoteControl", sequence 0}, no throttle, brake or
/// steering, COMPLETE_MANUAL (replaced before the first send), GEAR_DRIVE, no parking brake, and
/// the drive id. Every other field stays absent until the first computation sets it.
RemoteControlCommand initialRemoteControlCommand(qint64 driveId);

/// Counts one more command: header.sequenceNum + 1. False, with the command unchanged, when the
/// counter already holds the largest value the field can carry (it never wraps to 0).
bool advanceSequenceNum(RemoteControlCommand &command);

/// The standard binary encoding: fields in ascending number order, every set field written, also
/// where it holds 0 or false.
QByteArray encodeRemoteControlCommand(const RemoteControlCommand &command);

} // namespace app
