// How each way of failing reaches the caller: its kind and whether the request had been sent.
#include "http/call.h"
#include "http/client.h"
#include "http_test_util.h"
#include "support/fake_http_server.h"
#include "support/stalled_listener.h"

#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace http;
using namespace http::test;
using Action = FakeHttpReply::Action;

namespace {

/// A way for the server to fail and what the caller must see.
struct FailureCase
{
    // Also becomes the generated test's name, so it must stay unique once its spaces are replaced
    // by underscores.
    const char *name;
    FakeHttpReply reply;
    ErrorKind kind;
    // True when the failure came before the request went out, false once the server may have
    // received it.
    bool beforeSend;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, the
// struct would appear in the output as raw bytes.
void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

FakeHttpReply garbage(const QByteArray &bytes)
{
    FakeHttpReply reply = FakeHttpReply::withAction(FakeHttpReply::Action::garbage);
    reply.body = bytes;
    return reply;
}

/// Runs each failure case for a GET and a POST.
class FailureTest : public ::testing::TestWithParam<FailureCase>
{
};

// Server and client are built anew for each method, so nothing carries over from the GET to the
// POST. Both methods must report the same kind and the same beforeSend.
TEST_P(FailureTest, ReportsKindAndMoment)
{
    const FailureCase &c = GetParam();
    for (Method method : {Method::get, Method::post}) {
        FakeHttpServer server;
        ASSERT_TRUE(server.listen());
        server.setFallback(c.reply);
        Client client(testOptions(server.url()));
        const auto result = waitFor([&](Callback done) {
            if (method == Method::get)
                client.get(QStringLiteral("/x"), {}, nullptr, done);
            else
                client.post(QStringLiteral("/x"), QVariantMap{{"a", 1}}, contentType::kForm, nullptr, done);
        });
        // An empty result means the callback did not run within kWaitLimit. It has to be ruled out
        // before the result is dereferenced.
        ASSERT_TRUE(result) << c.name;
        ASSERT_FALSE(result->isOk()) << c.name;
        const Error &error = result->error();
        EXPECT_EQ(error.kind, c.kind) << c.name << " " << methodName(method).constData() << ": "
                                      << errorKindName(error.kind) << " " << error.message.toStdString();
        EXPECT_EQ(error.beforeSend, c.beforeSend) << c.name << " " << methodName(method).constData();
        // A lower bound only: it confirms that the request did reach the server, which is what a
        // false beforeSend claims.
        EXPECT_GE(server.requestCount(), 1) << c.name;
    }
}

// In each of these cases the connection succeeds and the server misbehaves afterwards, so
// beforeSend is false throughout. The late reply is delayed by three times the receive time-out,
// 900 ms against 300 ms, so the client gives up well before it arrives.
INSTANTIATE_TEST_SUITE_P(
    ServerSide, FailureTest,
    ::testing::Values(
        FailureCase{"status 500", FakeHttpReply::json(R"({"code":1})", 500), ErrorKind::badResponse, false},
        FailureCase{"status 404", FakeHttpReply::text("nope", 404), ErrorKind::badResponse, false},
        FailureCase{"reset", FakeHttpReply::withAction(Action::reset), ErrorKind::remoteClosed, false},
        FailureCase{"close without reply", FakeHttpReply::withAction(Action::closeWithoutReply),
                    ErrorKind::remoteClosed, false},
        // Qt's parser skips bytes that are not HTTP, so noise ends as a closed connection.
        FailureCase{"noise", FakeHttpReply::withAction(Action::garbage), ErrorKind::remoteClosed, false},
        FailureCase{"bad status line", garbage("HTTP/1.1 OK fine\r\n\r\n"), ErrorKind::remoteClosed, false},
        // Qt reports a body cut short by the close as complete; the client must not.
        FailureCase{"short body", garbage("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"code\":0}"),
                    ErrorKind::unreadableReply, false},
        FailureCase{"late reply", FakeHttpReply::json(R"({"code":0})").delayed(kTestReceiveTimeout * 3),
                    ErrorKind::receiveTimeout, false},
        FailureCase{"no reply", FakeHttpReply::withAction(Action::hang), ErrorKind::receiveTimeout, false}),
    [](const ::testing::TestParamInfo<FailureCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "close
        // without reply" becomes close_without_reply.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A bad status is a failure, yet the reply stays attached to the error with its body already
// parsed, so a caller can still read the server's own message from it.
TEST(FailureKinds, BadStatusKeepsTheReplyAndNamesTheStatus)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.setFallback(FakeHttpReply::json(R"({"msg":"boom"})", 500));
    Client client(testOptions(server.url()));
    const auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/x"), {}, nullptr, done); });
    ASSERT_TRUE(result && !result->isOk());
    EXPECT_EQ(result->error().message, QStringLiteral("Http status error [500]"));
    ASSERT_TRUE(result->error().response.has_value());
    EXPECT_EQ(result->error().response->status, 500);
    EXPECT_EQ(result->error().response->data.toObject().value("msg").toString(), "boom");
}

TEST(FailureKinds, RefusedConnectionFailsBeforeSending)
{
    Client client(testOptions(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()))));
    const auto result = waitFor([&](Callback done) {
        client.post(QStringLiteral("/x"), QVariantMap{{"a", 1}}, contentType::kForm, nullptr, done);
    });
    ASSERT_TRUE(result && !result->isOk());
    EXPECT_EQ(result->error().kind, ErrorKind::connectionRefused);
    EXPECT_TRUE(result->error().beforeSend);
}

// The connect and receive time-outs in testOptions have the same length, so elapsed time could not
// tell which one fired. The reported kind and beforeSend do.
TEST(FailureKinds, FullAcceptQueueGivesConnectTimeout)
{
    StalledListener stalled;
    ASSERT_TRUE(stalled.isValid());
    Client client(testOptions(stalled.url()));
    const auto result = waitFor([&](Callback done) {
        client.post(QStringLiteral("/x"), QVariantMap{{"a", 1}}, contentType::kForm, nullptr, done);
    });
    ASSERT_TRUE(result && !result->isOk());
    EXPECT_EQ(result->error().kind, ErrorKind::connectTimeout) << result->error().message.toStdString();
    EXPECT_TRUE(result->error().beforeSend);
}

TEST(FailureKinds, TlsToAPlainServerFailsTheHandshake)
{
    // A plain-text server that speaks first: the client's TLS layer reads a non-TLS record.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // drained in a loop.
        while (QTcpSocket *socket = plain.nextPendingConnection()) {
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
            // Closes only after the bytes written above have gone out, so the client does get the
            // plain text to choke on.
            socket->disconnectFromHost();
        }
    });
    Client client(testOptions(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(plain.serverPort()))));
    const auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/x"), {}, nullptr, done); });
    ASSERT_TRUE(result && !result->isOk());
    EXPECT_EQ(result->error().kind, ErrorKind::tlsHandshake) << result->error().message.toStdString();
    // HTTP bytes travel only inside an established TLS session, so a failed handshake means that
    // the request was not sent.
    EXPECT_TRUE(result->error().beforeSend);
}

