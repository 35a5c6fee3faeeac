// Large reply bodies are decoded away from the thread that sent the request, and every call's end
// still reaches its caller in the order the calls finished.
#include "http/call.h"
#include "http/client.h"
#include "http/redaction.h"
#include "http/reply_decoder.h"
#include "http_test_util.h"
#include "support/fake_http_server.h"
#include "support/qstring_printer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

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
// replies, failed replies and failures reach their callers in the order they came. The test holds
// the worker, so the later call surely ends before the large body is decoded.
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
        ReplyDecoder::WorkerHold hold;
        QStringList events;
        bool laterStarted = false;
        const auto note = [&](const QString &event) { events.append(event); };
        // The later call starts once the large reply has arrived.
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
        ASSERT_TRUE(waitUntil([&] { return hold.waiting() == 1 && events.contains(QStringLiteral("later ended")); }))
            << "the large body at the worker: " << hold.waiting() << "; " << events.join(u", ").toStdString();
        spin(std::chrono::milliseconds(50));
        EXPECT_EQ(events, (QStringList{QStringLiteral("large arrived"), QStringLiteral("later ended")}))
            << "nothing may be delivered while the large body waits to be decoded";
        hold.release();
        ASSERT_TRUE(waitUntil([&] { return events.contains(QStringLiteral("later delivered")); }))
            << events.join(u", ").toStdString();
        EXPECT_EQ(events, (QStringList{QStringLiteral("large arrived"), QStringLiteral("later ended"),
                                       QStringLiteral("large delivered"), QStringLiteral("later delivered")}))
            << "the later call is delivered after the large body it ended behind";
    }
}

// A large body that is not JSON reaches the caller whole and without a document, as a small one
// does (what the caller makes of it is the caller's).
TEST_F(DecodingTest, ALargeBodyThatIsNotJsonArrivesWholeWithoutADocument)
{
    const QByteArray notJson = largeBody().left(largeBody().size() - 3);
    server.route("GET", QStringLiteral("/cut"), FakeHttpReply::json(notJson));
    Client client(options);
    const auto result = waitFor([&](Callback done) { client.get(QStringLiteral("/cut"), {}, nullptr, done); });
    ASSERT_TRUE(result.has_value() && result->isOk());
    EXPECT_EQ(result->response().body, notJson);
    EXPECT_TRUE(result->response().data.isUndefined());
    EXPECT_TRUE(result->response().preview.isUndefined());
}

// A call whose caller went away after its body went to the worker delivers nothing. Its body is
// still decoded, and a call that ended after it waits for that decoding (ends are handed back in
// the order they came), then goes on.
TEST_F(DecodingTest, ACallWhoseContextWentAwayWhileItsBodyDecodedDeliversNothing)
{
    Client client(options);
    ReplyDecoder::WorkerHold hold;
    auto context = std::make_unique<QObject>();
    bool largeDelivered = false;
    QPointer<Call> large = client.get(QStringLiteral("/large"), {}, context.get(),
                                      [&](const Result &) { largeDelivered = true; });
    ASSERT_TRUE(waitUntil([&] { return hold.waiting() == 1; })) << "the large body never reached the worker";
    context.reset(); // gone while its body is at the worker
    ASSERT_TRUE(waitUntil([&] { return large.isNull(); })) << "the call outlived its context";

    bool smallEnded = false;
    std::optional<bool> smallOk;
    QObject::connect(client.networkAccessManager(), &QNetworkAccessManager::finished,
                     [&](QNetworkReply *reply) { smallEnded = smallEnded || reply->url().path().endsWith(u"/small"); });
    client.get(QStringLiteral("/small"), {}, nullptr, [&](const Result &r) { smallOk = r.isOk(); });
    ASSERT_TRUE(waitUntil([&] { return smallEnded; }));
    spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(smallOk.has_value()) << "the call after it did not wait for its decoding";
    hold.release();
    ASSERT_TRUE(waitUntil([&] { return smallOk.has_value(); })) << "the call after it was held up for good";
    EXPECT_TRUE(*smallOk);
    spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(largeDelivered);
}

