/*
 * Answers HTTP requests on loopback with scripted replies or scripted failures. Each socket has a
 * byte buffer that onReadyRead() fills until a whole request is there; handle() then records it,
 * picks a reply, and act() writes it or breaks the connection. Delayed and held replies reach
 * act() later, through a timer or release(), when the client may already have gone. All of it runs
 * from the event loop, so a test has to keep that loop turning, for example with
 * waitForRequests().
 */
#include "support/fake_http_server.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#include <sys/socket.h>

namespace {

constexpr QByteArrayView kHeaderEnd = "\r\n\r\n";
constexpr QByteArrayView kGarbage = "\x01\x02 this is not HTTP \xff\xfe\r\n\r\n";
constexpr auto kWaitSlice = std::chrono::milliseconds(10);

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    // Other codes still get a well-formed status line, with a neutral word as the phrase.
    default:
        return "Status";
    }
}

} // namespace

QByteArray FakeHttpRequest::header(const QByteArray &name) const
{
    for (const auto &field : headers) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0)
            return field.second;
    }
    return {};
}

QList<QPair<QString, QString>> FakeHttpRequest::decodePairs(const QByteArray &encoded)
{
    QList<QPair<QString, QString>> pairs;
    // Splitting an empty array would give one empty piece, and so a pair with an empty key.
    if (encoded.isEmpty())
        return pairs;
    for (QByteArray pair : encoded.split('&')) {
        // Done before percent-decoding, so an encoded plus survives: "a=1%2B2+3" gives the value
        // "1+2 3".
        pair.replace('+', ' ');
        // Only the first "=" separates: "k=a=b" gives "k" and "a=b". A piece without "=" becomes a
        // key with an empty value.
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        pairs.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return pairs;
}

QList<QPair<QString, QString>> FakeHttpRequest::query() const
{
    return decodePairs(rawQuery);
}

QList<QPair<QString, QString>> FakeHttpRequest::form() const
{
    return decodePairs(body);
}

FakeHttpReply FakeHttpReply::json(const QByteArray &body, int status)
{
    FakeHttpReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return reply;
}

FakeHttpReply FakeHttpReply::text(const QByteArray &body, int status)
{
    FakeHttpReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    return reply;
}

FakeHttpReply FakeHttpReply::withAction(Action action)
{
    FakeHttpReply reply;
    reply.action = action;
    return reply;
}

FakeHttpReply FakeHttpReply::delayed(std::chrono::milliseconds by) const
{
    // Works on a copy, so one reply can serve as the template for several variants.
    FakeHttpReply copy = *this;
    copy.delay = by;
    return copy;
}

FakeHttpReply FakeHttpReply::heldBack() const
{
    FakeHttpReply copy = *this;
    copy.held = true;
    return copy;
}

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
{
    m_fallback = FakeHttpReply::text("no route", 404);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::listen()
{
    // Port 0 lets the system choose a free port; port() reports it afterwards.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 FakeHttpServer::port() const
{
    return m_server.serverPort();
}

QUrl FakeHttpServer::url(const QString &path) const
{
    // The path is filled in last, so percent sequences in it are not taken for place markers.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void FakeHttpServer::route(const QByteArray &method, const QString &path, FakeHttpReply reply)
{
    // The responder hands out a copy each time, so a route answers any number of requests, unlike
    // a queued reply.
    m_routes.append({method, path, [reply](const FakeHttpRequest &) { return reply; }});
}

void FakeHttpServer::route(const QString &path, Responder responder)
{
    m_routes.append({QByteArray(), path, std::move(responder)});
}

void FakeHttpServer::enqueue(FakeHttpReply reply)
{
    m_queue.append(std::move(reply));
}

void FakeHttpServer::setFallback(FakeHttpReply reply)
{
    m_fallback = std::move(reply);
}

// Counts everything recorded since the last clearRequests(), not just new arrivals: with two
// recorded, a count of 3 waits for one more. False when the time ran out first.
bool FakeHttpServer::waitForRequests(qsizetype count, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (m_requests.size() < count && !deadline.hasExpired()) {
        // Short nested loops let sockets and timers work while the condition is checked again
        // about every 10 ms.
        QEventLoop loop;
        QTimer::singleShot(kWaitSlice, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return m_requests.size() >= count;
}

void FakeHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // The entry also marks the socket as live; onReadyRead() ignores sockets without one.
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // The socket is still emitting its signal here, so it must not be deleted directly.
            socket->deleteLater();
        });
    }
}

// A request may come in several pieces. Each call appends what arrived and parses from the start
// of the buffer again, leaving the buffer untouched until the request is complete.
void FakeHttpServer::onReadyRead(QTcpSocket *socket)
{
    if (!m_buffers.contains(socket))
        return;
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf(kHeaderEnd);
    if (headerEnd < 0)
        return;

    FakeHttpRequest request;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    // The body length comes from Content-Length alone; without that field the body is taken as
    // empty.
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = headerEnd + kHeaderEnd.size();
    // With the body starting at byte 120 and a length of 30, nothing is handled before 150 bytes
    // are there.
    if (buffer.size() < bodyStart + contentLength)
        return; // wait for the rest of the body
    request.body = buffer.mid(bodyStart, contentLength);
    // Has to happen before handle(): a reset closes the socket at once, which removes the map
    // entry that `buffer` refers to.
    buffer.remove(0, bodyStart + contentLength);

    // The query is cut off before decoding, so an encoded "%3F" stays part of the path:
    // "/a%3Fb?x=1" gives path "/a?b" and query "x=1".
    const qsizetype question = request.target.indexOf('?');
    const QByteArray rawPath = question < 0 ? request.target : request.target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : request.target.mid(question + 1);
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
    handle(socket, request);
}

FakeHttpReply FakeHttpServer::replyFor(const FakeHttpRequest &request)
{
    // The earliest added matching route wins, and a queued reply is used up only when no route
    // matches.
    for (const Route &route : std::as_const(m_routes)) {
        if (route.path == request.path && (route.method.isEmpty() || route.method == request.method))
            return route.responder(request);
    }
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    return m_fallback;
}

void FakeHttpServer::handle(QTcpSocket *socket, const FakeHttpRequest &request)
{
    m_requests.append(request);
    // Emitted before the reply is chosen, so a directly connected slot can still add a route or
    // queue a reply for this very request.
    Q_EMIT requestReceived(request);
    const FakeHttpReply reply = replyFor(request);
    // Checked before the delay, so a reply with both set waits for release() and its delay is not
    // applied.
    if (reply.held) {
        m_held.append({socket, request.path, reply});
        return;
    }
    if (reply.delay.count() <= 0) {
        act(socket, reply);
        return;
    }
    // The client may hang up during the delay and the socket be deleted; the guard is then null
    // and the reply is dropped.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(reply.delay, this, [this, guarded, reply] {
        if (guarded)
            act(guarded, reply);
    });
}