/// Answers every request with the head of a reply and the first `sent` bytes of its body, then
/// keeps the connection open without a word more.
class StallingBodyServer : public QTcpServer
{
public:
    // `sent` sets both sizes: that many bytes are written while twice as many are announced in
    // Content-Length. With 1 MiB sent the client expects 2 MiB, so the reply can't complete and
    // the call stays in the middle of its body.
    explicit StallingBodyServer(qsizetype sent)
        : m_sent(sent)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // Using the socket as the context object ties this handler to the socket's
                // lifetime.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                        return;
                    // readyRead can fire again on the same connection; the mark keeps a second
                    // reply from being written into the unfinished body of the first.
                    socket->setProperty("answered", true);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                  + QByteArray::number(2 * m_sent) + "\r\n\r\n" + QByteArray(m_sent, ' '));
                });
            }
        });
    }

private:
    qsizetype m_sent;
};

/// Notes, as each failure reaches it, how much of the body its call still holds.
struct HeldAtFailure : Interceptor
{
    // One entry per failure seen, so its length also tells how many times onError ran. An entry of
    // -1 means that the handler's guard was not a Call.
    QList<qsizetype> held;
    void onError(Error error, const ErrorHandler &handler) override
    {
        const auto *call = qobject_cast<const Call *>(handler.guard());
        held.append(call ? call->heldBodyBytes() : -1);
        // Hands the failure on after the note is taken, so this reading is earlier than the one
        // made in the caller's callback.
        handler.next(std::move(error));
    }
};

