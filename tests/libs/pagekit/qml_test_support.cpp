/*
 * Polls a condition while turning the Qt event loop by hand, so that tests can wait for animations
 * and timers without starting exec().
 */
#include "qml_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>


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
