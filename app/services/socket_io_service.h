#pragma once

#include "data/models/real_time_count_model.h"
#include "socketio/socket.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace app {

/// The live-counter connection: one socket.io connection to the API server's namespace "/user"
/// for the logged-in user, and the sixteen live order counters it receives ("order_count").
class SocketIoService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        app::RealTimeCountModel realTimeCount READ realTimeCount WRITE setRealTimeCount NOTIFY realTimeCountChanged)
public:
    static inline const QString kNamespace = QStringLiteral("/user");

    explicit SocketIoService(QObject *parent = nullptr);
    ~SocketIoService() override;

    /// Sets the counters to all zero; opens no connection. `done` runs at once.
    void init(const std::function<void()> &done = {});

    /// Connects to apiBaseUrl + "/user" with the handshake headers "uid" and "token". A previous
    /// connection, in whatever state, is closed for good first: it stops reconnecting and none
    /// of its handlers runs again, so it can never overwrite the counters of the new login.
    void startCon(qint64 uid, const QString &token);
    /// Closes the current connection for good (no reconnection). Does nothing before startCon.
    /// The counters keep their last values.
    void disconnect();

    [[nodiscard]] RealTimeCountModel realTimeCount() const { return m_realTimeCount; }
    /// Replaces the counters as a whole; always notifies.
    void setRealTimeCount(const RealTimeCountModel &model);

    /// The current socket (null before the first startCon), for tests.
    [[nodiscard]] socketio::Socket *currentSocket() const { return m_socket; }
    /// For tests: adjusts the options of every socket that startCon creates from now on (e.g.
    /// shorter reconnection delays). The app never sets it.
    void setSocketOptionsHook(std::function<void(socketio::Options &)> hook) { m_optionsHook = std::move(hook); }

Q_SIGNALS:
    void realTimeCountChanged();

private:
    QPointer<socketio::Socket> m_socket;
    std::function<void(socketio::Options &)> m_optionsHook;
    RealTimeCountModel m_realTimeCount;
};

} // namespace app
