/*
 * Declares the logging category this plugin's sources write messages through.
 */
#pragma once

#include <QLoggingCategory>

namespace plugins::map_view {
Q_DECLARE_LOGGING_CATEGORY(MapViewLog)
} // namespace plugins::map_view
