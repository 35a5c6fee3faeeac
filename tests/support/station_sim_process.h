#pragma once

#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QVariantMap>

/// The station simulator (tools/station-sim) in a node process on a free loopback port, for
/// end-to-end tests. Its control interface is reached over HTTP under "/__sim/".
class StationSimProcess
{
public:
    StationSimProcess() = default;
    ~StationSimProcess();
    StationSimProcess(const StationSimProcess &) = delete;
    StationSimProcess &operator=(const StationSimProcess &) = delete;

    /// Starts the simulator and waits until it listens; an empty string on success, else what
    /// went wrong (with its output).
    QString start(const QStringList &extraArguments = {});
    [[nodiscard]] quint16 port() const { return m_port; }
    /// The port of the app update server (started with "--update-port 0"); 0 without one.
    [[nodiscard]] quint16 updatePort() const { return m_updatePort; }
    /// "http://127.0.0.1:<update port>".
    [[nodiscard]] QString updateBaseUrl() const;
    [[nodiscard]] QString baseUrl() const;
    /// The node process's id; 0 when it is not running.
    [[nodiscard]] qint64 processId() const { return m_process.processId(); }

    /// Runs a control command; the reply's "data", or an undefined value when it failed.
    QJsonValue control(const QString &command, const QVariantMap &arguments = {});

private:
    QProcess m_process;
    QByteArray m_output;
    quint16 m_port = 0;
    quint16 m_updatePort = 0;
};
