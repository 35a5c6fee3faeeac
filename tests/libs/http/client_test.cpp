// Requests on the wire, replies, the interceptor chain and the lifetime of calls.
#include "http/call.h"
#include "http/client.h"
#include "http_test_util.h"
#include "support/fake_http_server.h"

#include <QJsonObject>
#include <QPointer>
#include <gtest/gtest.h>

using namespace http;
using namespace http::test;

namespace {

using Pairs = QList<QPair<QString, QString>>;

/// A client test with a fake server listening.
class ClientTest : public ::testing::Test
{
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs against a
    // server that isn't listening.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // Clients are locals of the test bodies, so they are destroyed before this server.
    FakeHttpServer server;
};

/// Records the order in which the chain runs and can change or short-cut each step.
class Recorder : public Interceptor
{
public:
    // The log is borrowed and shared by several recorders, which is how one list shows their
    // relative order. It must outlive the client that runs them.
    Recorder(QString name, QStringList *log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

    void onRequest(Request request, const RequestHandler &handler) override
    {
        m_log->append(m_name + QStringLiteral(":request"));
        // Appends to what earlier steps left, so the header spells the order of the chain: empty,
        // then "A", then "AB".
        request.headers.set("x-seen-by", request.headers.value("x-seen-by") + m_name.toLatin1());
        handler.next(std::move(request));
    }
    void onResponse(Response response, const ResponseHandler &handler) override
    {
        m_log->append(m_name + QStringLiteral(":response"));
        // A reply that isn't a JSON object reads as an empty one here, so its data is replaced by
        // an object holding just the added key.
        QJsonObject data = response.data.toObject();
        data.insert(QStringLiteral("seenBy"), data.value(QStringLiteral("seenBy")).toString() + m_name);
        response.data = data;
        handler.next(std::move(response));
    }
    void onError(Error error, const ErrorHandler &handler) override
    {
        // The kind is part of the entry, so a test can tell a cancelled call from a failed status
        // by the log alone.
        m_log->append(m_name + QStringLiteral(":error:") + QString::fromLatin1(errorKindName(error.kind)));
        handler.next(std::move(error));
    }

private:
    QString m_name;
    QStringList *m_log;
};

TEST_F(ClientTest, GetSendsBaseHeadersAndEncodedQuery)
{
    server.route("GET", QStringLiteral("/shop/list"), FakeHttpReply::json(R"({"code":0})"));
    ClientOptions options = testOptions(server.url());
    options.headers.set("app_name", "station");
    options.headers.set("platform", "ios");
    Client client(options);
    client.headers().set("platform", "android"); // base headers can change between calls
    // A QVariantMap iterates in key order, so the query goes out as n, on, q whatever the order
    // here. The entry with an invalid value is left out entirely, and 2.0 is written as 2.
    const QVariantMap query{{QStringLiteral("q"), QStringLiteral("a+b&c=d 站")},
                            {QStringLiteral("on"), true},
                            {QStringLiteral("gone"), QVariant()},
                            {QStringLiteral("n"), 2.0}};
    const auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/shop/list"), query, nullptr, done); });
    ASSERT_TRUE(result && result->isOk());
    // Stops the test before the first request is read from a list that could be empty.
    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpRequest &seen = server.requests().first();
    EXPECT_EQ(seen.method, QByteArray("GET"));
    // A literal plus sign must become %2B because form-style readers take a bare one for a space.
    // The Chinese character is sent as its three UTF-8 bytes, E7 AB 99.
    EXPECT_EQ(seen.rawQuery, QByteArray("n=2&on=true&q=a%2Bb%26c%3Dd%20%E7%AB%99"));
    EXPECT_EQ(seen.query(), (Pairs{{"n", "2"}, {"on", "true"}, {"q", QStringLiteral("a+b&c=d 站")}}));
    EXPECT_EQ(seen.header("app_name"), QByteArray("station"));
    EXPECT_EQ(seen.header("platform"), QByteArray("android"));
    EXPECT_TRUE(seen.body.isEmpty());
}

TEST_F(ClientTest, PostEncodesFormAndJsonBodies)
{
    Client client(testOptions(server.url()));
    const QVariantMap data{{QStringLiteral("phone"), QStringLiteral("138 0000+1")},
                           {QStringLiteral("period"), 1},
                           {QStringLiteral("ok"), false}};

    // No route is set for either path, so the test asks only that the call ended and then looks at
    // what the server received.
    auto result = waitFor(
        [&](Callback done) { client.post(QStringLiteral("/form"), data, contentType::kForm, nullptr, done); });
    ASSERT_TRUE(result);
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().at(0).header("Content-Type"), QByteArray(contentType::kForm));
    // Pairs are in key order here too. The space becomes %20 and the plus %2B, so "138 0000+1" is
    // read back unchanged.
    EXPECT_EQ(server.requests().at(0).body, QByteArray("ok=false&period=1&phone=138%200000%2B1"));
    EXPECT_EQ(server.requests().at(0).form(), (Pairs{{"ok", "false"}, {"period", "1"}, {"phone", "138 0000+1"}}));

