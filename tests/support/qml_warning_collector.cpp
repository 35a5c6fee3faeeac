#include "support/qml_warning_collector.h"

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        g_warnings.append(message);
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

QmlWarningCollector::QmlWarningCollector()
    : m_previous(qInstallMessageHandler(collect))
{
    g_previous = m_previous;
    g_warnings.clear();
}

QmlWarningCollector::~QmlWarningCollector()
{
    qInstallMessageHandler(m_previous);
    g_previous = nullptr;
}

QStringList QmlWarningCollector::warnings() const
{
    return g_warnings;
}

void QmlWarningCollector::clear()
{
    g_warnings.clear();
}
