/*
 * Keeps a count that a one-second timer raises while the page is open, and logs lifecycle steps to
 * one list shared by all instances. onInit reads title and start value from the route arguments,
 * onReady starts the timer and onClose stops it. The timer and QML share increment(), while done()
 * pops with the count as result.
 */
#include "example/counter_controller.h"

#include "pagekit/navigator.h"

CounterController::CounterController()
{
    m_autoIncrement.setInterval(kAutoIncrement);
    connect(&m_autoIncrement, &QTimer::timeout, this, &CounterController::increment);
}

CounterController::~CounterController()
{
    events().append(QStringLiteral("destroyed"));
}

QStringList &CounterController::events()
{
    static QStringList log;
    return log;
}

void CounterController::onInit()
{
    events().append(QStringLiteral("init"));
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    setTitle(arguments.value(QStringLiteral("title"), QStringLiteral("Counter")).toString());
    setCount(arguments.value(QStringLiteral("start"), 0).toInt());
}

void CounterController::onReady()
{
    events().append(QStringLiteral("ready"));
    m_autoIncrement.start();
}

void CounterController::onClose()
{
    events().append(QStringLiteral("close"));
    m_autoIncrement.stop();
}

void CounterController::onResumed()
{
    events().append(QStringLiteral("resumed"));
}

void CounterController::onPaused()
{
    events().append(QStringLiteral("paused"));
}

void CounterController::increment()
{
    // The count goes first because the tally copies it: from 4, both end at 5.
    setCount(m_count + 1);
    setTally({m_title, m_count});
}

void CounterController::reset()
{
    setCount(0);
}

void CounterController::done()
{
    pagekit::Navigator::instance().back(m_count);
}
