/*
 * Defines the logging category that the Socket.IO connection code writes to.
 */
#include "socketio/logging.h"

namespace socketio {
Q_LOGGING_CATEGORY(SocketIoLog, "lib.socketio")
} // namespace socketio