// The decoder's own guard: a decoding whose guard went away while the worker had it is dropped on
// its way back, and what was submitted after it runs once it is decoded.
TEST_F(DecodingTest, ADecodingWhoseGuardWentAwayIsDroppedAndWhatFollowsItRunsAfterIt)
{
    ReplyDecoder decoder;
    ReplyDecoder::WorkerHold hold;
    auto guard = std::make_unique<QObject>();
    QObject behindGuard;
    QStringList events;
    QByteArray body = "[0";
    while (body.size() <= ReplyDecoder::kInlineBytes)
        body += ",1";
    body += ']';
    decoder.decode(guard.get(), {body}, 0,
                   [&](DecodedBody) { events.append(QStringLiteral("dropped one delivered")); });
    ASSERT_TRUE(waitUntil([&] { return hold.waiting() == 1; })) << "the body never reached the worker";
    decoder.then(&behindGuard, [&] { events.append(QStringLiteral("step behind it")); });
    guard.reset();
    spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(events.isEmpty()) << events.join(u", ").toStdString();
    hold.release();
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    spin(std::chrono::milliseconds(50));
    EXPECT_EQ(events, QStringList{QStringLiteral("step behind it")});
}

} // namespace

namespace {

/// `value` with every text cut as the console's preview cuts it: what a preview must read as.
QJsonValue previewOf(const QJsonValue &value, qsizetype limit)
{
    switch (value.type()) {
    case QJsonValue::String:
        return cutForLog(value.toString(), limit);
    case QJsonValue::Array: {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(previewOf(item, limit));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), previewOf(it.value(), limit));
        return out;
    }
    default:
        return value;
    }
}

/// A body of more than the inline size (so it is made ready) with `shape` around its values.
struct ReadyShape
{
    const char *name;
    QByteArray body;
};

QByteArray digitList(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += (i > 0 ? "," : "") + QByteArray::number(i % 10);
    return out;
}

QByteArray jsonText(const QString &text)
{
    return '"' + text.toUtf8() + '"';
}

} // namespace

// Whatever the worker rebuilds or copies (a container whose texts are most of it is built anew,
// one with a few texts among many entries is copied with them replaced), the ready value reads as
// the body parsed and the preview as it with each long text cut.
TEST(ReadyReply, ReadsAsParsedWithThePreviewsLongTextsCutInEveryShape)
{
    constexpr qsizetype kLimit = 500;
    const QString longChinese(3000, u'京');
    const QString longAscii(3000, u'x');
    const QByteArray many = digitList(60000);
    const QList<ReadyShape> shapes = {
        {"a list of numbers and one long Chinese name",
         "{\"list\":[" + many + "," + jsonText(longChinese) + "," + many + "]}"},
        {"an object of many numbers and one long ASCII text",
         [&] {
             QByteArray out = "{";
             for (int i = 0; i < 20000; ++i)
                 out += "\"n" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
             return out + "\"remark\":" + jsonText(longAscii) + ",\"name\":" + jsonText(QStringLiteral("张三")) + "}";
         }()},
        {"orders of a few long texts among short entries",
         [&] {
             QByteArray out = "{\"tasks\":[";
             for (int i = 0; i < 30; ++i)
                 out += QByteArray(i > 0 ? "," : "") + "{\"id\":" + QByteArray::number(i)
                        + ",\"address\":" + jsonText(longChinese) + ",\"space\":" + jsonText(longAscii)
                        + ",\"serial\":\"WJ" + QByteArray::number(i) + "\",\"n\":null,\"ok\":true,\"w\":1.5}";
             return out + "]}";
         }()},
        {"short Chinese texts deep in lists of numbers",
         "{\"a\":{\"b\":[{\"c\":[" + many + ",\"北京\"]},[" + many + "]],\"d\":\"望京\"}}"},
        {"nothing to make ready", "{\"code\":0,\"list\":[" + many + "],\"msg\":\"ok\"}"},
    };
    for (const ReadyShape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        ASSERT_GT(shape.body.size(), ReplyDecoder::kInlineBytes);
        const QJsonDocument parsed = QJsonDocument::fromJson(shape.body);
        ASSERT_TRUE(parsed.isObject());
        QList<QByteArray> chunks;
        for (qsizetype at = 0; at < shape.body.size(); at += 4096)
            chunks.append(shape.body.mid(at, 4096));
        const DecodedBody decoded = decodeBody(std::move(chunks), kLimit);
        // Compared, not printed: the values are hundreds of kilobytes.
        EXPECT_TRUE(decoded.data == QJsonValue(parsed.object())) << "the ready value differs from the parse";
        EXPECT_TRUE(decoded.preview == previewOf(parsed.object(), kLimit)) << "the preview differs";
    }
}
