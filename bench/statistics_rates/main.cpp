// The statistics tab receiving a period reply whose on-time rate text is huge (20 MB by default):
// the tab is on screen in the app root against an API server on a thread of its own (so sending
// the reply costs the UI thread nothing, as with a real server); the benchmark reloads today's
// figures, waits until the per-origin row shows the reply's cells and a few frames later, and
// records the longest time the UI thread was away from its event loop meanwhile (a timer beats
// every millisecond; the longest gap between two beats, less one beat). Run by
// bench/statistics_rates.sh.
//   statistics_rates_bench with RATES_BENCH_ROUNDS (default 5) and RATES_BENCH_TEXT (characters
//   of the long rate text, default 20,000,000)
#include "../beat_gaps.h"
#include "statistics_fixture.h"

#include "modules/statistics/views/statistics_view.h"
#include "support/visual_tree.h"
#include "toolkit/binding.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QWaitCondition>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace statisticstest;

namespace {

/// A period reply with four origins, the second one's rate `size` characters long and the
/// others' rates naming `round` (so each round's cells differ from the last's).
QByteArray periodReply(qsizetype size, int round)
{
    QByteArray rates;
    const char *names[] = {"自营商城", "社区团购", "外部平台", "集单配送"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray rate = i == 1 ? QByteArray(size, '9')
                                       : QByteArray::number(90 + round) + "." + QByteArray::number(i);
        rates += QByteArray(i ? "," : "") + R"({"type":)" + QByteArray::number(i + 1) + R"(,"originName":")" + names[i]
                 + R"(","rate":")" + rate + R"("})";
    }
    return R"({"code":0,"data":{"finishedCount":)" + QByteArray::number(90 + round)
           + R"(,"deliveredCount":88,"overtimeCount":10,"unfinishCount":3,"canceledCount":1,"onTimeRates":[)" + rates
           + "]}}";
}

/// An HTTP/1.1 server on a thread of its own: the period path gets `periodBody`, any other path
/// an empty success.
class ServerThread : public QThread
{
public:
    ~ServerThread() override
    {
        quit();
        wait();
    }
    /// Starts listening on a free loopback port and returns it (0 on failure).
    quint16 startListening()
    {
        start();
        QMutexLocker lock(&m_mutex);
        while (m_port < 0)
            m_ready.wait(&m_mutex);
        return quint16(m_port);
    }
    void setPeriodBody(const QByteArray &body)
    {
        QMutexLocker lock(&m_mutex);
        m_periodBody = body;
    }

protected:
    void run() override
    {
        QTcpServer server;
        const bool listening = server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, buffer] { answerWhatArrived(socket, *buffer); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        {
            QMutexLocker lock(&m_mutex);
            m_port = listening ? server.serverPort() : 0;
            m_ready.wakeAll();
        }
        exec();
    }

private:
    void answerWhatArrived(QTcpSocket *socket, QByteArray &buffer)
    {
        buffer += socket->readAll();
        for (;;) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            const QByteArray head = buffer.left(headEnd);
            qsizetype length = 0;
            for (const QByteArray &line : head.split('\n')) {
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            }
            if (buffer.size() < headEnd + 4 + length)
                return;
            buffer.remove(0, headEnd + 4 + length);
            QByteArray body = R"({"code":0,"data":{}})";
            if (head.contains(app::StatisticsController::kPeriodHistoryPath.toLatin1() + ' ')) {
                QMutexLocker lock(&m_mutex);
                body = m_periodBody;
            }
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n");
            socket->write(body);
        }
    }

    QMutex m_mutex;
    QWaitCondition m_ready;
    int m_port = -1;
    QByteArray m_periodBody = R"({"code":0,"data":{}})";
};

class StatisticsRatesBench : public StatisticsFixture
{
};

} // namespace

TEST_F(StatisticsRatesBench, LongestBlockWhileAHugeRateArrivesAndShows)
{
    const qsizetype size = qEnvironmentVariableIsEmpty("RATES_BENCH_TEXT")
                               ? 20'000'000
                               : qsizetype(qEnvironmentVariableIntValue("RATES_BENCH_TEXT"));
    const int rounds = qEnvironmentVariableIsEmpty("RATES_BENCH_ROUNDS")
                           ? 5
                           : qEnvironmentVariableIntValue("RATES_BENCH_ROUNDS");
    app::HttpUtil::setTimingForTesting({10s, 60s, kRetryDelay});
    ServerThread apiServer;
    const quint16 port = apiServer.startListening();
    ASSERT_NE(port, 0);
    apiServer.setPeriodBody(periodReply(0, -1));
    app::setApiBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    auto &binding = toolkit::Binding::ensureInitialized();
    ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
    QQuickWindow *window = binding.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    pagekit::Navigator::instance().offAll(pagekit::builder<app::StatisticsView>(), {},
                                          pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    auto *view = qobject_cast<app::StatisticsView *>(pagekit::Navigator::instance().topRoute()->view());
    ASSERT_NE(view, nullptr);
    QPointer<app::StatisticsController> controller = view->controller();
    binding.notifyFrameSwapped();
    QPointer<QQuickItem> page = view->item();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && page->window() == window && page->isVisible(); }, kWaitMs));
    waitUntilSettled();

    std::printf("round\treply MB\treload to cells shown ms\tlongest UI block ms\n");
    QList<double> blocks;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(controller && page);
        const QByteArray body = periodReply(size, round);
        apiServer.setPeriodBody(body);
        QTest::qWait(300);
        const QString firstRate = QStringLiteral("%1.0%").arg(90 + round);
        const auto shown = [&] {
            const QList<QQuickItem *> cells = page ? findAllItems(page, QStringLiteral("originCell"))
                                                   : QList<QQuickItem *>();
            return std::any_of(cells.cbegin(), cells.cend(), [&](QQuickItem *cell) {
                QQuickItem *figure = findItem(cell, QStringLiteral("figure"));
                return figure && figure->property("text").toString() == firstRate;
            });
        };
        bench::BeatGaps gaps;
        QElapsedTimer clock;
        gaps.start();
        clock.start();
        controller->loadOrdersWithPeriod(0);
        ASSERT_TRUE(QTest::qWaitFor(shown, 120000));
        const double toShown = double(clock.nsecsElapsed()) / 1e6;
        // The row's first frames with the cells.
        bench::awaitFrames(window, 3);
        const double longest = gaps.stop();
        blocks.append(longest);
        std::printf("%d\t%.1f\t%.0f\t%.0f\n", round + 1, double(body.size()) / 1e6, toShown, longest);
        std::fflush(stdout);
    }
    std::sort(blocks.begin(), blocks.end());
    std::printf("longest UI block over %d rounds: median %.0f ms, worst %.0f ms\n", rounds,
                blocks.at(blocks.size() / 2), blocks.last());
}