// A call that fails while its body arrives lets go of what it had read: a time-out or a
// cancellation in the middle of a body of tens of megabytes leaves nothing held while the failure
// runs through the error interceptors (a retry's wait among them) and the caller.
TEST(FailureKinds, ACallThatFailsInTheMiddleOfItsBodyHoldsNoneOfIt)
{
    constexpr qsizetype kSent = 1024 * 1024;
    const struct
    {
        const char *what;
        bool cancel;
        ErrorKind kind;
    } cases[] = {
        {"receive time-out", false, ErrorKind::receiveTimeout},
        {"cancelled", true, ErrorKind::cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StallingBodyServer server(kSent);
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        ClientOptions options = testOptions(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));
        // The cancelled case gets a receive time-out of 10 s, longer than the 5 s waits below, so
        // it can't fire ahead of the cancel. The other case gets 1500 ms instead of the usual 300
        // ms, which leaves the first MiB time to arrive before the time-out ends the call.
        options.receiveTimeout = c.cancel ? std::chrono::milliseconds(kWaitLimit) : std::chrono::milliseconds(1500);
        Client client(options);
        auto heldAtFailure = std::make_shared<HeldAtFailure>();
        client.addInterceptor(heldAtFailure);
        std::optional<Result> result;
        qsizetype heldAtCallback = -1;
        // The callback reads `call` by reference, and it is assigned only once get has returned.
        // QPointer turns null when the Call is destroyed, so a call already gone is recorded as -1
        // instead of being dereferenced.
        QPointer<Call> call = client.get(QStringLiteral("/x"), {}, nullptr, [&](const Result &r) {
            result = r;
            heldAtCallback = call ? call->heldBodyBytes() : -1;
        });
        // Ends on either outcome, so an early failure doesn't wait out the 5 s; the next check
        // then tells the two apart. Only a call known to hold at least kSent bytes makes the zero
        // checked later meaningful.
        ASSERT_TRUE(QTest::qWaitFor([&] { return result || (call && call->heldBodyBytes() >= kSent); }, 5000))
            << "the body's first part never arrived";
        ASSERT_FALSE(result) << "failed before its body's first part was read";
        if (c.cancel)
            call->cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        ASSERT_FALSE(result->isOk());
        EXPECT_EQ(result->error().kind, c.kind) << result->error().message.toStdString();
        // Compares the whole list: one failure, with nothing held. A second run of onError would
        // fail here too, as would a -1.
        EXPECT_EQ(heldAtFailure->held, QList<qsizetype>{0});
        // Zero also shows that the call was still alive when its callback ran, since a destroyed
        // one would have left -1.
        EXPECT_EQ(heldAtCallback, 0);
    }
}

TEST(FailureKinds, NetworkErrorsMapToKinds)
{
    const std::pair<QNetworkReply::NetworkError, ErrorKind> table[] = {
        {QNetworkReply::ConnectionRefusedError, ErrorKind::connectionRefused},
        {QNetworkReply::HostNotFoundError, ErrorKind::hostNotFound},
        {QNetworkReply::SslHandshakeFailedError, ErrorKind::tlsHandshake},
        {QNetworkReply::RemoteHostClosedError, ErrorKind::remoteClosed},
        {QNetworkReply::ProtocolFailure, ErrorKind::unreadableReply},
        {QNetworkReply::OperationCanceledError, ErrorKind::cancel},
        {QNetworkReply::UnknownNetworkError, ErrorKind::other},
    };
    for (const auto &[networkError, kind] : table)
        EXPECT_EQ(errorKindFor(networkError), kind) << networkError;
    // These four kinds belong to steps that precede sending, so Error::make has to set beforeSend
    // from the kind alone, with nothing else passed in.
    for (ErrorKind kind :
         {ErrorKind::connectTimeout, ErrorKind::connectionRefused, ErrorKind::hostNotFound, ErrorKind::tlsHandshake})
        EXPECT_TRUE(Error::make(kind, {}, {}).beforeSend) << errorKindName(kind);
}

} // namespace
