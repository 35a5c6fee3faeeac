#pragma once

#include <QStringList>

#include <functional>

/// Collects every warning, critical and fatal message while it lives (QML warnings included),
/// so a test can require that none was printed.
class WarningCollector
{
public:
    WarningCollector();
    ~WarningCollector();
    WarningCollector(const WarningCollector &) = delete;
    WarningCollector &operator=(const WarningCollector &) = delete;

    [[nodiscard]] QStringList warnings() const;
    void clear();
};

/// Processes events until `condition` holds or `timeoutMs` has passed; returns the condition.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 3000);
