#pragma once

// The rule for every asynchronous continuation of the app (network reply, timer, channel reply,
// dialog callback, awaited route result): it is bound to a context object, and when that object
// is gone the continuation is dropped. Qt signal connections get this from the context argument
// of QObject::connect / QTimer::singleShot; callbacks handed around as std::function get it from
// pagekit::guarded():
//
//   channel.invokeMethod("x", args, pagekit::guarded(this, [this](const QVariant &reply) { ... }));
//
// Never capture a std::shared_ptr of a controller in a continuation to keep it alive: bind the
// continuation to the controller (or its view) instead.

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace pagekit {

/// Wraps `fn` so that calling the wrapper runs `fn` only while `context` still exists; once the
/// context is destroyed every later call does nothing.
template <class F>
auto guarded(QObject *context, F &&fn)
{
    return [context = QPointer<QObject>(context),
            fn = std::forward<F>(fn)](auto &&...args) mutable {
        if (context)
            std::invoke(fn, std::forward<decltype(args)>(args)...);
    };
}

} // namespace pagekit
