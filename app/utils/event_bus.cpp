/*
 * Delivers events to listeners registered under the event's type, in the order they subscribed. A
 * token leads to the type and from there to the list holding the subscription, so both maps must
 * change together. The registry has no lock, so calls have to stay on one thread.
 */
#include "event_bus.h"

#include <QPointer>

#include <memory>
#include <unordered_map>
#include <vector>

namespace app {

namespace {

struct Subscription
{
    EventBus::Token token = 0;
    std::function<void(const void *)> listener;
    // Tells a subscription made without a context from one whose context has died, since the
    // pointer is null in both cases.
    bool hasContext = false;
    QPointer<QObject> context;
    QMetaObject::Connection contextConnection;
    bool active = true;
};

using SubscriptionPtr = std::shared_ptr<Subscription>;

struct Registry
{
    // A type's list is created by its first subscription and kept for the life of the process.
    std::unordered_map<std::type_index, std::vector<SubscriptionPtr>> listsByType;
    std::unordered_map<EventBus::Token, std::type_index> typeByToken;
    EventBus::Token lastToken = 0;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

EventBus::Token EventBus::subscribeErased(std::type_index type, ErasedListener listener, QObject *context)
{
    Registry &r = registry();
    auto subscription = std::make_shared<Subscription>();
    // Counting starts at 1, so 0 is never handed out as a token.
    subscription->token = ++r.lastToken;
    subscription->listener = std::move(listener);
    if (context) {
        subscription->hasContext = true;
        subscription->context = context;
        const Token token = subscription->token;
        subscription->contextConnection = QObject::connect(context, &QObject::destroyed,
                                                           [token] { EventBus::unsubscribe(token); });
    }
    r.listsByType[type].push_back(subscription);
    r.typeByToken.emplace(subscription->token, type);
    return subscription->token;
}

void EventBus::unsubscribe(Token token)
{
    Registry &r = registry();
    // An unknown or already removed token ends here, so unsubscribing twice is harmless.
    const auto typeIt = r.typeByToken.find(token);
    if (typeIt == r.typeByToken.end())
        return;
    std::vector<SubscriptionPtr> &list = r.listsByType.at(typeIt->second);
    r.typeByToken.erase(typeIt);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->token == token) {
            (*it)->active = false;
            // Otherwise the context's destruction would still call back for a token that is gone.
            QObject::disconnect((*it)->contextConnection);
            list.erase(it);
            break;
        }
    }
}

void EventBus::publishErased(std::type_index type, const void *event)
{
    Registry &r = registry();
    const auto listIt = r.listsByType.find(type);
    if (listIt == r.listsByType.end())
        return;
    // A copy, so that listeners may subscribe and unsubscribe while the event is delivered.
    const std::vector<SubscriptionPtr> snapshot = listIt->second;
    // The snapshot shares ownership, so a listener that unsubscribes itself is not destroyed while
    // it runs. One removed by an earlier listener is skipped through its active flag; one added
    // during delivery first hears the next event.
    for (const SubscriptionPtr &subscription : snapshot) {
        if (!subscription->active || (subscription->hasContext && subscription->context.isNull()))
            continue;
        subscription->listener(event);
    }
}

} // namespace app
