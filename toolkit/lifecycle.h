#pragma once

#include "toolkit_export.h"

#include <QList>
#include <QObject>

namespace toolkit {

/// The app's lifecycle states, as the phone OS reports them.
enum class AppLifecycleState { Resumed, Inactive, Paused, Hidden, Detached };

TOOLKIT_EXPORT const char *lifecycleStateName(AppLifecycleState state);

/// Something that wants to hear about lifecycle changes. Observers are called in the order they
/// were added.
class TOOLKIT_EXPORT LifecycleObserver
{
public:
    virtual ~LifecycleObserver();
    virtual void didChangeAppLifecycleState(AppLifecycleState state) = 0;
};

/// The app-wide lifecycle: the current state and its observers. The engine maps Qt's application
/// and window states onto it (window minimised or hidden → paused, application inactive →
/// inactive, active → resumed); tests and the desktop can set a state directly with setState().
class TOOLKIT_EXPORT Lifecycle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ stateValue NOTIFY stateChanged)
public:
    static Lifecycle &instance();

    [[nodiscard]] AppLifecycleState state() const { return m_state; }
    [[nodiscard]] int stateValue() const { return static_cast<int>(m_state); }

    /// Adds an observer at the end of the list; adding one that is already there does nothing.
    void addObserver(LifecycleObserver *observer);
    /// Removes an observer; a removed observer is never called again, even during a dispatch.
    void removeObserver(LifecycleObserver *observer);
    [[nodiscard]] int observerCount() const { return int(m_observers.size()); }

    /// Moves to a state and tells every observer, in order. Setting the current state again does
    /// nothing.
    void setState(AppLifecycleState state);

Q_SIGNALS:
    void stateChanged(int state);

private:
    Lifecycle() = default;
    AppLifecycleState m_state = AppLifecycleState::Resumed;
    QList<LifecycleObserver *> m_observers;
};

} // namespace toolkit
