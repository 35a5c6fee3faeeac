// Each test uses event types of its own, since the bus is one registry for the process.
#include "utils/event_bus.h"

#include <QObject>

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using app::EventBus;
using app::OverTimeEvent;

namespace {

// The value lets a test tell one published event from another, while the empty types below matter
// by their type alone.
struct OrderEvent
{
    int value = 0;
};
struct TwiceEvent
{
};
struct DuringPublishEvent
{
};
struct ContextEvent
{
};
// Exists to show that inheritance plays no part in delivery: a listener for the base type must not
// receive it.
struct DerivedOverTimeEvent : OverTimeEvent
{
};

TEST(EventBusTest, ListenersRunInSubscriptionOrderWithTheEvent)
{
    // Each listener adds its own tens to the value of the event, so one list proves the order of
    // the calls and the event delivered: value 1 must give 11, 21, 31.
    std::vector<int> calls;
    const EventBus::Token a = EventBus::subscribe<OrderEvent>(
        [&](const OrderEvent &e) { calls.push_back(10 + e.value); });
    const EventBus::Token b = EventBus::subscribe<OrderEvent>(
        [&](const OrderEvent &e) { calls.push_back(20 + e.value); });
    const EventBus::Token c = EventBus::subscribe<OrderEvent>(
        [&](const OrderEvent &e) { calls.push_back(30 + e.value); });
    EXPECT_NE(a, b);
    EventBus::publish(OrderEvent{1});
    EXPECT_EQ(calls, (std::vector<int>{11, 21, 31}));

    EventBus::unsubscribe(b);
    EventBus::unsubscribe(b); // a second time changes nothing
    // 0 is not the token of a subscription here, so it can stand for "none" and be passed without
    // a check.
    EventBus::unsubscribe(0);
    calls.clear();
    EventBus::publish(OrderEvent{2});
    EXPECT_EQ(calls, (std::vector<int>{12, 32}));
    // The listeners refer to local variables of the test and the bus outlives them, so a
    // subscription left behind would leave dangling references in the registry.
    EventBus::unsubscribe(a);
    EventBus::unsubscribe(c);
    calls.clear();
    EventBus::publish(OrderEvent{3});
    EXPECT_TRUE(calls.empty());
}

TEST(EventBusTest, OnlyExactlyThePublishedTypeIsDelivered)
{
    int overTime = 0;
    const EventBus::Token token = EventBus::subscribe<OverTimeEvent>([&](const OverTimeEvent &) { ++overTime; });
    // The derived event converts to the base reference that the listener takes, yet delivery goes
    // by the published type itself.
    EventBus::publish(DerivedOverTimeEvent{});
    EventBus::publish(OrderEvent{});
    EXPECT_EQ(overTime, 0);
    EventBus::publish(OverTimeEvent{});
    EXPECT_EQ(overTime, 1);
    EventBus::unsubscribe(token);
    EventBus::publish(OverTimeEvent{}); // no subscriber: nothing happens
    EXPECT_EQ(overTime, 1);
}

TEST(EventBusTest, SameListenerSubscribedTwiceIsCalledTwiceAndUnsubscribedOnceAtATime)
{
    int calls = 0;
    const auto listener = [&](const TwiceEvent &) { ++calls; };
    // The two subscriptions differ in their tokens only, so ending the first must leave the second
    // in place: 2 calls, then 1 more.
    const EventBus::Token first = EventBus::subscribe<TwiceEvent>(listener);
    const EventBus::Token second = EventBus::subscribe<TwiceEvent>(listener);
    EventBus::publish(TwiceEvent{});
    EXPECT_EQ(calls, 2);
    EventBus::unsubscribe(first);
    EventBus::publish(TwiceEvent{});
    EXPECT_EQ(calls, 3);
    EventBus::unsubscribe(second);
}

TEST(EventBusTest, SubscriptionChangesDuringPublishAreSafe)
{
    std::vector<QString> calls;
    // Declared before the listeners because these capture the tokens by reference. The values are
    // assigned once subscribe returns, which is before the first publish reads them.
    EventBus::Token self = 0;
    EventBus::Token victim = 0;
    EventBus::Token late = 0;
    self = EventBus::subscribe<DuringPublishEvent>([&](const DuringPublishEvent &) {
        calls.push_back("self");
        EventBus::unsubscribe(self); // ends its own subscription while running
    });
    const EventBus::Token killer = EventBus::subscribe<DuringPublishEvent>([&](const DuringPublishEvent &) {
        calls.push_back("killer");
        // The victim stands later in the order and has not run yet, so ending it now must already
        // keep it out of this publish. In the second publish the token is stale and the call
        // changes nothing.
        EventBus::unsubscribe(victim);
        // Subscribes in the first publish only; without the test, the second publish would add
        // another listener and lose the token of the first.
        if (!late)
            late = EventBus::subscribe<DuringPublishEvent>(
                [&](const DuringPublishEvent &) { calls.push_back("late"); });
    });
    victim = EventBus::subscribe<DuringPublishEvent>([&](const DuringPublishEvent &) { calls.push_back("victim"); });
    const EventBus::Token last = EventBus::subscribe<DuringPublishEvent>(
        [&](const DuringPublishEvent &) { calls.push_back("last"); });

    EventBus::publish(DuringPublishEvent{});
    // "late" is missing because a listener added during a publish waits for the next one, where it
    // comes last. Removing "self" while it runs must not make the bus skip "killer".
    EXPECT_EQ(calls, (std::vector<QString>{"self", "killer", "last"}));
    calls.clear();
    EventBus::publish(DuringPublishEvent{});
    EXPECT_EQ(calls, (std::vector<QString>{"killer", "last", "late"}));
    // The subscriptions of self and victim have already ended inside the listeners.
    for (EventBus::Token token : {killer, last, late})
        EventBus::unsubscribe(token);
}

TEST(EventBusTest, SubscriptionEndsWithItsContextObject)
{
    std::vector<QString> calls;
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    // Taken while the object is alive and needed only for subscribing, since the first listener
    // destroys the object during the publish.
    QObject *secondRaw = second.get();
    // The token is dropped on purpose: this subscription ends when its context object is
    // destroyed.
    EventBus::subscribe<ContextEvent>(
        [&](const ContextEvent &) {
            calls.push_back("first");
            second.reset(); // the next listener's context goes away during the publish
        },
        first.get());
    const EventBus::Token secondToken = EventBus::subscribe<ContextEvent>(
        [&](const ContextEvent &) { calls.push_back("second"); }, secondRaw);
    const EventBus::Token free = EventBus::subscribe<ContextEvent>(
        [&](const ContextEvent &) { calls.push_back("free"); });

    EventBus::publish(ContextEvent{});
    // The second listener was still subscribed when the publish began, so the bus has to notice
    // the lost context before calling it.
    EXPECT_EQ(calls, (std::vector<QString>{"first", "free"}));
    EventBus::unsubscribe(secondToken); // already ended: ignored

    first.reset();
    calls.clear();
    EventBus::publish(ContextEvent{});
    EXPECT_EQ(calls, (std::vector<QString>{"free"}));

    // Unsubscribing by token before the context goes away leaves nothing behind.
    auto third = std::make_unique<QObject>();
    const EventBus::Token thirdToken = EventBus::subscribe<ContextEvent>(
        [&](const ContextEvent &) { calls.push_back("third"); }, third.get());
    // This is the reverse order: the subscription goes first, and destroying the context
    // afterwards must find nothing to end and leave the other listener in place.
    EventBus::unsubscribe(thirdToken);
    third.reset();
    calls.clear();
    EventBus::publish(ContextEvent{});
    EXPECT_EQ(calls, (std::vector<QString>{"free"}));
    // This subscription has no context object, so its token is the one way to end it.
    EventBus::unsubscribe(free);
}

} // namespace
