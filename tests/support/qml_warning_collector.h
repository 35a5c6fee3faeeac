#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

// Lets GoogleTest print QString values (and lists of them) as text.
#include "support/qstring_printer.h"

/// Collects every warning, critical and fatal message while it lives (QML warnings included).
/// warnings() is everything; qmlWarnings() is what the app's QML printed (its warnings, type
/// and reference errors, component errors), which a page test or the end-to-end walk must not
/// see, less the Qt-internal notices of isAllowedQtNotice(). Collectors may nest (a fixture's
/// and a test's own): each sees every message printed while it lives.
class QmlWarningCollector
{
public:
    QmlWarningCollector();
    ~QmlWarningCollector();
    QmlWarningCollector(const QmlWarningCollector &) = delete;
    QmlWarningCollector &operator=(const QmlWarningCollector &) = delete;

    [[nodiscard]] QStringList warnings() const;
    /// The warnings printed by QML (the qml and js categories, a QML file's location, the QML
    /// engine's own messages), without the allowed Qt-internal notices.
    [[nodiscard]] QStringList qmlWarnings() const;
    void clear();

    /// Whether `message` is printed by QML.
    [[nodiscard]] static bool isQmlWarning(const QString &category, const QString &message);
    /// Notices that Qt's own machinery prints on a loaded machine, which no QML of the app can
    /// cause or prevent: each with the reason it is allowed.
    [[nodiscard]] static bool isAllowedQtNotice(const QString &message);

    struct Collected
    {
        QString category;
        QString message;
    };

private:
    QList<Collected> m_warnings;
};
