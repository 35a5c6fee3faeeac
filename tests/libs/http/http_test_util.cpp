/*
 * Gives the tests short-limit client options and lets them wait for callback-style calls by
 * running a local event loop on the calling thread.
 */
#include "http_test_util.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

namespace http::test {

ClientOptions testOptions(const QUrl &baseUrl)
{
    ClientOptions options;
    options.baseUrl = baseUrl;
    options.connectTimeout = kTestConnectTimeout;
    options.receiveTimeout = kTestReceiveTimeout;
    return options;
}

std::optional<Result> waitFor(const std::function<void(Callback)> &start)
{
    std::optional<Result> result;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(kWaitLimit);
    start([&](const Result &r) {
        result = r;
        loop.quit();
    });
    // If the callback already ran inside start, its quit came before the loop was running and had
    // no effect; entering exec now would wait out the whole limit.
    if (!result)
        loop.exec();
    return result;
}

void spin(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Must be read before close, after which serverPort returns 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace http::test
