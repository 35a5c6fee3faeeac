/*
 * Runs each lifecycle hook at most once, guarded by flags that are set before the hook is called,
 * so a hook that re-enters does not repeat itself. The container calls runInit() and runClose(),
 * and runInit() schedules runReady(). The app-lifecycle variant hooks into the same path through
 * attach() and detach().
 */
#include "pagekit/controller.h"

#include "pagekit/navigator.h"
#include "toolkit/binding.h"

#include <QPointer>

Q_LOGGING_CATEGORY(PageKitControllerLog, "pagekit.controller", QtInfoMsg)

namespace pagekit {

Controller::Controller(QObject *parent)
    : QObject(parent)
{
}

Controller::~Controller() = default;

Route *Controller::ownRoute() const
{
    // Looked up by id each time, so no pointer to a removed route is kept.
    return Navigator::instance().findRoute(m_routeId);
}

bool Controller::closeOwnRoute(const QVariant &value)
{
    Route *route = ownRoute();
    if (!route) {
        qCDebug(PageKitControllerLog) << metaObject()->className() << "has no route to close";
        return false;
    }
    return Navigator::instance().removeRoute(route, value);
}

void Controller::runInit()
{
    if (m_initialized)
        return;
    m_initialized = true;
    qCDebug(PageKitControllerLog) << "init" << metaObject()->className();
    // Comes before onInit, so lifecycle changes can arrive before onReady.
    attach();
    onInit();
    // onReady follows the next frame; dropped if this controller is gone or closed by then.
    toolkit::Binding::ensureInitialized().addPostFrameCallback(this, [this] { runReady(); });
}

void Controller::runReady()
{
    if (m_ready || m_closed)
        return;
    m_ready = true;
    qCDebug(PageKitControllerLog) << "ready" << metaObject()->className();
    onReady();
}

void Controller::runClose()
{
    // Without a prior runInit() there is nothing to undo, so onClose is skipped.
    if (m_closed || !m_initialized)
        return;
    m_closed = true;
    qCDebug(PageKitControllerLog) << "close" << metaObject()->className();
    onClose();
    // Last, so the controller still observes while onClose runs.
    detach();
}

FullLifeCycleController::FullLifeCycleController(QObject *parent)
    : Controller(parent)
{
}

FullLifeCycleController::~FullLifeCycleController()
{
    // Covers an object destroyed without runClose(), which would leave its address with the
    // observers. After a normal close m_observing is false and this does nothing.
    detach();
}

void FullLifeCycleController::attach()
{
    if (m_observing)
        return;
    m_observing = true;
    toolkit::Lifecycle::instance().addObserver(this);
}

void FullLifeCycleController::detach()
{
    if (!m_observing)
        return;
    m_observing = false;
    toolkit::Lifecycle::instance().removeObserver(this);
}

void FullLifeCycleController::didChangeAppLifecycleState(toolkit::AppLifecycleState state)
{
    switch (state) {
    case toolkit::AppLifecycleState::Resumed:
        onResumed();
        break;
    case toolkit::AppLifecycleState::Inactive:
        onInactive();
        break;
    case toolkit::AppLifecycleState::Paused:
        onPaused();
        break;
    case toolkit::AppLifecycleState::Hidden:
    case toolkit::AppLifecycleState::Detached:
        break;
    }
}

} // namespace pagekit
