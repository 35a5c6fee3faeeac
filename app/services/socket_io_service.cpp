#include "services/socket_io_service.h"

#include "env/env.h"
#include "socketio/manager.h"
#include "socketio/socket.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(SocketIoServiceLog, "app.socketio")

namespace app {

SocketIoService::SocketIoService(QObject *parent)
    : QObject(parent)
{
    // Before init: the two counters that default to 0 are 0, every other counter absent.
}

SocketIoService::~SocketIoService()
{
    disconnect();
}

void SocketIoService::init(const std::function<void()> &done)
{
    setRealTimeCount(RealTimeCountModel::zero());
    if (done)
        done();
}

void SocketIoService::startCon(qint64 uid, const QString &token)
{
    disconnect();

    socketio::Options options;
    options.baseUrl = QUrl(apiBaseUrl());
    options.nsp = kNamespace;
    options.extraHeaders = {{"uid", QByteArray::number(uid)}, {"token", token.toUtf8()}};
    if (m_optionsHook)
        m_optionsHook(options);
    auto *socket = new socketio::Socket(options, this);
    m_socket = socket;

    connect(socket, &socketio::Socket::connected, this,
            [socket] { socket->emitEvent(QStringLiteral("msg"), QJsonArray{QStringLiteral("test")}); });
    socket->on(QStringLiteral("order_count"), [this](const QJsonArray &args) {
        if (args.isEmpty() || !args.at(0).isObject()) {
            qCWarning(SocketIoServiceLog) << "order_count without an object ignored";
            return;
        }
        setRealTimeCount(RealTimeCountModel::fromJson(args.at(0).toObject()));
    });
    // Each socket's handler acts on its own socket only; a closed socket runs none of them.
    connect(socket, &socketio::Socket::disconnected, this, [socket](const QString &reason) {
        qCInfo(SocketIoServiceLog) << "disconnect" << reason;
        // The socket no longer counts as connected here; ask for the next reconnection attempt
        // (nothing happens when one is already scheduled).
        socket->manager()->reconnect();
    });
    socket->open();
}

void SocketIoService::disconnect()
{
    if (!m_socket)
        return;
    socketio::Socket *old = m_socket;
    m_socket = nullptr;
    old->close();
    old->deleteLater();
}

void SocketIoService::setRealTimeCount(const RealTimeCountModel &model)
{
    m_realTimeCount = model;
    Q_EMIT realTimeCountChanged();
}

} // namespace app
