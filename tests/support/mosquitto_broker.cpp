/*
 * Runs a mosquitto process for tests: start() settles on a loopback port, writes a config naming
 * it, launches the broker and probes the port until a connection succeeds. The port stays in
 * m_port once chosen, so a broker killed and started again is found at the same place.
 */
#include "support/mosquitto_broker.h"

#include "support/tied_process.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

namespace {

constexpr int kStartWaitMs = 30000;

bool accepts(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    const bool up = probe.waitForConnected(200);
    probe.abort();
    return up;
}

} // namespace

MosquittoBroker::~MosquittoBroker()
{
    kill();
}

quint16 MosquittoBroker::reservePort()
{
    if (m_port == 0) {
        QTcpServer server;
        // Port 0 lets the system pick a free one. The server closes at the end of this block,
        // which frees the port for the broker; if listening fails, m_port stays 0 and the next
        // call tries again.
        if (server.listen(QHostAddress::LocalHost, 0))
            m_port = server.serverPort();
    }
    return m_port;
}

QString MosquittoBroker::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    if (reservePort() == 0)
        return QStringLiteral("no free port");
    const QString config = m_dir.filePath(QStringLiteral("mosquitto.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write ") + config;
    file.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\n").arg(m_port).toUtf8());
    // Started as root, mosquitto switches to its own user unless told otherwise, and that switch
    // would undo the tie to this process (as any other user, the line would change nothing).
    if (::geteuid() == 0)
        file.write("user root\n");
    // Flushes the config to disk before the broker reads it.
    file.close();
    m_process.setProgram(QStringLiteral("/usr/sbin/mosquitto"));
    m_process.setArguments({QStringLiteral("-c"), config});
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    tiedprocess::tie(m_process);
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return QStringLiteral("mosquitto did not start: ") + m_process.errorString();
    // Also stops waiting when the process exits, so a broker that rejects its config does not cost
    // the full 30 seconds.
    const bool up = QTest::qWaitFor([&] { return accepts(m_port) || !isRunning(); }, kStartWaitMs);
    if (!up || !isRunning())
        return QStringLiteral("mosquitto does not accept on port %1: %2")
            .arg(m_port)
            .arg(QString::fromUtf8(m_process.readAll()));
    return {};
}

void MosquittoBroker::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // QProcess refuses to start while still running, so restart() depends on this wait.
    m_process.waitForFinished(3000);
}

QString MosquittoBroker::restart()
{
    kill();
    return start();
}