    // A list at the top level must be sent as a JSON array, without an object around it.
    const QVariantList records{QVariantMap{{QStringLiteral("type"), QStringLiteral("http_error")}}};
    result = waitFor(
        [&](Callback done) { client.post(QStringLiteral("/json"), records, contentType::kJson, nullptr, done); });
    ASSERT_TRUE(result);
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests().at(1).header("content-type"), QByteArray(contentType::kJson));
    EXPECT_EQ(server.requests().at(1).body, QByteArray(R"([{"type":"http_error"}])"));
}

TEST_F(ClientTest, ReplyCarriesStatusHeadersBodyAndJson)
{
    // 201 rather than the usual 200 shows that the status is taken from the reply.
    FakeHttpReply reply = FakeHttpReply::json(R"({"code":0,"data":{"n":1}})", 201);
    reply.headers.append(qMakePair(QByteArray("X-Trace"), QByteArray("t-1")));
    server.route("GET", QStringLiteral("/json"), reply);
    server.route("GET", QStringLiteral("/text"), FakeHttpReply::text("hello"));
    Client client(testOptions(server.url()));

    auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/json"), {}, nullptr, done); });
    ASSERT_TRUE(result && result->isOk());
    const Response &response = result->response();
    EXPECT_EQ(response.status, 201);
    // The lookup uses lower case while the server sent "X-Trace", as header names don't depend on
    // case.
    EXPECT_EQ(response.headers.value("x-trace"), QByteArray("t-1"));
    EXPECT_EQ(response.body, QByteArray(R"({"code":0,"data":{"n":1}})"));
    EXPECT_EQ(response.data.toObject().value("data").toObject().value("n").toInt(), 1);
    EXPECT_EQ(response.request.path, QStringLiteral("/json"));

    result = waitFor([&](Callback done) { client.get(QStringLiteral("/text"), {}, nullptr, done); });
    ASSERT_TRUE(result && result->isOk());
    EXPECT_EQ(result->response().body, QByteArray("hello"));
    // Text that isn't JSON is still a successful reply; undefined data is how a caller tells that
    // no document could be read.
    EXPECT_TRUE(result->response().data.isUndefined());
}

