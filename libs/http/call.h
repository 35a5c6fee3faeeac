#pragma once

#include "http/client.h"
#include "http/error.h"
#include "http/interceptor.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace http {

/// One running request of a Client: walks the interceptor chain, sends, and applies the time-outs.
class Call : public QObject
{
    Q_OBJECT

public:
    Call(Client *client, Request request, QObject *context, Callback callback);
    ~Call() override;

    /// Aborts the call; it fails with ErrorKind::cancel through the error interceptors.
    void cancel();
    /// Ends the call at once without running the callback (its context went away). A body that
    /// went to be decoded before is decoded all the same and its result dropped; the calls that
    /// ended after it wait for that decoding, as they would for any earlier reply.
    void abandon();
    [[nodiscard]] bool isFinished() const { return m_finished; }
    /// Whether the request has been sent in full (the connect time-out no longer applies).
    [[nodiscard]] bool isSent() const { return m_sent; }
    /// How many bytes of the reply's body the call holds: read while it arrives, until the body
    /// is complete and handed on to be decoded.
    [[nodiscard]] qsizetype heldBodyBytes() const;

private:
    friend class Client;
    friend class Handler;
    friend class RequestHandler;
    friend class ResponseHandler;
    friend class ErrorHandler;

    void start();
    [[nodiscard]] bool acceptsStep(int generation) const;
    void runRequest(int index, Request request);
    void runResponse(int index, Response response);
    void runError(int index, Error error);
    void finish(Result result);

    void transmit(const Request &request);
    void markSent();
    void onTimeout(ErrorKind kind);
    void onRedirected(const QUrl &target);
    void onReadyRead();
    void onReplyFinished();
    void onResponseRead(Response response, QNetworkReply::NetworkError networkError, int sends);
    void failAfterEarlierReplies(Error error);
    void dropReply();

    QPointer<Client> m_client;
    Request m_request;
    QPointer<QObject> m_context;
    bool m_hasContext;
    Callback m_callback;
    QList<std::shared_ptr<Interceptor>> m_chain;
    int m_generation = 0;
    bool m_finished = false;

    Request m_sentRequest;
    QPointer<QNetworkReply> m_reply;
    bool m_sent = false;
    int m_wireSends = 0; // how often the current reply has written the request
    std::optional<ErrorKind> m_abortReason;
    std::optional<QUrl> m_refusedRedirect;
    QList<QByteArray>
        m_bodyChunks; // the reply's body as it arrives: decoded once complete, else dropped with the reply
    QTimer m_connectTimer;
    QTimer m_receiveTimer;
    QElapsedTimer m_clock;
};

} // namespace http
