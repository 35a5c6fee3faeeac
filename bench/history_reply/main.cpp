// A reply of many small values: "/shop/order/history" answering about 20 MB, the period's
// counters and ten million numbers beside them. Measures what the decoding worker spends on it
// (the body's pieces joined, parsed and made ready for the UI thread, as the app's client asks)
// against a bare parse of the same bytes, and the longest time the UI thread is away from its
// event loop while the app's client posts the request, receives the reply and delivers it (the
// "post success" console line included). Run by bench/history_reply.sh.
//   history_reply_bench with HISTORY_BENCH_ROUNDS (default 5) and HISTORY_BENCH_NUMBERS
//   (default 10000000)
#include "../beat_gaps.h"
#include "support/net_fixture.h"

#include "http/reply_decoder.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace nettest;

namespace {

/// The period's counters and `numbers` one-digit numbers in a list the app does not read.
QByteArray historyReply(qsizetype numbers)
{
    QByteArray out =
        R"({"code":0,"msg":"","data":{"finishedCount":120,"deliveredCount":100,"overtimeCount":6,)"
        R"("unfinishCount":3,"canceledCount":2,"onTimeRates":[{"type":1,"originName":"美团","rate":"95.0"}],)"
        R"("counts":[)";
    out.reserve(out.size() + numbers * 2 + 8);
    for (qsizetype i = 0; i < numbers; ++i) {
        if (i > 0)
            out += ',';
        out += char('0' + i % 10);
    }
    out += "]}}";
    return out;
}

/// A search reply of `orders` orders shaped as the simulator's with its huge texts: each of 42
/// entries, five of them Chinese texts and three ASCII texts of `chars` characters, the rest
/// numbers, nulls and short texts.
QByteArray longTextsReply(int orders, qsizetype chars)
{
    const QByteArray chinese = QString::fromUtf8("北京市朝阳区望京花园2号楼2单元202").repeated(chars / 19).toUtf8();
    const QByteArray ascii = QByteArray("B-01").repeated(chars / 4);
    QByteArray out = R"({"status":0,"tasks":[)";
    for (int order = 0; order < orders; ++order) {
        out += order > 0 ? ",{" : "{";
        for (int entry = 0; entry < 42; ++entry) {
            out += (entry > 0 ? ",\"k" : "\"k") + QByteArray::number(entry) + "\":";
            if (entry < 5)
                out += '"' + chinese + '"';
            else if (entry < 8)
                out += '"' + ascii + '"';
            else if (entry % 3 == 0)
                out += "null";
            else if (entry % 3 == 1)
                out += QByteArray::number(entry * 1.5);
            else
                out += "\"short" + QByteArray::number(entry) + '"';
        }
        out += '}';
    }
    out += "]}";
    return out;
}

/// Answers every request with `reply` and closes, on a thread of its own (writing 20 MB is not
/// the UI thread's work in the app).
class ReplyServer : public QTcpServer
{
public:
    explicit ReplyServer(const QByteArray &body)
        : m_reply("HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\n"
                  "Content-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                auto *pending = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
                    *pending += socket->readAll();
                    const qsizetype head = pending->indexOf("\r\n\r\n");
                    if (head < 0)
                        return;
                    const qsizetype length = pending->indexOf("Content-Length: ") >= 0
                                                 ? pending->mid(pending->indexOf("Content-Length: ") + 16).toLongLong()
                                                 : 0;
                    if (pending->size() < head + 4 + length)
                        return;
                    socket->write(m_reply);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, [socket, pending] {
                    delete pending;
                    socket->deleteLater();
                });
            }
        });
    }

private:
    QByteArray m_reply;
};

/// The longest line of the app's HTTP category written since the last take().
struct LongestHttpLine
{
    LongestHttpLine() { previous = qInstallMessageHandler(&LongestHttpLine::record); }
    ~LongestHttpLine() { qInstallMessageHandler(previous); }
    static void record(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && QLatin1String(context.category) == QLatin1String("app.http"))
            longest() = std::max(longest(), message.size());
    }
    static qsizetype &longest()
    {
        static qsizetype chars = 0;
        return chars;
    }
    QtMessageHandler previous = nullptr;
};

