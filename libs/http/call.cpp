#include "http/call.h"

#include "http/http_logging.h"
#include "http/redaction.h"
#include "http/reply_decoder.h"

#include <QNetworkRequest>

#include <cstring>
#include <utility>

namespace http {

namespace {

constexpr int kFirstAcceptedStatus = 200;
constexpr int kLastAcceptedStatus = 299;
// How much of a failed reply's body the log shows.
constexpr qsizetype kLoggedReplyChars = 500;

// A request body that can be read once only. Qt's HTTP stack quietly sends a request again when
// the connection drops while it waits for the reply, also a POST; a body it cannot rewind makes
// that attempt fail instead (ContentReSendError), so a POST the server may have acted on is
// never repeated behind our back.
class OneShotBody : public QIODevice
{
public:
    OneShotBody(QByteArray data, QObject *parent)
        : QIODevice(parent)
        , m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Rewinding is possible only while nothing has been read. An empty body is never rewound:
    // Qt rewinds only to send the request again, and it has been written as soon as its
    // connection was up.
    bool seek(qint64 position) override { return position == 0 && m_position == 0 && !m_data.isEmpty(); }
    bool reset() override { return seek(0); }
    qint64 bytesAvailable() const override { return m_data.size() - m_position + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min<qint64>(maxSize, m_data.size() - m_position);
        std::memcpy(data, m_data.constData() + m_position, static_cast<size_t>(count));
        m_position += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_position = 0;
};

QString statusMessage(int status)
{
    return QStringLiteral("Http status error [%1]").arg(status);
}

// Qt finishes a reply without an error when the server closes the connection in the middle of
// the body; the announced length tells us. Only for bodies without a content coding, whose
// length Qt may have changed while decoding them.
bool isTruncated(const Response &response)
{
    const QByteArray coding = response.headers.value("Content-Encoding").trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity")
        return false;
    bool ok = false;
    const qint64 announced = response.headers.value("Content-Length").trimmed().toLongLong(&ok);
    return ok && response.body.size() < announced;
}

} // namespace

Call::Call(Client *client, Request request, QObject *context, Callback callback)
    : QObject(client)
    , m_client(client)
    , m_request(std::move(request))
    , m_context(context)
    , m_hasContext(context != nullptr)
    , m_callback(std::move(callback))
    , m_chain(client->interceptors())
{
    m_connectTimer.setSingleShot(true);
    m_receiveTimer.setSingleShot(true);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] { onTimeout(ErrorKind::connectTimeout); });
    connect(&m_receiveTimer, &QTimer::timeout, this, [this] { onTimeout(ErrorKind::receiveTimeout); });
    if (context)
        connect(context, &QObject::destroyed, this, &Call::abandon);
}

Call::~Call()
{
    m_finished = true;
    dropReply();
}

qsizetype Call::heldBodyBytes() const
{
    qsizetype bytes = 0;
    for (const QByteArray &chunk : m_bodyChunks)
        bytes += chunk.size();
    return bytes;
}

void Call::start()
{
    runRequest(0, m_request);
}

bool Call::acceptsStep(int generation) const
{
    return !m_finished && generation == m_generation;
}

void Call::cancel()
{
    if (m_finished)
        return;
    dropReply();
    ++m_generation; // handlers given out before this point no longer act
    runError(0, Error::make(ErrorKind::cancel, QStringLiteral("Request cancelled"), m_request));
}

void Call::abandon()
{
    if (m_finished)
        return;
    qCInfo(lcHttp).noquote() << "abandoned" << methodName(m_request.method) << redactUrl(m_request.url())
                             << "(its context was destroyed)";
    m_finished = true;
    dropReply();
    deleteLater();
}

void Call::runRequest(int index, Request request)
{
    if (m_finished)
        return;
    m_request = request;
    if (index >= m_chain.size()) {
        transmit(request);
        return;
    }
    m_chain.at(index)->onRequest(std::move(request), RequestHandler(this, index, m_generation));
}

void Call::runResponse(int index, Response response)
{
    if (m_finished)
        return;
    if (index >= m_chain.size()) {
        finish(Result(std::move(response)));
        return;
    }
    m_chain.at(index)->onResponse(std::move(response), ResponseHandler(this, index, m_generation));
}

void Call::runError(int index, Error error)
{
    if (m_finished)
        return;
    if (index >= m_chain.size()) {
        finish(Result(std::move(error)));
        return;
    }
    m_chain.at(index)->onError(std::move(error), ErrorHandler(this, index, m_generation));
}

