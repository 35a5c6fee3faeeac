/*
 * Runs the simulator as a node child process and talks to it over HTTP. start() asks for port 0,
 * then reads the real port from what the child prints; baseUrl() and control() build on that port,
 * so start() has to succeed before they are of use. The output gathers in m_output, which serves
 * both for finding the ports and for the failure text.
 */
#include "support/station_sim_process.h"

#include "support/tied_process.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

StationSimProcess::~StationSimProcess()
{
    // Terminates first and kills after 3 s without an exit; the last wait lets QProcess collect a
    // killed child and returns at once if it has already ended.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QString StationSimProcess::start(const QStringList &extraArguments)
{
    const QString source = qEnvironmentVariable("BOOTVANE_SOURCE_DIR");
    m_process.setProgram(QStringLiteral("node"));
    m_process.setArguments(QStringList{source + QStringLiteral("/tools/station-sim/src/main.js"),
                                       QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--order-tick"),
                                       QStringLiteral("0"), QStringLiteral("--exit-on-stdin-close")}
                           + extraArguments);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // It ends with the test process; besides, its stdin (this process's pipe) closes then.
    tiedprocess::tie(m_process);
    m_process.start();
    if (!m_process.waitForStarted(5000))
        return QStringLiteral("node did not start: ") + m_process.errorString();
    static const QRegularExpression listening(QStringLiteral("station-sim listening on [0-9.]+:([0-9]+)"));
    const bool up = QTest::qWaitFor(
        [&] {
            m_output += m_process.readAll();
            const auto match = listening.match(QString::fromUtf8(m_output));
            if (match.hasMatch())
                m_port = quint16(match.captured(1).toUInt());
            // A child that exits early ends the wait too, which is why the port is tested again
            // below.
            return m_port != 0 || m_process.state() == QProcess::NotRunning;
        },
        30000); // starting node and loading the simulator is slow on a loaded machine
    if (!up || m_port == 0)
        return QStringLiteral("the simulator did not start: ") + QString::fromUtf8(m_output);
    // The update server's line comes before the listening line.
    static const QRegularExpression update(QStringLiteral("station-sim update server on [0-9.]+:([0-9]+)"));
    const auto match = update.match(QString::fromUtf8(m_output));
    if (match.hasMatch())
        m_updatePort = quint16(match.captured(1).toUInt());
    return {};
}

QString StationSimProcess::updateBaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_updatePort);
}

QString StationSimProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QJsonValue StationSimProcess::control(const QString &command, const QVariantMap &arguments)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(baseUrl() + QStringLiteral("/__sim/") + command));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = manager.post(request, QJsonDocument(QJsonObject::fromVariantMap(arguments)).toJson());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // On time-out the loop quits with the reply unfinished; an empty body then parses to an empty
    // object, which the code check below turns into an undefined value.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    // A missing or non-numeric code becomes -1, so only an explicit 0 counts as success.
    if (envelope.value(QStringLiteral("code")).toInt(-1) != 0)
        return QJsonValue(QJsonValue::Undefined);
    return envelope.value(QStringLiteral("data"));
}
