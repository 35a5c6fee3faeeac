#pragma once

// The rule for every asynchronous continuation of the app (network reply, timer, channel reply,
// dialog callback, awaited route result): it is bound to a context object, and when that object
// is gone the continuation is dropped. A context that is a page controller is gone once the
// controller has closed, and a context that is a route once it has left the navigator's stack,
// even while the object itself lives on (a page's view may still be on screen during its exit
// animation), so a late continuation never touches a closed page. Qt signal connections get the
// first half of this from the context argument of QObject::connect / QTimer::singleShot;
// callbacks handed around as std::function get all of it from pagekit::guarded():
//
//   channel.invokeMethod("x", args, pagekit::guarded(this, [this](const QVariant &reply) { ... }));
//
// Never capture a std::shared_ptr of a controller in a continuation to keep it alive: bind the
// continuation to the controller (or its view) instead.

#include "pagekit/controller.h"
#include "pagekit/route.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace pagekit {

/// Whether continuations bound to a context may still run: while the context exists and, when it
/// is a page controller, that controller has not closed, or, when it is a route, that route is
/// still in the navigator's stack.
class ContextGuard
{
public:
    explicit ContextGuard(QObject *context)
        : m_context(context)
        , m_controller(qobject_cast<Controller *>(context))
        , m_route(qobject_cast<Route *>(context))
        , m_bound(context != nullptr)
    {
    }

    /// False for a null context: nothing to be bound to.
    [[nodiscard]] bool isBound() const { return m_bound; }
    /// Whether the context object itself is gone.
    [[nodiscard]] bool isDestroyed() const { return m_bound && !m_context; }
    /// The context object (null when there is none or it is gone).
    [[nodiscard]] QObject *object() const { return m_context.data(); }
    /// True while a continuation bound to the context may run (never for a null context).
    [[nodiscard]] bool isLive() const
    {
        if (!m_context)
            return false;
        if (m_controller)
            return !m_controller->isClosed();
        if (m_route)
            return m_route->isActive();
        return true;
    }

private:
    QPointer<QObject> m_context;
    Controller *m_controller;
    Route *m_route;
    bool m_bound;
};

/// Wraps `fn` so that calling the wrapper runs `fn` only while `context` is live (ContextGuard):
/// once the context is destroyed, or the page controller it is has closed, or the route it is has
/// left the stack, every later call does nothing.
template <class F>
auto guarded(QObject *context, F &&fn)
{
    return [context = ContextGuard(context), fn = std::forward<F>(fn)](auto &&...args) mutable {
        if (context.isLive())
            std::invoke(fn, std::forward<decltype(args)>(args)...);
    };
}

} // namespace pagekit
