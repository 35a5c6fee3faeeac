/*
 * Declares the log categories shared by the engine's sources, each with the export macro so other
 * libraries can log to them.
 */
#pragma once

#include "toolkit_export.h"

#include <QLoggingCategory>

namespace toolkit {
TOOLKIT_EXPORT Q_DECLARE_LOGGING_CATEGORY(EngineLog) TOOLKIT_EXPORT
    Q_DECLARE_LOGGING_CATEGORY(ChannelLog) TOOLKIT_EXPORT Q_DECLARE_LOGGING_CATEGORY(LifecycleLog) TOOLKIT_EXPORT
    Q_DECLARE_LOGGING_CATEGORY(PlatformViewLog) TOOLKIT_EXPORT Q_DECLARE_LOGGING_CATEGORY(DelegateLog)
} // namespace toolkit