TEST_F(ClientTest, AbsoluteUrlIgnoresTheBaseUrl)
{
    server.route("GET", QStringLiteral("/version"), FakeHttpReply::json(R"({"code":200})"));
    // The base address differs from the fake server's, so the request can reach that server only
    // if the full URL replaces the base.
    Client client(testOptions(QUrl(QStringLiteral("http://127.0.0.1:1"))));
    const auto result = waitFor(
        [&](Callback done) { client.get(server.url(QStringLiteral("/version")).toString(), {}, nullptr, done); });
    ASSERT_TRUE(result && result->isOk());
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(ClientTest, InterceptorsRunInOrderAndChangeRequestAndReply)
{
    server.setFallback(FakeHttpReply::json(R"({"code":0})"));
    QStringList log;
    Client client(testOptions(server.url()));
    client.addInterceptor(std::make_shared<Recorder>(QStringLiteral("A"), &log));
    client.addInterceptor(std::make_shared<Recorder>(QStringLiteral("B"), &log));

    const auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/x"), {}, nullptr, done); });
    ASSERT_TRUE(result && result->isOk());
    // Replies pass through the steps in the order they were added, the same as requests, and not
    // in reverse.
    EXPECT_EQ(log, (QStringList{"A:request", "B:request", "A:response", "B:response"}));
    EXPECT_EQ(server.requests().at(0).header("x-seen-by"), QByteArray("AB"));
    EXPECT_EQ(result->response().data.toObject().value("seenBy").toString(), "AB");

    log.clear();
    // A 503 counts as a failure although a reply arrived: both steps see it in their error method
    // and neither in its response method.
    server.setFallback(FakeHttpReply::text("down", 503));
    const auto failed = waitFor([&](Callback done) { client.get(QStringLiteral("/x"), {}, nullptr, done); });
    ASSERT_TRUE(failed && !failed->isOk());
    EXPECT_EQ(log, (QStringList{"A:request", "B:request", "A:error:badResponse", "B:error:badResponse"}));
}

/// An interceptor made of lambdas, for one-off behaviour.
class Lambdas : public Interceptor
{
public:
    // An empty function means the step passes through. Tests keep a pointer to the interceptor and
    // swap these between calls, so one client serves several cases.
    std::function<void(Request, const RequestHandler &)> request;
    std::function<void(Response, const ResponseHandler &)> response;
    std::function<void(Error, const ErrorHandler &)> error;

    void onRequest(Request r, const RequestHandler &h) override
    {
        // Calling an empty std::function would throw, so the base class's own step runs when none
        // is set. Just one branch is evaluated, so the argument is moved once.
        request ? request(std::move(r), h) : Interceptor::onRequest(std::move(r), h);
    }
    void onResponse(Response r, const ResponseHandler &h) override
    {
        response ? response(std::move(r), h) : Interceptor::onResponse(std::move(r), h);
    }
    void onError(Error e, const ErrorHandler &h) override
    {
        error ? error(std::move(e), h) : Interceptor::onError(std::move(e), h);
    }
};

TEST_F(ClientTest, InterceptorsCanResolveAndReject)
{
    // The server could answer, so a request count of zero below shows that the interceptor really
    // kept the call from being sent.
    server.setFallback(FakeHttpReply::json(R"({"code":0})"));
    QStringList log;
    Client client(testOptions(server.url()));
    auto first = std::make_shared<Lambdas>();
    // Added ahead of the recorder, so the recorder's log shows which later steps still run after
    // this one resolves or rejects.
    client.addInterceptor(first);
    client.addInterceptor(std::make_shared<Recorder>(QStringLiteral("R"), &log));

    // A request step that answers by itself: nothing is sent, no later step runs.
    first->request = [](Request r, const RequestHandler &h) {
        Response cached;
        cached.status = 200;
        cached.data = QJsonObject{{QStringLiteral("cached"), true}};
        cached.request = r;
        h.resolve(cached);
        h.next(r); // a second call on the same handler does nothing
    };
    auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/x"), {}, nullptr, done); });
    ASSERT_TRUE(result && result->isOk());
    EXPECT_TRUE(result->response().data.toObject().value("cached").toBool());
    EXPECT_EQ(server.requestCount(), 0);
    // An empty log means that resolving at the request step skips the recorder's response step as
    // well as its request step.
    EXPECT_TRUE(log.isEmpty());

    // A response step that cannot read the reply turns it into an error for the error steps.
    first->request = nullptr;
    first->response = [](Response r, const ResponseHandler &h) {
        h.reject(Error::make(ErrorKind::unreadableReply, QStringLiteral("not an envelope"), r.request));
    };
    result = waitFor([&](Callback done) { client.get(QStringLiteral("/x"), {}, nullptr, done); });
    ASSERT_TRUE(result && !result->isOk());
    EXPECT_EQ(result->error().kind, ErrorKind::unreadableReply);
    // The request had already gone out when its reply was rejected, so the error must not claim
    // otherwise.
    EXPECT_FALSE(result->error().beforeSend);
    // After the rejection the recorder gets the error and not the response, while its request step
    // ran as usual.
    EXPECT_EQ(log, (QStringList{"R:request", "R:error:unreadableReply"}));

    // An error step may recover with a reply of its own.
    log.clear();
    first->response = nullptr;
    first->error = [](Error e, const ErrorHandler &h) {
        Response fallback;
        // 299 can't come from the server, which sends 500, so seeing it proves that the caller got
        // the replacement. The call then counts as successful.
        fallback.status = 299;
        fallback.request = e.request;
        h.resolve(fallback);
    };
    server.setFallback(FakeHttpReply::text("", 500));
    result = waitFor([&](Callback done) { client.get(QStringLiteral("/x"), {}, nullptr, done); });
    ASSERT_TRUE(result && result->isOk());
    EXPECT_EQ(result->response().status, 299);
}

TEST_F(ClientTest, DestroyedContextAbortsTheCallWithoutCallback)
{
    // The reply is held back for 200 ms so the context can be destroyed while the call is open.
    // The 400 ms spin afterwards leaves time for a late callback to show itself.
    server.setFallback(FakeHttpReply::json(R"({"code":0})").delayed(std::chrono::milliseconds(200)));
    Client client(testOptions(server.url()));
    bool called = false;
    auto *context = new QObject;
    QPointer<Call> call = client.get(QStringLiteral("/x"), {}, context, [&](const Result &) { called = true; });
    // Deleting the context before the request arrived would test a call that was never sent.
    ASSERT_TRUE(server.waitForRequests(1, kWaitLimit));
    delete context;
    spin(std::chrono::milliseconds(400));
    EXPECT_FALSE(called);
    // QPointer turns null when its object is destroyed, so this checks that the call itself is
    // gone and not merely silent.
    EXPECT_TRUE(call.isNull());
}

TEST_F(ClientTest, DestroyedClientAbortsItsCalls)
{
    server.setFallback(FakeHttpReply::withAction(FakeHttpReply::Action::hang));
    // Lives outside the inner block because the callback refers to it and could still run after
    // the client is destroyed.
    bool called = false;
    {
        Client client(testOptions(server.url()));
        client.get(QStringLiteral("/x"), {}, nullptr, [&](const Result &) { called = true; });
        // The client must go out of scope with its request already at the server, or there would
        // be no open call to abort.
        ASSERT_TRUE(server.waitForRequests(1, kWaitLimit));
    }
    spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(called);
}

TEST_F(ClientTest, CancelFailsThroughTheErrorSteps)
{
    server.setFallback(FakeHttpReply::withAction(FakeHttpReply::Action::hang));
    QStringList log;
    Client client(testOptions(server.url()));
    client.addInterceptor(std::make_shared<Recorder>(QStringLiteral("R"), &log));
    const auto result = waitFor([&](Callback done) {
        Call *call = client.get(QStringLiteral("/x"), {}, nullptr, done);
        // Cancelling is tied to the server's signal, so it happens once the request has arrived.
        // Unlike a destroyed context or client, an explicit cancel still ends in the caller's
        // callback, with the cancel error, after passing through the error steps.
        QObject::connect(&server, &FakeHttpServer::requestReceived, call, &Call::cancel);
    });
    ASSERT_TRUE(result && !result->isOk());
    EXPECT_EQ(result->error().kind, ErrorKind::cancel);
    EXPECT_EQ(log, (QStringList{"R:request", "R:error:cancel"}));
}

} // namespace
