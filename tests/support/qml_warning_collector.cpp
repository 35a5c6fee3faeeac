#include "support/qml_warning_collector.h"

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

// Said by Qt's own reply machinery when a reply is torn down while its error is still on its
// way (seen on loaded machines); no code of ours, nor the page's, can cause or prevent it.
bool isQtInternalNoise(const QString &message)
{
    return message.startsWith(QLatin1String("QNetworkReplyImplPrivate::error: Internal problem"));
}

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) && !isQtInternalNoise(message))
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