void Call::finish(Result result)
{
    if (m_finished)
        return;
    m_finished = true;
    dropReply();
    const QString what = QString::fromLatin1(methodName(m_request.method)) + u' ' + redactUrl(m_request.url());
    if (result.isOk()) {
        qCDebug(lcHttpWire).noquote() << "finished" << what << "status" << result.response().status;
    } else {
        const Error &error = result.error();
        // A reply the server did send says why; its secrets are masked, its outcome is not.
        QString reply;
        if (error.response && !error.response->body.isEmpty())
            reply = QStringLiteral(" reply ")
                    + loggedReply(error.response->data, error.response->body,
                                  error.response->headers.value("Content-Type"),
                                  {.textLimit = kLoggedReplyChars, .lineLimit = kLoggedReplyChars});
        qCInfo(lcHttp).noquote() << "failed" << what << errorKindName(error.kind)
                                 << (error.beforeSend ? "before sending" : "after sending")
                                 << redactText(error.message) + reply;
    }
    // Deleted after the callback returns, so a callback may still use this call's guard.
    deleteLater();
    if (m_hasContext && !m_context)
        return;
    // Moved out first: the callback may destroy the client and with it this call.
    const Callback callback = std::move(m_callback);
    if (callback)
        callback(result);
}

void Call::transmit(const Request &request)
{
    Client *client = m_client;
    if (!client) {
        m_finished = true;
        deleteLater();
        return;
    }
    m_sentRequest = request;
    m_sent = false;
    m_wireSends = 0;
    m_abortReason.reset();
    m_refusedRedirect.reset();
    m_bodyChunks.clear();

    const QUrl url = request.url();
    QNetworkRequest networkRequest(url);
    for (const Headers::Field &field : request.headers.fields())
        networkRequest.setRawHeader(field.first, field.second);
    // Redirects are followed only within the origin of the request: the session headers ("uid",
    // "token", "rid") must never reach another host.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // HTTP/1.1 only: its handler reports when the request has been written, which is what ends
    // the connect time-out.
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    const QByteArray body = request.encodedBody();
    qCDebug(lcHttpWire).noquote() << "sending" << methodName(request.method) << redactUrl(url);
    qCDebug(lcHttpWire).noquote() << "headers" << redactHeaders(request.headers);
#ifndef NDEBUG
    if (!body.isEmpty())
        qCDebug(lcHttpWire).noquote() << "body" << redactBody(body, request.headers.value("Content-Type"));
#endif

    QNetworkAccessManager *network = client->networkAccessManager();
    QNetworkReply *reply = nullptr;
    if (request.method == Method::post) {
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *device = new OneShotBody(body, this);
        reply = network->post(networkRequest, device);
        device->setParent(reply);
    } else {
        reply = network->get(networkRequest);
    }
    m_reply = reply;
    m_clock.start();
    if (request.method == Method::post && body.isEmpty()) {
        // Qt never reports an empty body as written: it goes out as soon as the connection is up,
        // so the request counts as possibly sent from the start. Failures that prove no
        // connection was made (refused, unknown host, TLS) still count as before sending.
        m_sent = true;
        m_wireSends = 1;
        m_receiveTimer.start(client->options().receiveTimeout);
    } else {
        m_connectTimer.start(client->options().connectTimeout);
    }
    // Each time Qt writes the request (it writes a GET again by itself when the connection drops
    // before a reply) counts as an attempt.
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        ++m_wireSends;
        markSent();
    });
    // Any sign of a reply also proves the request went out (e.g. after a redirect).
    connect(reply, &QNetworkReply::metaDataChanged, this, &Call::markSent);
    connect(reply, &QNetworkReply::readyRead, this, &Call::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &Call::onReplyFinished);
    connect(reply, &QNetworkReply::redirected, this, &Call::onRedirected);
}

void Call::onRedirected(const QUrl &target)
{
    if (!m_reply)
        return;
    const QUrl origin = m_sentRequest.url();
    const auto port = [](const QUrl &url) { return url.port(url.scheme() == u"https" ? 443 : 80); };
    if (target.scheme() == origin.scheme() && target.host() == origin.host() && port(target) == port(origin)) {
        m_bodyChunks.clear(); // what came was the redirect's, not the reply's
        Q_EMIT m_reply->redirectAllowed();
        return;
    }
    qCWarning(lcHttp).noquote() << "refused a redirect of" << redactUrl(origin) << "to another origin"
                                << redactUrl(target);
    m_refusedRedirect = target;
    m_reply->abort();
}

void Call::markSent()
{
    if (m_sent || !m_reply)
        return;
    m_sent = true;
    m_connectTimer.stop();
    if (m_client)
        m_receiveTimer.start(m_client->options().receiveTimeout);
}

void Call::onTimeout(ErrorKind kind)
{
    if (!m_reply)
        return;
    m_abortReason = kind;
    m_reply->abort(); // finishes the reply with OperationCanceledError
}

