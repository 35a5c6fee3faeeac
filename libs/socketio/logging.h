#pragma once

#include <QLoggingCategory>

namespace socketio {
// "lib.socketio": connection life cycle and dropped packets. Header values never go here.
Q_DECLARE_LOGGING_CATEGORY(SocketIoLog)
} // namespace socketio
