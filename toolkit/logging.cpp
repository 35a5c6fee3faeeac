/*
 * Defines the log categories that logging.h declares; the strings are the names logging filter
 * rules match.
 */
#include "logging.h"

namespace toolkit {
Q_LOGGING_CATEGORY(EngineLog, "toolkit.engine")
Q_LOGGING_CATEGORY(ChannelLog, "toolkit.channels")
Q_LOGGING_CATEGORY(LifecycleLog, "toolkit.lifecycle")
Q_LOGGING_CATEGORY(PlatformViewLog, "toolkit.views")
Q_LOGGING_CATEGORY(DelegateLog, "toolkit.delegate")
} // namespace toolkit
