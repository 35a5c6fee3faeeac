#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>

class QTcpSocket;

/// One request as the fake server received it.
struct FakeHttpRequest
{
    QByteArray method;
    /// The request target as sent, e.g. "/a/b?x=%2B".
    QByteArray target;
    /// The decoded path, e.g. "/a/b".
    QString path;
    /// The raw query, e.g. "x=%2B" (empty when there is none).
    QByteArray rawQuery;
    /// Header fields in arrival order (names as sent).
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    /// The first value of a header field, matched case-insensitively; null when absent.
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
    /// The query decoded into key/value pairs (UTF-8, "+" kept as a plus sign, like our client).
    [[nodiscard]] QList<QPair<QString, QString>> query() const;
    /// The body decoded as application/x-www-form-urlencoded.
    [[nodiscard]] QList<QPair<QString, QString>> form() const;
    /// Decodes "a=1&b=2" into pairs; "+" also reads as a space, as browsers send it.
    [[nodiscard]] static QList<QPair<QString, QString>> decodePairs(const QByteArray &encoded);
};

/// What the fake server does with one request.
struct FakeHttpReply
{
    enum class Action {
        respond,           ///< send the status, headers and body
        reset,             ///< reset the connection (TCP RST) without a reply
        garbage,           ///< send `body` (or bytes that are not HTTP), then close
        closeWithoutReply, ///< close the connection (FIN) without a reply
        hang,              ///< keep the connection open and never answer
    };

    Action action = Action::respond;
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    /// Waits this long before acting.
    std::chrono::milliseconds delay{0};
    /// Waits until the test releases it (FakeHttpServer::release), then acts.
    bool held = false;

    [[nodiscard]] static FakeHttpReply json(const QByteArray &body, int status = 200);
    [[nodiscard]] static FakeHttpReply text(const QByteArray &body, int status = 200);
    [[nodiscard]] static FakeHttpReply withAction(Action action);
    [[nodiscard]] FakeHttpReply delayed(std::chrono::milliseconds by) const;
    /// This reply, kept back until the test releases it.
    [[nodiscard]] FakeHttpReply heldBack() const;
};

/// HTTP/1.1 server on loopback for tests: answers from routes or a queue, fails on demand and
/// records every request. Each reply closes its connection.
class FakeHttpServer : public QObject
{
    Q_OBJECT

public:
    using Responder = std::function<FakeHttpReply(const FakeHttpRequest &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);
    ~FakeHttpServer() override;

    /// Listens on 127.0.0.1 on a free port.
    bool listen();
    [[nodiscard]] quint16 port() const;
    /// "http://127.0.0.1:<port>" followed by `path`.
    [[nodiscard]] QUrl url(const QString &path = {}) const;

    /// Answers requests for `method` (e.g. "GET", empty for any) and `path` with `reply`.
    void route(const QByteArray &method, const QString &path, FakeHttpReply reply);
    /// Answers requests for `path` with whatever `responder` returns.
    void route(const QString &path, Responder responder);
    /// Replies for requests that match no route, used in order, one each.
    void enqueue(FakeHttpReply reply);
    /// For requests that match no route once the queue is empty (404 unless set).
    void setFallback(FakeHttpReply reply);

    [[nodiscard]] const QList<FakeHttpRequest> &requests() const { return m_requests; }
    [[nodiscard]] qsizetype requestCount() const { return m_requests.size(); }
    void clearRequests() { m_requests.clear(); }
    /// Runs the event loop until `count` requests have arrived or `timeout` has passed.
    bool waitForRequests(qsizetype count, std::chrono::milliseconds timeout);
    /// Sends the held replies of the requests for `path` that have come; returns how many.
    int release(const QString &path);
    /// How many requests for `path` wait for their held reply.
    [[nodiscard]] int heldCount(const QString &path) const;

Q_SIGNALS:
    void requestReceived(const FakeHttpRequest &request);

private:
    struct Route
    {
        QByteArray method;
        QString path;
        Responder responder;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const FakeHttpRequest &request);
    void act(QTcpSocket *socket, const FakeHttpReply &reply);
    FakeHttpReply replyFor(const FakeHttpRequest &request);

    QTcpServer m_server;
    QList<Route> m_routes;
    QList<FakeHttpReply> m_queue;
    FakeHttpReply m_fallback;
    QList<FakeHttpRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QString path;
        FakeHttpReply reply;
    };
    QList<Held> m_held;
};
