#include "qml_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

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

WarningCollector::WarningCollector()
{
    g_warnings.clear();
    g_previous = qInstallMessageHandler(collect);
}

WarningCollector::~WarningCollector()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList WarningCollector::warnings() const
{
    return g_warnings;
}

void WarningCollector::clear()
{
    g_warnings.clear();
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(5);
    }
    return true;
}
