// Which failures are sent again, how often, and what the caller sees.
#include "http/call.h"
#include "http/client.h"
#include "http/retry_interceptor.h"
#include "http_test_util.h"
#include "support/fake_http_server.h"
#include "support/stalled_listener.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace http;
using namespace http::test;
using Action = FakeHttpReply::Action;

namespace {

/// Counts attempts (every attempt runs the request steps) and the "retries" value each carried.
class AttemptCounter : public Interceptor
{
public:
    void onRequest(Request request, const RequestHandler &handler) override
    {
        // The first attempt has no "retries" entry and is recorded as 0; each re-send carries its
        // number. A request that fails until the limit of 2 leaves {0, 1, 2}.
        retries.append(request.extra.value(QStringLiteral("retries"), 0).toInt());
        handler.next(std::move(request));
    }
    QList<int> retries;
};

/// A client with an attempt counter in front of the retry step (short delay).
struct Harness
{
    explicit Harness(const QUrl &baseUrl)
        : client(testOptions(baseUrl))
    {
        client.addInterceptor(counter);
        RetryPolicy policy;
        policy.delay = kTestRetryDelay;
        // The step gets the address of this harness's own client to send through again, so a
        // harness must stay where it was built while a request is under way.
        client.addInterceptor(std::make_shared<RetryInterceptor>(&client, policy));
    }

    // Gives an empty optional if no result came, so the tests check the optional before they look
    // inside.
    std::optional<Result> run(Method method)
    {
        return waitFor([&](Callback done) {
            if (method == Method::get)
                client.get(QStringLiteral("/x"), {}, nullptr, done);
            else
                client.post(QStringLiteral("/x"), QVariantMap{{QStringLiteral("a"), 1}}, contentType::kForm, nullptr,
                            done);
        });
    }

