#pragma once

#include <QKeySequence>

class QWindow;

namespace app {

/// The key that stands in for shaking the phone in development builds (a desktop has no
/// accelerometer): it feeds one strong sample into the motion-sensor stream, so the same shake
/// detector decides what a shake does (on the login page: open the developer environment page).
inline const QKeySequence kDevShakeShortcut(QStringLiteral("Ctrl+Shift+S"));

/// The sample the shortcut feeds in: 4 g along z.
inline constexpr double kDevShakeSampleZ = 4 * 9.80665;

/// Installs the shortcut on `window` (nothing when it is null).
void installDevShakeShortcut(QWindow *window);

} // namespace app
