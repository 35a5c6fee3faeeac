// An ordinary reply's time to its callback: sequential GETs through http::Client to a loopback
// server on a thread of its own, answering each with the same JSON body (a list page's reply of
// about 2 kB, or the size given), timed from the call to its callback. Run by bench/search_reply.sh.
//   http_reply_bench [--requests N] [--bytes N]
#include "http/client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

/// Answers every request on its connections with `body`, keeping them open.
class KeepAliveServer : public QTcpServer
{
public:
    // The whole reply is built once, headers and body together, so answering a request is a single
    // write of ready bytes. The connection stays open after a reply, so Content-Length is what
    // tells the client where the body ends.
    explicit KeepAliveServer(QByteArray body)
        : m_reply("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A read may bring only part of a request, so the bytes gather per socket
                    // until a full head is there.
                    m_pending[socket] += socket->readAll();
                    QByteArray &pending = m_pending[socket];
                    qsizetype end = 0;
                    // A GET has no body, so the blank line after its headers ends the request. Two
                    // heads arriving in one read get two replies, and a half-received third stays
                    // in the buffer for the next read.
                    while ((end = pending.indexOf("\r\n\r\n")) >= 0) {
                        pending.remove(0, end + 4);
                        socket->write(m_reply);
                    }
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    QByteArray m_reply;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Adds items until the compact JSON reaches the size asked for, so the body is at least that long
// and may overshoot by up to one item. The document is serialized again after each item, which
// costs nothing in the results because it happens before the first request.
QByteArray listReply(qsizetype bytes)
{
    QJsonArray items;
    QByteArray out;
    for (int i = 0; out.size() < bytes; ++i) {
        items.append(QJsonObject{{"id", 900000 + i},
                                 {"serial", QStringLiteral("WJ2026121600%1").arg(i)},
                                 {"title", QStringLiteral("#%1 望京西园 3号楼2单元").arg(i)},
                                 {"taskStatus", 3},
                                 {"receiverName", QStringLiteral("张先生")}});
        out = QJsonDocument(QJsonObject{{"code", 0}, {"msg", ""}, {"data", QJsonObject{{"tasks", items}}}})
                  .toJson(QJsonDocument::Compact);
    }
    return out;
}

// Takes the element at quantile times size, rounded down and capped at the last one: with 2,000
// values, 0.5 gives index 1000. The list must be sorted and not empty; the minimum of 10 requests
// in main ensures the latter.
double at(const QList<double> &sorted, double quantile)
{
    return sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(quantile * double(sorted.size()))));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    int requests = 2000;
    qsizetype bytes = 2048;
    const QStringList args = application.arguments();
    // Stops one short of the end so that a flag always has a value after it; a trailing flag is
    // ignored. Text that is no number reads as 0 and is raised to the minimum.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--requests"))
            requests = std::max(10, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--bytes"))
            bytes = std::max(16, args[i + 1].toInt());
    }
    const QByteArray body = listReply(bytes);

    QThread serverThread;
    QObject serverContext; // lives on the server's thread: what runs there is queued to it
    serverContext.moveToThread(&serverThread);
    serverThread.start();
    KeepAliveServer *server = nullptr;
    quint16 port = 0;
    // The server is created on its own thread so that its sockets are served by that thread's
    // event loop, apart from the client's. The blocking call makes sure server and port are set
    // before the client's URL is built from them.
    QMetaObject::invokeMethod(
        &serverContext,
        [&] {
            server = new KeepAliveServer(body);
            // Port 0 lets the system pick a free port, which is read back on the next line.
            server->listen(QHostAddress::LocalHost, 0);
            port = server->serverPort();
        },
        Qt::BlockingQueuedConnection);

    http::ClientOptions options;
    options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    options.previewTextLimit = 500; // as the app's client
    http::Client client(options);

    QList<double> times;
    times.reserve(requests);
    // The first 50 replies are checked but not timed, which keeps the cost of connecting and of
    // first use out of the figures. With the default, 2,050 requests give 2,000 times.
    const int warmUp = 50;
    for (int i = 0; i < requests + warmUp; ++i) {
        // Each request gets its own loop, so the next one starts only after the callback. The
        // callback has to come from within exec(), since a quit() before it has no effect.
        QEventLoop loop;
        QElapsedTimer clock;
        bool ok = false;
        clock.start();
        client.get(QStringLiteral("/task/list"), {}, nullptr, [&](const http::Result &result) {
            ok = result.isOk() && result.response().data.isObject();
            if (i >= warmUp)
                times.append(double(clock.nsecsElapsed()) / 1e3);
            loop.quit();
        });
        loop.exec();
        if (!ok) {
            std::fprintf(stderr, "request %d failed\n", i);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf(
        "%d GETs of a %lld-byte reply, call to callback: median %.0f us, p90 %.0f us, p99 %.0f us, mean %.0f us\n",
        requests, qlonglong(body.size()), at(times, 0.5), at(times, 0.9), at(times, 0.99), sum / double(times.size()));

    // The server is deleted on the thread it lives on, and before quit(): a blocking call needs
    // that thread's event loop still running to be answered.
    QMetaObject::invokeMethod(
        server, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
