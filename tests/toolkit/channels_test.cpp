/*
 * Sends method calls and event streams between a connected pair of messengers, one for the app
 * side and one for the platform side. A test installs a handler on the platform messenger, calls
 * through a channel of the same name on the app messenger, then runs the event loop until the
 * answer arrives. Delivery is asynchronous, so nothing can be checked before the loop has run. The
 * tests fix the contract around that gap: messages are copied, handlers are looked up late, and
 * replies can be dropped.
 */
#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"
#include "toolkit/method_channel.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

using namespace toolkit;

namespace {

/// The two sides of the channels, as the engine wires them.
struct Sides : ::testing::Test
{
    // Parent handed to the messenger pair and context for most replies; googletest builds a new
    // fixture for each test, so handlers don't carry over.
    QObject owner;
    BinaryMessenger *app = nullptr;
    BinaryMessenger *platform = nullptr;
    void SetUp() override { std::tie(app, platform) = BinaryMessenger::createPair(&owner); }

    // Turns the asynchronous call into a blocking one by spinning the event loop for up to two
    // seconds. On a timeout it records a test failure and returns an empty optional.
    std::optional<MethodResult> call(const MethodChannel &channel, const QString &method, const QVariant &args = {})
    {
        std::optional<MethodResult> result;
        channel.invokeMethod(method, args, &owner, [&](const MethodResult &r) { result = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 2000));
        return result;
    }
};

} // namespace

TEST_F(Sides, MethodCallRoundTripCarriesEveryValueType)
{
    MethodChannel native("test/echo", *platform);
    native.setMethodCallHandler([](const MethodCall &call, const MethodResultSender &result) {
        result.success(QVariantMap{{"method", call.method}, {"args", call.arguments}});
    });
    // One entry for each kind of value. The integer is 2 to the power 40, which does not fit in 32
    // bits, and the byte array is given its length of 2 because it starts with a zero byte that
    // would otherwise end it.
    const QVariantMap args{{"null", QVariant()},
                           {"bool", true},
                           {"int", QVariant::fromValue<qint64>(1LL << 40)},
                           {"double", 0.5},
                           {"text", "文本"},
                           {"bytes", QByteArray("\x00z", 2)},
                           {"list", QVariantList{QVariant::fromValue<qint64>(1), QVariantList{}}},
                           {"map", QVariantMap{{"inner", QVariantMap{{"deep", false}}}}}};
    const auto result = call(MethodChannel("test/echo", *app), "echo", args);
    ASSERT_TRUE(result && result->isSuccess());
    const QVariantMap echoed = result->value.toMap();
    EXPECT_EQ(echoed.value("method").toString(), "echo");
    EXPECT_EQ(echoed.value("args").toMap(), args);
}

TEST_F(Sides, ErrorsNotImplementedAndMissingHandler)
{
    MethodChannel native("test/errors", *platform);
    native.setMethodCallHandler([](const MethodCall &call, const MethodResultSender &result) {
        // The detail is sent as an int and read back below with toLongLong, since integers come
        // out of the codec as 64-bit values.
        if (call.method == "fail")
            result.error("CODE", "message", 7);
        else
            result.notImplemented();
    });
    MethodChannel client("test/errors", *app);
    auto failed = call(client, "fail");
    ASSERT_TRUE(failed && failed->isError());
    EXPECT_EQ(failed->errorCode, "CODE");
    EXPECT_EQ(failed->errorMessage, "message");
    EXPECT_EQ(failed->errorDetails.toLongLong(), 7);

    EXPECT_TRUE(call(client, "other")->isNotImplemented());
    // No handler was set for this channel name, and the caller sees the same answer as for an
    // unknown method.
    EXPECT_TRUE(call(MethodChannel("test/nobody", *app), "anything")->isNotImplemented());
}