/// The body in the pieces it arrives in.
QList<QByteArray> pieces(const QByteArray &body)
{
    constexpr qsizetype kPiece = 64 * 1024;
    QList<QByteArray> out;
    for (qsizetype at = 0; at < body.size(); at += kPiece)
        out.append(body.mid(at, kPiece));
    return out;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

/// The worker's part, on this thread: what the app's client asks of it (texts cut at 500 for the
/// console), against parsing alone; prints both medians over `rounds`.
void timeWorker(const QByteArray &body, int rounds)
{
    QList<double> parse;
    QList<double> worker;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        {
            clock.start();
            const QJsonDocument document = QJsonDocument::fromJson(body);
            parse.append(double(clock.nsecsElapsed()) / 1e6);
            ASSERT_TRUE(document.isObject());
        } // gone before the worker's turn, as in the app
        QList<QByteArray> chunks = pieces(body);
        clock.restart();
        const http::DecodedBody decoded = http::decodeBody(std::move(chunks), 500);
        worker.append(double(clock.nsecsElapsed()) / 1e6);
        ASSERT_TRUE(decoded.data.isObject());
    }
    std::printf("parse alone: median %.0f ms; worker (join, parse, prepare): median %.0f ms (%.2f x the parse)\n",
                median(parse), median(worker), median(worker) / median(parse));
}

using HistoryReplyBench = NetFixture;

} // namespace

TEST_F(HistoryReplyBench, WorkerTimeAndLongestUiBlock)
{
    const int rounds = qEnvironmentVariableIsEmpty("HISTORY_BENCH_ROUNDS")
                           ? 5
                           : std::max(1, qEnvironmentVariableIntValue("HISTORY_BENCH_ROUNDS"));
    const qsizetype numbers = qEnvironmentVariableIsEmpty("HISTORY_BENCH_NUMBERS")
                                  ? 10'000'000
                                  : std::max(1, qEnvironmentVariableIntValue("HISTORY_BENCH_NUMBERS"));
    const QByteArray body = historyReply(numbers);
    std::printf("reply of %lld bytes, %lld numbers\n", qlonglong(body.size()), qlonglong(numbers));

    ASSERT_NO_FATAL_FAILURE(timeWorker(body, rounds));

    // The app's client, end to end.
    QThread serverThread;
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    serverThread.start();
    ReplyServer *server = nullptr;
    quint16 port = 0;
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
            server = new ReplyServer(body);
            server->listen(QHostAddress::LocalHost, 0);
            port = server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    app::setApiBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    app::HttpUtil::setTimingForTesting({10s, 60s, kRetryDelay});
    logIn(12, QStringLiteral("tok"));
    LongestHttpLine lines;

    std::printf("round\tpost to reply ms\tlongest UI block ms\tconsole line chars\n");
    QList<double> blocks;
    for (int round = 0; round < rounds; ++round) {
        QTest::qWait(200);
        LongestHttpLine::longest() = 0;
        bool delivered = false;
        bool ok = false;
        QObject context;
        bench::BeatGaps gaps;
        QElapsedTimer clock;
        gaps.start();
        clock.start();
        app::HttpUtil::create()->post(QStringLiteral("/shop/order/history"), QVariantMap{{"period", 1}}, &context,
                                      [&](const app::HttpUtil::Reply &reply) {
                                          delivered = true;
                                          ok = reply && reply->value("counts").toArray().size() == numbers;
                                      });
        ASSERT_TRUE(QTest::qWaitFor([&] { return delivered; }, 120000));
        const double toReply = double(clock.nsecsElapsed()) / 1e6;
        QTest::qWait(20);
        const double longest = gaps.stop();
        ASSERT_TRUE(ok);
        blocks.append(longest);
        std::printf("%d\t%.0f\t%.0f\t%lld\n", round + 1, toReply, longest, qlonglong(LongestHttpLine::longest()));
        std::fflush(stdout);
    }
    std::printf("longest UI block over %d rounds: median %.0f ms, worst %.0f ms\n", rounds, median(blocks),
                *std::max_element(blocks.begin(), blocks.end()));

    QMetaObject::invokeMethod(
        server, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
}

// The other shape: a reply of long texts, most of it in a few entries of each order (the search
// page with the simulator's huge texts). Only the worker's part.
TEST_F(HistoryReplyBench, WorkerTimeOfAReplyOfLongTexts)
{
    const int rounds = qEnvironmentVariableIsEmpty("HISTORY_BENCH_ROUNDS")
                           ? 5
                           : std::max(1, qEnvironmentVariableIntValue("HISTORY_BENCH_ROUNDS"));
    const QByteArray body = longTextsReply(60, 100'000);
    std::printf("reply of %lld bytes, 60 orders of long texts\n", qlonglong(body.size()));
    ASSERT_NO_FATAL_FAILURE(timeWorker(body, rounds));
}
