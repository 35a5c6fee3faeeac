#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace pagekit {

/// The awaited result of a route: completes once, with a value (back(value)) or without one
/// (an invalid QVariant: back() without a value, the route replaced or removed, a duplicate push).
/// Continuations are bound to a context object and dropped when it is gone. Copies share state.
class Result
{
public:
    using Continuation = std::function<void(const QVariant &value)>;

    /// A pending result.
    Result();
    /// A result that is already complete.
    static Result completed(const QVariant &value = {});

    [[nodiscard]] bool isCompleted() const;
    /// True when it completed with a value.
    [[nodiscard]] bool hasValue() const;
    [[nodiscard]] QVariant value() const;

    /// Runs `fn` with the value when the result completes (at once when it already has), unless
    /// `context` is gone by then. A null context is refused: every continuation needs one.
    void then(QObject *context, Continuation fn) const;

    /// Completes the result; only the first completion counts. Returns whether this one did.
    bool complete(const QVariant &value = {}) const;

private:
    struct Pending
    {
        QPointer<QObject> context;
        Continuation fn;
    };
    struct State
    {
        bool completed = false;
        QVariant value;
        std::vector<Pending> pending;
    };
    std::shared_ptr<State> d;
};

} // namespace pagekit
