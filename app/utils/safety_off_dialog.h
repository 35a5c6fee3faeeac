#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace app {

/// The red warning asked before a remote-control drive turns the vehicle's safety protection off
/// (both the cellular and the Bluetooth panels): "已知晓" runs `turnOff`; "再想想" runs `keepOn`,
/// closes the dialog and rebuilds the screen so the switch shows "on" again. Returns the dialog,
/// by which the drive closes exactly this one when it ends (null when the push was deferred).
QPointer<QObject> showSafetyOffDialog(std::function<void()> turnOff, std::function<void()> keepOn);

} // namespace app
