#pragma once

#include "toolkit/lifecycle.h"

#include <QLoggingCategory>
#include <QObject>

Q_DECLARE_LOGGING_CATEGORY(PageKitControllerLog)

namespace pagekit {

class Container;

/// Base of every page controller: the page's state as Qt properties and all of its logic, with
/// three lifecycle hooks that the dependency container runs.
///
/// - onInit(): when the controller is created and registered, before its page's first build
///   (read the route arguments here with Navigator::arguments()).
/// - onReady(): once, after the first frame that follows onInit.
/// - onClose(): when its registration ends (its route was removed, or remove<T>() was called).
///   Stop timers and drop connections here. The object itself may live on for a while (its view
///   can still be on screen during an exit animation); it is freed when nothing holds it.
class Controller : public QObject
{
    Q_OBJECT
public:
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    [[nodiscard]] bool isClosed() const { return m_closed; }

protected:
    virtual void onInit() {}
    virtual void onReady() {}
    virtual void onClose() {}

private:
    friend class Container;
    // Internal steps around the hooks; derived bases extend them without relying on a subclass
    // remembering to call the base hook.
    virtual void attach() {}
    virtual void detach() {}
    void runInit();
    void runReady();
    void runClose();

    bool m_initialized = false;
    bool m_ready = false;
    bool m_closed = false;
};

/// A controller that also hears the app lifecycle while it is registered: resumed → onResumed,
/// inactive → onInactive, paused → onPaused; hidden and detached are ignored.
class FullLifeCycleController : public pagekit::Controller, public toolkit::LifecycleObserver
{
    Q_OBJECT
public:
    explicit FullLifeCycleController(QObject *parent = nullptr);
    ~FullLifeCycleController() override;

    void didChangeAppLifecycleState(toolkit::AppLifecycleState state) final;

protected:
    virtual void onResumed() {}
    virtual void onInactive() {}
    virtual void onPaused() {}

private:
    void attach() override;
    void detach() override;
    bool m_observing = false;
};

} // namespace pagekit