    Client client;
    // The default initializer runs after client is built but before the constructor body, so
    // addInterceptor(counter) never gets a null pointer. The harness keeps its own reference to
    // read the count after the run.
    std::shared_ptr<AttemptCounter> counter = std::make_shared<AttemptCounter>();
};

TEST(RetryPolicy, RetryableFailuresTable)
{
    // The rows pin down one rule: a failure before sending is repeated for both methods, as the
    // server has seen nothing; after sending only a GET is repeated, and not after a time-out or a
    // bad status. A cancel is final either way. remoteClosed has two rows because beforeSend alone
    // decides there whether a POST goes out again.
    struct Case
    {
        ErrorKind kind;
        bool beforeSend;
        bool get;  // retried for a GET
        bool post; // retried for a POST
    };
    const Case cases[] = {
        {ErrorKind::connectTimeout, true, true, true},    {ErrorKind::connectionRefused, true, true, true},
        {ErrorKind::hostNotFound, true, true, true},      {ErrorKind::tlsHandshake, true, true, true},
        {ErrorKind::remoteClosed, true, true, true},      {ErrorKind::remoteClosed, false, true, false},
        {ErrorKind::unreadableReply, false, true, false}, {ErrorKind::other, false, true, false},
        {ErrorKind::receiveTimeout, false, false, false}, {ErrorKind::sendTimeout, false, false, false},
        {ErrorKind::badResponse, false, false, false},    {ErrorKind::cancel, false, false, false},
        {ErrorKind::cancel, true, false, false},
    };
    for (const Case &c : cases) {
        Error error = Error::make(c.kind, {}, {}, c.beforeSend);
        error.request.method = Method::get;
        EXPECT_EQ(RetryPolicy::isRetryable(error), c.get) << errorKindName(c.kind) << " GET " << c.beforeSend;
        error.request.method = Method::post;
        EXPECT_EQ(RetryPolicy::isRetryable(error), c.post) << errorKindName(c.kind) << " POST " << c.beforeSend;
    }
    // Two retries mean three attempts in all. The tests that send requests set a short delay of
    // their own, so they would not notice a change of the one-second default.
    EXPECT_EQ(RetryPolicy::kMaxRetries, 2);
    EXPECT_EQ(RetryPolicy::kRetryDelay, std::chrono::milliseconds(1000));
}

TEST(RetryPolicy, CountStopsAtTheLimit)
{
    // The count lives in the request's extra map, not in the policy, so one const policy can judge
    // every attempt. A missing entry counts as 0 and 1 is below the limit of 2, so both allow a
    // re-send; 2 has reached it.
    Error error = Error::make(ErrorKind::connectionRefused, {}, {});
    const RetryPolicy policy;
    EXPECT_TRUE(policy.shouldRetry(error));
    error.request.extra.insert(QStringLiteral("retries"), 1);
    EXPECT_TRUE(policy.shouldRetry(error));
    error.request.extra.insert(QStringLiteral("retries"), 2);
    EXPECT_FALSE(policy.shouldRetry(error));
}

TEST(Retry, RefusedIsSentThreeTimesAndTheFirstFailureIsReported)
{
    for (Method method : {Method::get, Method::post}) {
        // Nothing listens on this port, so the connection is refused before any byte of the
        // request goes out, and a POST is repeated just like a GET.
        Harness h(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
        const auto result = h.run(method);
        ASSERT_TRUE(result && !result->isOk());
        EXPECT_EQ(result->error().kind, ErrorKind::connectionRefused);
        EXPECT_EQ(h.counter->retries, (QList<int>{0, 1, 2})) << methodName(method).constData();
        // The caller sees the failure of the first attempt.
        EXPECT_FALSE(result->error().request.extra.contains(QStringLiteral("retries")));
    }
}

TEST(Retry, ConnectTimeoutIsRetriedForPost)
{
    StalledListener stalled;
    ASSERT_TRUE(stalled.isValid());
    Harness h(stalled.url());
    const auto result = h.run(Method::post);
    ASSERT_TRUE(result && !result->isOk());
    EXPECT_EQ(result->error().kind, ErrorKind::connectTimeout);
    EXPECT_EQ(h.counter->retries.size(), 3);
}

TEST(Retry, SentFailuresAreRetriedForGetOnly)
{
    for (Action action : {Action::reset, Action::closeWithoutReply}) {
        FakeHttpServer server;
        ASSERT_TRUE(server.listen());
        server.setFallback(FakeHttpReply::withAction(action));

        Harness get(server.url());
        auto result = get.run(Method::get);
        ASSERT_TRUE(result && !result->isOk());
        EXPECT_EQ(result->error().kind, ErrorKind::remoteClosed);
        // Tried again, but Qt's own re-sends on a dropped connection count: three writes at most.
        EXPECT_GE(get.counter->retries.size(), 1) << int(action);
        // A re-send waits one delay first; three delays give a late one time to arrive and be
        // counted.
        spin(kTestRetryDelay * 3);
        EXPECT_GE(server.requestCount(), 2);
        EXPECT_LE(server.requestCount(), 3);

        server.clearRequests();
        Harness post(server.url());
        result = post.run(Method::post);
        ASSERT_TRUE(result && !result->isOk());
        EXPECT_EQ(result->error().kind, ErrorKind::remoteClosed);
        // This flag is what stops the POST: with beforeSend true the same error kind would be sent
        // again.
        EXPECT_FALSE(result->error().beforeSend);
        EXPECT_EQ(post.counter->retries.size(), 1) << int(action);
        spin(kTestRetryDelay * 3);
        EXPECT_EQ(server.requestCount(), 1) << "a POST the server received must not arrive twice";
    }
}

TEST(Retry, TimeoutsAndBadStatusesAreNotRetried)
{
    const FakeHttpReply replies[] = {
        FakeHttpReply::withAction(Action::hang),
        FakeHttpReply::text("missing", 404),
        FakeHttpReply::text("down", 500),
    };
    for (const FakeHttpReply &reply : replies) {
        FakeHttpServer server;
        ASSERT_TRUE(server.listen());
        server.setFallback(reply);
        for (Method method : {Method::get, Method::post}) {
            Harness h(server.url());
            const auto result = h.run(method);
            ASSERT_TRUE(result && !result->isOk());
            EXPECT_EQ(h.counter->retries.size(), 1) << errorKindName(result->error().kind);
        }
        // One GET and one POST reach each server, one write apiece. A single re-send would make it
        // 3.
        EXPECT_EQ(server.requestCount(), 2);
    }
}

/// Rejects the first attempt's reply as unreadable, as an app's envelope step does with a bad body.
class FirstReplyUnreadable : public Interceptor
{
public:
    void onResponse(Response response, const ResponseHandler &handler) override
    {
        // Only the attempt with count 0 is rejected. The re-send has count 1 and passes, so the
        // call succeeds on its second try.
        if (RetryPolicy::retriesOf(response.request) == 0)
            handler.reject(Error::make(ErrorKind::unreadableReply, QStringLiteral("bad"), response.request));
        else
            handler.next(std::move(response));
    }
};

/// Runs a hook on every failure that passes by.
class OnError : public Interceptor
{
public:
    explicit OnError(std::function<void()> hook)
        : m_hook(std::move(hook))
    {
    }
    void onError(Error error, const ErrorHandler &handler) override
    {
        // The hook runs before the error is passed on, so whatever it does is done when the next
        // step handles the failure.
        m_hook();
        handler.next(std::move(error));
    }

private:
    std::function<void()> m_hook;
};

TEST(Retry, ReplyOfAReSendReachesTheCaller)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.setFallback(FakeHttpReply::json(R"({"code":0})"));
    Client client(testOptions(server.url()));
    auto counter = std::make_shared<AttemptCounter>();
    client.addInterceptor(counter);
    client.addInterceptor(std::make_shared<FirstReplyUnreadable>());
    // Added last, so the rejection from the step before reaches it. The braces set a limit of 2
    // and the short test delay.
    client.addInterceptor(std::make_shared<RetryInterceptor>(&client, RetryPolicy{2, kTestRetryDelay}));

    const auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/x"), {}, nullptr, done); });
    ASSERT_TRUE(result && result->isOk());
    // The default of -1 keeps a missing code from passing as 0.
    EXPECT_EQ(result->response().data.toObject().value("code").toInt(-1), 0);
    EXPECT_EQ(counter->retries, (QList<int>{0, 1}));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST(Retry, DestroyedContextStopsFurtherAttempts)
{
    Client client(testOptions(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()))));
    auto counter = std::make_shared<AttemptCounter>();
    auto *context = new QObject;
    client.addInterceptor(counter);
    // The context goes away while the first re-send is waiting for its delay.
    client.addInterceptor(std::make_shared<OnError>([&context] {
        // The pointer is captured by reference and set to null after the delete, so a second
        // failure would only delete a null pointer, which does nothing.
        delete context;
        context = nullptr;
    }));
    client.addInterceptor(std::make_shared<RetryInterceptor>(&client, RetryPolicy{2, kTestRetryDelay}));
    bool called = false;
    client.get(QStringLiteral("/x"), {}, context, [&](const Result &) { called = true; });
    // No callback is expected, so there is nothing to wait for but time. Ten delays leave room for
    // both re-sends, had they been scheduled.
    spin(kTestRetryDelay * 10);
    EXPECT_FALSE(called);
    EXPECT_EQ(counter->retries.size(), 1);
}

} // namespace