TEST_F(Sides, DeliveryIsAsynchronousAndHandlerIsLookedUpAtDelivery)
{
    MethodChannel native("test/swap", *platform);
    native.setMethodCallHandler([](const MethodCall &, const MethodResultSender &r) { r.success("old"); });
    std::optional<MethodResult> result;
    // Becomes true only after invokeMethod has returned, so a reply delivered inside the call
    // would find it false and fail the check.
    bool returned = false;
    MethodChannel("test/swap", *app).invokeMethod("m", {}, &owner, [&](const MethodResult &r) {
        EXPECT_TRUE(returned) << "a reply must never arrive inside invokeMethod";
        result = r;
    });
    returned = true;
    // Replaced while the message is in flight: the new handler answers.
    native.setMethodCallHandler([](const MethodCall &, const MethodResultSender &r) { r.success("new"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 2000));
    EXPECT_EQ(result->value.toString(), "new");
}

TEST_F(Sides, MessagesAreCopies)
{
    QVariantMap received;
    MethodChannel native("test/copy", *platform);
    native.setMethodCallHandler([&](const MethodCall &call, const MethodResultSender &r) {
        received = call.arguments.toMap();
        r.success();
    });
    QVariantMap sent{{"k", "before"}};
    std::optional<MethodResult> done;
    MethodChannel("test/copy", *app).invokeMethod("m", sent, &owner, [&](const MethodResult &r) { done = r; });
    // Both changes come after the send but before the event loop delivers it. The handler must
    // still see one entry, k with the value before.
    sent.insert("k", "after");
    sent.insert("extra", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, 2000));
    EXPECT_EQ(received, (QVariantMap{{"k", "before"}}));
}

TEST_F(Sides, ReplyToDestroyedContextIsDropped)
{
    MethodChannel native("test/ctx", *platform);
    native.setMethodCallHandler([](const MethodCall &, const MethodResultSender &r) { r.success(1); });
    bool ran = false;
    auto *context = new QObject;
    MethodChannel("test/ctx", *app).invokeMethod("m", {}, context, [&](const MethodResult &) { ran = true; });
    // The context goes away while the call is in flight, so the callback must not run even though
    // the handler answers.
    delete context;
    // There is no event to wait for when the expected result is silence, so the loop simply runs
    // for a fixed time.
    QTest::qWait(50);
    EXPECT_FALSE(ran);
}

TEST_F(Sides, OnlyTheFirstReplyCounts)
{
    // Set on the messenger itself rather than through a MethodChannel, so the handler holds the
    // raw reply function and can call it twice with encoded results.
    platform->setMessageHandler("test/twice", [](const QByteArray &, const BinaryMessenger::Reply &reply) {
        reply(MethodCodec::encodeResult(MethodResult::success(1)));
        reply(MethodCodec::encodeResult(MethodResult::success(2)));
    });
    int replies = 0;
    MethodChannel("test/twice", *app).invokeMethod("m", {}, &owner, [&](const MethodResult &r) {
        ++replies;
        EXPECT_EQ(r.value.toLongLong(), 1);
    });
    QTest::qWait(50);
    EXPECT_EQ(replies, 1);
}

namespace {
// Keeps the sink it is given so that a test can push events by hand, and counts cancellations. The
// sink stays empty until the listen request has been delivered.
struct CountingStream : StreamHandler
{
    std::optional<EventSink> sink;
    int cancels = 0;
    std::optional<MethodResult> onListen(const QVariant &, const EventSink &s) override
    {
        sink = s;
        // An empty optional reports no error, so the stream counts as opened.
        return std::nullopt;
    }
    void onCancel(const QVariant &) override { ++cancels; }
};
} // namespace

TEST_F(Sides, EventStreamDeliversEventsErrorsAndEndUntilCancelled)
{
    auto stream = std::make_shared<CountingStream>();
    EventChannel("test/events", *platform).setStreamHandler(stream);
    QVariantList events;
    QStringList errors;
    bool done = false;
    EventSubscription subscription = EventChannel("test/events", *app)
                                         .listen(
                                             {}, &owner, [&](const QVariant &e) { events.append(e); },
                                             [&](const MethodResult &e) { errors.append(e.errorCode); },
                                             [&] { done = true; });
    // The listen request travels asynchronously too; using the sink before this point would read
    // an empty optional.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stream->sink.has_value(); }, 2000));
    stream->sink->success("a");
    stream->sink->error("E");
    stream->sink->success(QVariantMap{{"n", 2}});
    // The error was sent between the two events, so once the second event is in, the error must
    // have arrived as well if order is kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == 2; }, 2000));
    EXPECT_EQ(events.at(0).toString(), "a");
    EXPECT_EQ(errors, QStringList{"E"});
    stream->sink->endOfStream();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));

    subscription.cancel();
    // Cancelling after the stream has ended must still reach the handler, and exactly once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stream->cancels == 1; }, 2000));
    EXPECT_FALSE(stream->sink->isActive());
    // Sending into a cancelled sink must have no effect: the count stays at the two events
    // received earlier.
    stream->sink->success("late");
    QTest::qWait(20);
    EXPECT_EQ(events.size(), 2);
}