int FakeHttpServer::release(const QString &path)
{
    // Matching entries are taken out of m_held first, so the list is not being walked while
    // sockets are written to and closed.
    QList<Held> released;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->path == path) {
            released.append(*it);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    for (const Held &held : std::as_const(released)) {
        if (held.socket)
            act(held.socket, held.reply);
    }
    // Includes replies whose client has already gone, although nothing was sent for them.
    return int(released.size());
}

int FakeHttpServer::heldCount(const QString &path) const
{
    return int(std::count_if(m_held.cbegin(), m_held.cend(), [&](const Held &held) { return held.path == path; }));
}

void FakeHttpServer::act(QTcpSocket *socket, const FakeHttpReply &reply)
{
    switch (reply.action) {
    case FakeHttpReply::Action::hang:
        // The socket stays open until the client closes it or the server object is destroyed.
        return;
    case FakeHttpReply::Action::reset: {
        // Zero linger turns the close into a TCP reset.
        const linger hard{1, 0};
        ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        // Closes at once and discards unsent data, so the linger option has to be set before this.
        socket->abort();
        return;
    }
    case FakeHttpReply::Action::garbage:
        if (reply.body.isEmpty())
            socket->write(kGarbage.data(), kGarbage.size());
        else
            socket->write(reply.body);
        // Closes only after the bytes written above have gone out.
        socket->disconnectFromHost();
        return;
    case FakeHttpReply::Action::closeWithoutReply:
        socket->disconnectFromHost();
        return;
    case FakeHttpReply::Action::respond:
        break;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    // A reply that brings its own Content-Length keeps it, so a test can announce 100 bytes, send
    // 10 and close, to play a truncated body.
    bool hasLength = false;
    for (const auto &field : reply.headers) {
        out += field.first + ": " + field.second + "\r\n";
        hasLength = hasLength || field.first.compare("content-length", Qt::CaseInsensitive) == 0;
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    // Announces the close that follows below, so the client does not try to reuse the connection.
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    socket->disconnectFromHost();
}
