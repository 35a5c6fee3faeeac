#include "lifecycle.h"

#include "logging.h"

namespace toolkit {

const char *lifecycleStateName(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::Resumed:
        return "resumed";
    case AppLifecycleState::Inactive:
        return "inactive";
    case AppLifecycleState::Paused:
        return "paused";
    case AppLifecycleState::Hidden:
        return "hidden";
    case AppLifecycleState::Detached:
        return "detached";
    }
    return "unknown";
}

LifecycleObserver::~LifecycleObserver()
{
    // An observer that dies while still registered must never be called again.
    Lifecycle::instance().removeObserver(this);
}

Lifecycle &Lifecycle::instance()
{
    static Lifecycle *lifecycle = new Lifecycle; // lives until the process ends
    return *lifecycle;
}

void Lifecycle::addObserver(LifecycleObserver *observer)
{
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void Lifecycle::removeObserver(LifecycleObserver *observer)
{
    m_observers.removeAll(observer);
}

void Lifecycle::setState(AppLifecycleState state)
{
    if (state == m_state)
        return;
    m_state = state;
    qCDebug(LifecycleLog) << "lifecycle state" << lifecycleStateName(state);
    // Work on a copy so observers may add or remove observers while being told; one removed
    // during this dispatch is skipped.
    const auto observers = m_observers;
    for (LifecycleObserver *observer : observers) {
        if (m_observers.contains(observer))
            observer->didChangeAppLifecycleState(state);
    }
    Q_EMIT stateChanged(static_cast<int>(state));
}

} // namespace toolkit
