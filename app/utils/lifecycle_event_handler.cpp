/*
 * Registers one observer for app state changes and, on the change to Paused, has LogUtil upload
 * what the log holds. The handler is a function-local static, so repeated addToLifecycle() calls
 * pass the same object.
 */
#include "utils/lifecycle_event_handler.h"

#include "utils/log_util.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(LifecycleEventHandlerLog, "app.lifecycle")

namespace app {

void LifecycleEventHandler::addToLifecycle()
{
    static LifecycleEventHandler *handler = new LifecycleEventHandler; // lives to the end of the process
    toolkit::Lifecycle::instance().addObserver(handler);
}

void LifecycleEventHandler::didChangeAppLifecycleState(toolkit::AppLifecycleState state)
{
    if (state != toolkit::AppLifecycleState::Paused)
        return;
    qCDebug(LifecycleEventHandlerLog) << "------------------_📒";
    LogUtil::manualUpload();
}

} // namespace app
