#pragma once

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace app {

/// Published by the cellular remote-control page when it quits because of a time-out; held
/// control buttons release their press when it arrives.
struct OverTimeEvent
{
};

/// Published by the push handling (JpushUtil) for every notification that arrives while the app
/// runs; the statistics tab reloads today's figures on it.
struct PushNotificationEvent
{
    QVariantMap message;
};

/// Process-wide publish and subscribe by event type. Listeners of a type are called in
/// subscription order, synchronously, on the UI thread; only listeners of exactly the published
/// type are called. A listener subscribed twice is called twice and has two tokens.
class EventBus
{
public:
    /// Names one subscription; 0 names none.
    using Token = quint64;

    /// Adds `listener` (callable with `const T &`) for events of type T. With a `context`, the
    /// subscription ends when the context object is destroyed.
    template <typename T, typename Listener>
    static Token subscribe(Listener &&listener, QObject *context = nullptr)
    {
        static_assert(std::is_invocable_v<std::decay_t<Listener> &, const T &>,
                      "the listener must take the event as const T &");
        return subscribeErased(
            std::type_index(typeid(T)),
            [fn = std::forward<Listener>(listener)](const void *event) { fn(*static_cast<const T *>(event)); },
            context);
    }

    /// Calls every listener of type T with `event`. A listener unsubscribed during the call is
    /// not called any more; one subscribed during the call first hears the next event.
    template <typename T>
    static void publish(const T &event)
    {
        publishErased(std::type_index(typeid(T)), &event);
    }

    /// Ends the subscription `token`; an unknown or ended token is ignored.
    static void unsubscribe(Token token);

private:
    using ErasedListener = std::function<void(const void *)>;
    static Token subscribeErased(std::type_index type, ErasedListener listener, QObject *context);
    static void publishErased(std::type_index type, const void *event);
};

} // namespace app
