#pragma once

#include "support/qml_warning_collector.h"

#include <QStringList>

#include <functional>

/// Collects every warning, critical and fatal message while it lives.
using WarningCollector = QmlWarningCollector;

/// Processes events until `condition` holds or `timeoutMs` has passed; returns the condition.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 3000);
