// Large reply bodies are decoded away from the thread that sent the request, and every call's end
// still reaches its caller in the order the calls finished.
#include "http/client.h"
#include "http_test_util.h"
#include "support/fake_http_server.h"
#include "support/qstring_printer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace http;
using namespace http::test;

namespace {

constexpr int kLargeTasks = 300;
constexpr int kLargeTextChars = 40 * 1024; // 300 texts of 40 k characters: about 36 MB of UTF-8

/// A reply of a few hundred tasks with long texts, as a search of a busy station may return.
const QByteArray &largeBody()
{
    static const QByteArray body = [] {
        const QByteArray text = QByteArray("\"") + QString(kLargeTextChars, u'京').toUtf8() + '"';
        QByteArray out = R"({"code":0,"data":{"tasks":[)";
        for (int i = 0; i < kLargeTasks; ++i) {
            if (i > 0)
                out += ',';
            out += R"({"id":)" + QByteArray::number(i) + R"(,"remark":)" + text + '}';
        }
        out += "]}}";
        return out;
    }();
    return body;
}

/// Whether `result` is the large reply, whole.
bool isLargeReply(const Result &result)
{
    if (!result.isOk())
        return false;
    const QJsonArray tasks = result.response().data.toObject().value("data").toObject().value("tasks").toArray();
    return result.response().body == largeBody() && tasks.size() == kLargeTasks
           && tasks.last().toObject().value("remark").toString() == QString(kLargeTextChars, u'京');
}

/// Counts the turns of the event loop: a timer with no interval fires once per turn.
struct LoopTurns
{
    LoopTurns()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start();
    }
    QTimer timer;
    int count = 0;
};

class DecodingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.route("GET", QStringLiteral("/large"), FakeHttpReply::json(largeBody()));
        server.route("GET", QStringLiteral("/small"), FakeHttpReply::json(R"({"code":0,"n":7})"));
        server.route("GET", QStringLiteral("/broken"), FakeHttpReply::json(R"({"msg":"no"})", 500));
        options = testOptions(server.url());
        // A large body takes its time on a loaded machine; the time-outs are not what is tested.
        options.connectTimeout = std::chrono::seconds(20);
        options.receiveTimeout = std::chrono::seconds(20);
    }

    /// Runs the event loop until `done` holds.
    static bool waitUntil(const std::function<bool()> &done)
    {
        const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
        while (!done() && std::chrono::steady_clock::now() < limit)
            spin(std::chrono::milliseconds(5));
        return done();
    }

    FakeHttpServer server;
    ClientOptions options;
};

TEST_F(DecodingTest, TheThreadKeepsTurningWhileALargeBodyIsReadAndParsed)
{
    Client client(options);
    LoopTurns turns;
    int turnsAtArrival = -1;
    // The manager reports a finished reply before the call sees it: from here on the body is whole
    // and only reading and parsing it are left.
    QObject::connect(client.networkAccessManager(), &QNetworkAccessManager::finished,
                     [&](QNetworkReply *) { turnsAtArrival = turns.count; });
    int turnsAtCallback = -1;
    const auto result = waitFor([&](Callback done) {
        client.get(QStringLiteral("/large"), {}, nullptr, [&, done](const Result &r) {
            turnsAtCallback = turns.count;
            done(r);
        });
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(isLargeReply(*result)) << "the caller gets the body and its document whole";
    ASSERT_GE(turnsAtArrival, 0) << "the reply's arrival was not seen";
    EXPECT_GE(turnsAtCallback - turnsAtArrival, 2)
        << "the event loop did not turn while the " << largeBody().size() / (1024 * 1024)
        << " MB body was read and parsed";
}

// A call that ends while an earlier reply's large body is still being decoded waits for it:
// replies, failed replies and failures reach their callers in the order they came.
TEST_F(DecodingTest, ALaterEndWaitsForTheEarlierReplysDecoding)
{
    const struct
    {
        const char *what;
        QString path;
        bool refused;
        bool ok;
    } laterEnds[] = {
        {"a small reply", QStringLiteral("/small"), false, true},
        {"a reply with a failed status", QStringLiteral("/broken"), false, false},
        {"a refused connection", QStringLiteral("/small"), true, false},
    };
    for (const auto &later : laterEnds) {
        SCOPED_TRACE(later.what);
        Client client(options);
        ClientOptions closedOptions = options;
        closedOptions.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        Client closedClient(closedOptions); // another client: the order holds across clients
        QStringList events;
        bool laterStarted = false;
        const auto note = [&](const QString &event) { events.append(event); };
        // The later call starts once the large reply has arrived, so it ends while that one decodes.
        const auto startLater = [&](QNetworkReply *reply) {
            if (laterStarted || !reply->url().path().endsWith(u"/large"))
                return;
            note(QStringLiteral("large arrived"));
            laterStarted = true;
            Client &target = later.refused ? closedClient : client;
            target.get(later.path, {}, nullptr, [&](const Result &r) {
                note(QStringLiteral("later delivered"));
                EXPECT_EQ(r.isOk(), later.ok);
            });
        };
        QObject::connect(client.networkAccessManager(), &QNetworkAccessManager::finished, startLater);
        const auto noteLaterEnd = [&](QNetworkReply *reply) {
            if (!reply->url().path().endsWith(u"/large"))
                note(QStringLiteral("later ended"));
        };
        QObject::connect(client.networkAccessManager(), &QNetworkAccessManager::finished, noteLaterEnd);
        QObject::connect(closedClient.networkAccessManager(), &QNetworkAccessManager::finished, noteLaterEnd);
        client.get(QStringLiteral("/large"), {}, nullptr, [&](const Result &r) {
            note(QStringLiteral("large delivered"));
            EXPECT_TRUE(isLargeReply(r));
        });
        ASSERT_TRUE(waitUntil([&] { return events.contains(QStringLiteral("later delivered")); }))
            << events.join(u", ").toStdString();
        EXPECT_EQ(events, (QStringList{QStringLiteral("large arrived"), QStringLiteral("later ended"),
                                       QStringLiteral("large delivered"), QStringLiteral("later delivered")}))
            << "the later call must end while the large body decodes, and be delivered after it";
    }
}

// A call whose caller went away while its body decoded delivers nothing, and holds up no one.
TEST_F(DecodingTest, ACallWhoseContextWentAwayWhileItsBodyDecodedDeliversNothing)
{
    Client client(options);
    auto context = std::make_unique<QObject>();
    bool largeDelivered = false;
    bool smallDelivered = false;
    QObject::connect(client.networkAccessManager(), &QNetworkAccessManager::finished, [&](QNetworkReply *reply) {
        if (!reply->url().path().endsWith(u"/large") || !context)
            return;
        context.reset(); // gone while the body is being decoded
        client.get(QStringLiteral("/small"), {}, nullptr, [&](const Result &r) { smallDelivered = r.isOk(); });
    });
    client.get(QStringLiteral("/large"), {}, context.get(), [&](const Result &) { largeDelivered = true; });
    ASSERT_TRUE(waitUntil([&] { return smallDelivered; })) << "the call after it was held up";
    spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(largeDelivered);
    EXPECT_EQ(context, nullptr);
}

} // namespace
