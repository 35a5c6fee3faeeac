#pragma once

#include <QStringList>
#include <QtGlobal>

// Lets GoogleTest print QString values (and lists of them) as text.
#include "app/utils/qstring_printer.h"

/// Collects every warning, critical and fatal message while it lives (QML warnings included).
class QmlWarningCollector
{
public:
    QmlWarningCollector();
    ~QmlWarningCollector();
    QmlWarningCollector(const QmlWarningCollector &) = delete;
    QmlWarningCollector &operator=(const QmlWarningCollector &) = delete;

    [[nodiscard]] QStringList warnings() const;
    void clear();

private:
    QtMessageHandler m_previous;
};
