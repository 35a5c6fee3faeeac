/*
 * Accepts loopback connections and gathers each one's bytes until a whole request, head plus
 * declared body, has arrived; it then logs the head and carries out the behaviour fixed at
 * construction. Bytes of an unfinished request wait in a dynamic property of the socket itself, so
 * connections never mix. listen() has to succeed before url() can give a usable port.
 */
#include "support/raw_http_peer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <sys/socket.h>

namespace {
constexpr char kBuffered[] = "rawPeerBuffer";
}

RawHttpPeer::RawHttpPeer(Behaviour behaviour, QObject *parent)
    : QObject(parent)
    , m_behaviour(behaviour)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

RawHttpPeer::~RawHttpPeer() = default;

bool RawHttpPeer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl RawHttpPeer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void RawHttpPeer::onReadyRead(QTcpSocket *socket)
{
    QByteArray buffer = socket->property(kBuffered).toByteArray() + socket->readAll();
    for (;;) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        const QByteArray head = buffer.left(headEnd);
        qsizetype bodyLength = 0;
        for (const QByteArray &line : head.split('\n')) {
            if (line.trimmed().toLower().startsWith("content-length:"))
                bodyLength = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With a 35-byte head and "Content-Length: 5",
        // nothing is logged until 35 + 4 + 5 = 44 bytes are in.
        if (buffer.size() < headEnd + 4 + bodyLength)
            break;
        buffer.remove(0, headEnd + 4 + bodyLength);
        m_heads.append(head);
        m_requestLines.append(head.left(head.indexOf("\r\n")));
        socket->setProperty(kBuffered, QByteArray());
        misbehave(socket);
        return;
    }
    socket->setProperty(kBuffered, buffer);
}

void RawHttpPeer::misbehave(QTcpSocket *socket)
{
    switch (m_behaviour) {
    case Behaviour::NeverAnswer:
        return; // the connection stays open and silent
    case Behaviour::Close:
        socket->disconnectFromHost();
        return;
    case Behaviour::Reset: {
        // A zero linger time makes the close send a reset instead of a normal close.
        const linger reset{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        socket->abort();
        return;
    }
    case Behaviour::Garbage:
        socket->write("\x01\x02 this is not HTTP \xff\r\n\r\n");
        // Closes only after the pending bytes are written, so the client gets the garbage first;
        // abort() would drop them.
        socket->disconnectFromHost();
        return;
    }
}
