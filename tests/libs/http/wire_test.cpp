// What reaches a peer that reads a request and then fails: how many times each request arrives,
// how the failure is reported and how long it takes. The peer is a bare TCP socket, so every
// request Qt puts on the wire (its own silent re-sends included) is counted.
#include "http/call.h"
#include "http/client.h"
#include "http/retry_interceptor.h"
#include "http_test_util.h"
#include "support/fake_http_server.h"
#include "support/raw_http_peer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace http;
using namespace http::test;
using Behaviour = RawHttpPeer::Behaviour;

namespace {

enum class Sent { get, postWithBody, postWithoutBody };

struct WireCase
{
    const char *name;
    Sent sent;
    Behaviour behaviour;
    // How many requests the peer may receive: a GET that was sent is tried again, and Qt may
    // write it twice in one attempt, so it arrives two or three times.
    int fewestReceived;
    int mostReceived;
    ErrorKind kind;
};

void PrintTo(const WireCase &c, std::ostream *out)
{
    *out << c.name;
}

class WireTest : public ::testing::TestWithParam<WireCase>
{
};

TEST_P(WireTest, EachRequestReachesThePeerAsOftenAsAllowed)
{
    const WireCase &c = GetParam();
    RawHttpPeer peer(c.behaviour);
    ASSERT_TRUE(peer.listen());
    Client client(testOptions(peer.url()));
    RetryPolicy policy;
    policy.delay = kTestRetryDelay;
    client.addInterceptor(std::make_shared<RetryInterceptor>(&client, policy));

    QElapsedTimer clock;
    clock.start();
    const auto result = waitFor([&](Callback done) {
        switch (c.sent) {
        case Sent::get:
            client.get(QStringLiteral("/shop/order/count"), {}, nullptr, done);
            break;
        case Sent::postWithBody:
            client.post(QStringLiteral("/user/logout"), QVariantMap{{QStringLiteral("a"), 1}}, contentType::kForm,
                        nullptr, done);
            break;
        case Sent::postWithoutBody:
            client.post(QStringLiteral("/user/logout"), QVariantMap(), contentType::kForm, nullptr, done);
            break;
        }
    });
    const qint64 took = clock.elapsed();
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->isOk());
    spin(std::chrono::milliseconds(100)); // anything sent late would arrive now
    EXPECT_GE(peer.requestCount(), c.fewestReceived) << peer.requestLines().join(" | ").toStdString();
    EXPECT_LE(peer.requestCount(), c.mostReceived) << peer.requestLines().join(" | ").toStdString();
    EXPECT_EQ(result->error().kind, c.kind) << result->error().message.toStdString();
    EXPECT_FALSE(result->error().beforeSend);
    std::cout << "[ timing   ] " << c.name << ": " << took << " ms, " << peer.requestCount() << " request(s)\n";
}

// Receive time-outs are never retried; a GET that was sent arrives at most three times in all (Qt's
// own re-sends count); a POST that may have been sent arrives once, with or without a body.
INSTANTIATE_TEST_SUITE_P(
    Peers, WireTest,
    ::testing::Values(
        WireCase{"GetNeverAnswered", Sent::get, Behaviour::NeverAnswer, 1, 1, ErrorKind::receiveTimeout},
        WireCase{"GetClosed", Sent::get, Behaviour::Close, 2, 3, ErrorKind::remoteClosed},
        WireCase{"GetReset", Sent::get, Behaviour::Reset, 2, 3, ErrorKind::remoteClosed},
        // Qt 6.4 itself writes a GET up to four times in one attempt when the answer is no HTTP;
        // no attempt of ours follows such a run.
        WireCase{"GetGarbage", Sent::get, Behaviour::Garbage, 2, 4, ErrorKind::remoteClosed},
        WireCase{"PostNeverAnswered", Sent::postWithBody, Behaviour::NeverAnswer, 1, 1, ErrorKind::receiveTimeout},
        WireCase{"PostClosed", Sent::postWithBody, Behaviour::Close, 1, 1, ErrorKind::remoteClosed},
        WireCase{"PostReset", Sent::postWithBody, Behaviour::Reset, 1, 1, ErrorKind::remoteClosed},
        WireCase{"PostGarbage", Sent::postWithBody, Behaviour::Garbage, 1, 1, ErrorKind::remoteClosed},
        WireCase{"EmptyPostNeverAnswered", Sent::postWithoutBody, Behaviour::NeverAnswer, 1, 1,
                 ErrorKind::receiveTimeout},
        WireCase{"EmptyPostClosed", Sent::postWithoutBody, Behaviour::Close, 1, 1, ErrorKind::remoteClosed},
        WireCase{"EmptyPostReset", Sent::postWithoutBody, Behaviour::Reset, 1, 1, ErrorKind::remoteClosed},
        WireCase{"EmptyPostGarbage", Sent::postWithoutBody, Behaviour::Garbage, 1, 1, ErrorKind::remoteClosed}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST(Redirects, SessionHeadersNeverLeaveTheOrigin)
{
    FakeHttpServer api;
    FakeHttpServer other;
    ASSERT_TRUE(api.listen());
    ASSERT_TRUE(other.listen());
    const auto redirectTo = [](const QUrl &target) {
        FakeHttpReply reply = FakeHttpReply::text("", 302);
        reply.headers.append({"Location", target.toEncoded()});
        return reply;
    };
    api.route("GET", QStringLiteral("/away"), redirectTo(other.url(QStringLiteral("/landed"))));
    api.route("GET", QStringLiteral("/home"), redirectTo(api.url(QStringLiteral("/landed"))));
    api.route("GET", QStringLiteral("/landed"), FakeHttpReply::json(R"({"code":0})"));
    other.setFallback(FakeHttpReply::json(R"({"code":0})"));

    ClientOptions options = testOptions(api.url());
    options.headers.set("uid", "7");
    options.headers.set("token", "session-token");
    options.headers.set("rid", "rid-1");
    Client client(options);

    // Within the origin the redirect is followed with the session.
    auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/home"), {}, nullptr, done); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isOk());
    ASSERT_EQ(api.requestCount(), 2);
    EXPECT_EQ(api.requests().at(1).header("token"), QByteArray("session-token"));

    // To another origin it is not followed: the session stays home and the call fails.
    result = waitFor([&](Callback done) { client.get(QStringLiteral("/away"), {}, nullptr, done); });
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->isOk());
    EXPECT_EQ(result->error().kind, ErrorKind::badResponse);
    spin(std::chrono::milliseconds(100));
    for (const FakeHttpRequest &request : other.requests()) {
        for (const char *header : {"uid", "token", "rid"})
            EXPECT_TRUE(request.header(header).isNull()) << header;
    }
}