void Call::dropReply()
{
    m_connectTimer.stop();
    m_receiveTimer.stop();
    // What was read of a body that will not be decoded (a time-out, a cancellation, a refused
    // redirect) goes with the reply, not with the call: the call may live on through its error
    // interceptors, a retry's wait and the next attempt.
    m_bodyChunks = {};
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void Call::onReadyRead()
{
    markSent();
    // Taken as it arrives: each piece is small, and the whole body is joined and parsed away
    // from this thread once it is complete.
    if (m_reply && m_reply->bytesAvailable() > 0)
        m_bodyChunks.append(m_reply->readAll());
}

void Call::onReplyFinished()
{
    QNetworkReply *reply = m_reply.data();
    if (!reply)
        return;
    m_connectTimer.stop();
    m_receiveTimer.stop();
    const qint64 elapsed = m_clock.elapsed();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError networkError = reply->error();
    const int sends = m_wireSends;

    if (m_refusedRedirect) {
        Error error = Error::make(
            ErrorKind::badResponse,
            QStringLiteral("Redirect to another origin refused: %1").arg(redactUrl(*m_refusedRedirect)), m_sentRequest);
        dropReply();
        error.sends = sends;
        failAfterEarlierReplies(std::move(error));
        return;
    }

    if (m_abortReason) {
        const ErrorKind kind = *m_abortReason;
        const auto limit = kind == ErrorKind::connectTimeout ? m_client->options().connectTimeout
                                                             : m_client->options().receiveTimeout;
        Error error = Error::make(
            kind, QStringLiteral("%1 after %2 ms").arg(QString::fromLatin1(errorKindName(kind))).arg(limit.count()),
            m_sentRequest, kind == ErrorKind::connectTimeout);
        error.networkError = QNetworkReply::TimeoutError;
        dropReply();
        error.sends = sends;
        failAfterEarlierReplies(std::move(error));
        return;
    }

    if (statusAttribute.isValid()) {
        Response response;
        response.request = m_sentRequest;
        response.status = statusAttribute.toInt();
        for (const QNetworkReply::RawHeaderPair &pair : reply->rawHeaderPairs())
            response.headers.set(pair.first, pair.second);
        onReadyRead(); // what is left of the body
        QList<QByteArray> chunks = std::exchange(m_bodyChunks, {});
        dropReply();
        qCDebug(lcHttpWire).noquote() << "reply" << response.status << "in" << elapsed << "ms";
        const int generation = m_generation;
        // Guarded by this call: when its context goes away meanwhile (abandon), the decoding goes
        // on and its result is dropped; the calls that end after it still wait for it.
        ReplyDecoder::ofThisThread().decode(
            this, std::move(chunks), m_client ? m_client->options().previewTextLimit : 0,
            [this, generation, response = std::move(response), networkError, sends](DecodedBody decoded) mutable {
                if (!acceptsStep(generation))
                    return;
                response.body = std::move(decoded.body);
                response.data = std::move(decoded.data);
                response.preview = std::move(decoded.preview);
                onResponseRead(std::move(response), networkError, sends);
            });
        return;
    }

    ErrorKind kind = errorKindFor(networkError);
    if (kind == ErrorKind::connectTimeout && m_sent)
        kind = ErrorKind::receiveTimeout;
    Error error = Error::make(kind, reply->errorString(), m_sentRequest, !m_sent);
    error.networkError = networkError;
    dropReply();
    error.sends = sends;
    failAfterEarlierReplies(std::move(error));
}

void Call::onResponseRead(Response response, QNetworkReply::NetworkError networkError, int sends)
{
#ifndef NDEBUG
    // From the preview when the client makes one: its texts are cut already.
    qCDebug(lcHttpWire).noquote() << "reply body"
                                  << (response.preview.isUndefined() ? loggedReply(
                                          response.data, response.body, response.headers.value("Content-Type"),
                                          {.textLimit = kLoggedReplyChars})
                                                                     : loggedReply(response.preview, {}, {}, {}));
#endif
    if (isTruncated(response)) {
        Error error = Error::make(ErrorKind::unreadableReply,
                                  QStringLiteral("Reply body cut short: %1 of %2 bytes")
                                      .arg(response.body.size())
                                      .arg(QString::fromLatin1(response.headers.value("Content-Length"))),
                                  m_sentRequest);
        error.response = std::move(response);
        error.sends = sends;
        runError(0, std::move(error));
        return;
    }
    if (response.status >= kFirstAcceptedStatus && response.status <= kLastAcceptedStatus) {
        runResponse(0, std::move(response));
        return;
    }
    Error error = Error::make(ErrorKind::badResponse, statusMessage(response.status), m_sentRequest);
    error.networkError = networkError;
    error.response = std::move(response);
    error.sends = sends;
    runError(0, std::move(error));
}

void Call::failAfterEarlierReplies(Error error)
{
    // A failure is an end too: it reaches the caller after the replies that finished before it.
    const int generation = m_generation;
    ReplyDecoder::ofThisThread().then(this, [this, generation, error = std::move(error)]() mutable {
        if (acceptsStep(generation))
            runError(0, std::move(error));
    });
}

} // namespace http
