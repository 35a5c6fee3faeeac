/*
 * Drives a node process through its pipes: commands go out as lines on stdin, and JSON objects
 * come back on stdout, one per line. Output arriving makes readLines() queue each object in
 * m_reports, and waitFor() takes matching ones out while running the event loop so that more can
 * come in. The commands need a start() that succeeded, since it launches the process and learns
 * the port.
 */
#include "support/node_peer.h"

#include "support/tied_process.h"

#include <QDir>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

namespace {
// The shared test main sets BOOTVANE_SOURCE_DIR when the environment does not.
QString peersDir()
{
    return QDir(qEnvironmentVariable("BOOTVANE_SOURCE_DIR")).filePath(QStringLiteral("tests/peers"));
}
} // namespace

NodePeer::~NodePeer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the peer exits when stdin closes
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QString NodePeer::start(const QStringList &arguments)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        return QStringLiteral("node is not installed (scripts/install-deps)");
    const QDir dir(peersDir());
    if (!dir.exists(QStringLiteral("node_modules/socket.io")))
        return QStringLiteral("no node_modules in %1: run scripts/install-deps").arg(dir.path());
    m_process.setWorkingDirectory(dir.path());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Connected before the launch, so that the first report, which carries the port, is read like
    // the others.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readLines(); });
    tiedprocess::tie(m_process);
    m_process.start(node, QStringList{QStringLiteral("socketio_peer.js")} + arguments);
    if (!m_process.waitForStarted(5000))
        return QStringLiteral("node did not start: %1").arg(m_process.errorString());
    // Starting node is slow on a loaded machine: wait longer for it than for a report.
    const std::optional<QJsonObject> listening = waitFor(QStringLiteral("listening"), {}, std::chrono::seconds(30));
    if (!listening)
        return QStringLiteral("the peer did not report its port");
    m_port = quint16(listening->value(QLatin1String("port")).toInt());
    return {};
}

void NodePeer::command(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
}

std::optional<QJsonObject> NodePeer::waitFor(const QString &event,
                                             const std::function<bool(const QJsonObject &)> &match,
                                             std::chrono::milliseconds timeout)
{
    std::optional<QJsonObject> found;
    // Searches from the oldest report and leaves the others in place: with "listening" and "count"
    // queued, a wait for "count" takes the second and keeps the first. It returns right after
    // takeAt(), which invalidates the reference and shifts the indexes.
    const auto take = [&] {
        for (qsizetype i = 0; i < m_reports.size(); ++i) {
            const QJsonObject &report = m_reports.at(i);
            if (report.value(QLatin1String("event")).toString() == event && (!match || match(report))) {
                found = m_reports.takeAt(i);
                return true;
            }
        }
        return false;
    };
    if (!take())
        (void)QTest::qWaitFor(take, int(timeout.count()));
    return found;
}

int NodePeer::liveConnections()
{
    command(QStringLiteral("count"));
    const std::optional<QJsonObject> report = waitFor(QStringLiteral("count"));
    return report ? report->value(QLatin1String("n")).toInt() : -1;
}

bool NodePeer::stopServer()
{
    command(QStringLiteral("stop"));
    return waitFor(QStringLiteral("stopped")).has_value();
}

bool NodePeer::startServer()
{
    // m_port keeps the value from start(), so this relies on the peer listening on the same port
    // again.
    command(QStringLiteral("start"));
    return waitFor(QStringLiteral("listening")).has_value();
}

void NodePeer::readLines()
{
    // A chunk may end in the middle of a line. After {"event":"cou there is no newline and the
    // loop does nothing; once nt","n":2} and a newline arrive, the buffer holds one full report.
    // Whatever follows the last newline waits for the next chunk.
    m_buffer += m_process.readAllStandardOutput();
    qsizetype newline = 0;
    while ((newline = m_buffer.indexOf('\n')) >= 0) {
        const QByteArray line = m_buffer.left(newline);
        m_buffer.remove(0, newline + 1);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        // A line that is not a JSON object, such as stray print output, is logged and skipped, so
        // it cannot block the reports after it.
        if (doc.isObject())
            m_reports.append(doc.object());
        else
            qWarning("peer: %s", line.constData());
    }
}
