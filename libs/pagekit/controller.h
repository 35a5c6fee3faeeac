#pragma once

#include "toolkit/lifecycle.h"

#include <QLoggingCategory>
#include <QObject>
#include <QVariant>

Q_DECLARE_LOGGING_CATEGORY(PageKitControllerLog)

namespace pagekit {

class Container;
class Route;

/// Base of every page controller: the page's state as Qt properties and all of its logic, with
/// three lifecycle hooks that the dependency container runs.
///
/// - onInit(): when the controller is created and registered, before its page's first build
///   (read the route arguments here with Navigator::arguments()).
/// - onReady(): once, after the first frame that follows onInit.
/// - onClose(): when its registration ends (its route was removed, or remove<T>() was called).
///   Stop timers and drop connections here. The object itself may live on for a while (its view
///   can still be on screen during an exit animation); it is freed when nothing holds it.
///
/// A page leaves by its own route, not by whatever is on top: after a reply, a timer or a dialog,
/// another page (a tapped notification's) may have been pushed over it, and closeOwnRoute
/// closes this page and leaves that one.
class Controller : public QObject
{
    Q_OBJECT
public:
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    [[nodiscard]] bool isClosed() const { return m_closed; }

    /// The route this controller belongs to: the one whose build registered it, while that route
    /// is being built or in the navigator's stack; null before onInit, once the route has left
    /// the stack, and for a controller registered outside every build.
    [[nodiscard]] Route *ownRoute() const;
    /// Closes this controller's own route wherever it is in the stack, with `value` as its
    /// awaited result; the routes above it stay. Returns false, closing nothing, when that route
    /// is no longer in the stack (or there is none).
    bool closeOwnRoute(const QVariant &value = {});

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

    quint64 m_routeId = 0; // set by the container before onInit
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
