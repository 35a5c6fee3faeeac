/*
 * Lets a caller wait for a value that arrives once. then() queues a continuation or, if the value
 * is already there, runs it at once; complete() stores the value and runs the queue in the order
 * it was filled. Both are const because they change the shared state and not the handle, so one
 * copy can complete what another waits on.
 */
#include "pagekit/result.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(PageKitResultLog, "pagekit.result", QtInfoMsg)

namespace pagekit {

Result::Result()
    : d(std::make_shared<State>())
{
}

Result Result::completed(const QVariant &value)
{
    Result result;
    result.complete(value);
    return result;
}

bool Result::isCompleted() const
{
    return d->completed;
}

bool Result::hasValue() const
{
    return d->completed && d->value.isValid();
}

QVariant Result::value() const
{
    return d->value;
}

void Result::then(QObject *context, Continuation fn) const
{
    if (!context) {
        qCWarning(PageKitResultLog) << "then() without a context object: continuation dropped";
        return;
    }
    if (d->completed) {
        fn(d->value);
        return;
    }
    d->pending.push_back({QPointer<QObject>(context), std::move(fn)});
}

bool Result::complete(const QVariant &value) const
{
    if (d->completed)
        return false;
    d->completed = true;
    d->value = value;
    // Keep the state alive while continuations run: one of them may drop the last copy.
    const auto keep = d;
    // The queue is emptied before the calls, and a then() made inside a continuation runs at once
    // because completed is already set, so the list being walked never grows.
    const auto pending = std::exchange(keep->pending, {});
    for (const Pending &entry : pending) {
        if (entry.context)
            entry.fn(keep->value);
    }
    return true;
}

} // namespace pagekit
