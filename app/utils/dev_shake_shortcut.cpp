/*
 * Turns a key press in the window into one motion sample for the sensor stream.
 */
#include "utils/dev_shake_shortcut.h"

#include "motion_sensors/client/motion_sensors.h"
#include "toolkit/binary_messenger.h"

#include <QLoggingCategory>
#include <QShortcut>
#include <QWindow>

Q_LOGGING_CATEGORY(DevShakeLog, "app.devshake")

namespace app {

void installDevShakeShortcut(QWindow *window)
{
    if (!window)
        return;
    // The window is the shortcut's parent and the connection's context, so both end with it and
    // need no cleanup here.
    auto *shortcut = new QShortcut(kDevShakeShortcut, window);
    QObject::connect(shortcut, &QShortcut::activated, window, [] {
        qCInfo(DevShakeLog) << "shake from the keyboard";
        plugins::MotionSensors::inject({0, 0, kDevShakeSampleZ});
    });
    qCInfo(DevShakeLog).noquote() << "development build:" << kDevShakeShortcut.toString() << "shakes the phone";
}

} // namespace app
