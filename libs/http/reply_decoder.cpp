#include "http/reply_decoder.h"

#include "http/redaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QThreadPool>

namespace http {

namespace {

// One worker for every thread's decoder: bodies are decoded one after another (the order the
// results are handed back in does not depend on it).
struct DecodingWorker
{
    DecodingWorker()
    {
        pool.setMaxThreadCount(1);
        pool.setObjectName(QStringLiteral("http reply decoding"));
    }
    QThreadPool pool;
};

QThreadPool &decodingWorker()
{
    static DecodingWorker worker;
    return worker.pool;
}

qsizetype totalSize(const QList<QByteArray> &chunks)
{
    qsizetype size = 0;
    for (const QByteArray &chunk : chunks)
        size += chunk.size();
    return size;
}

// `value` with every text longer than `limit` cut for a log line.
QJsonValue previewOf(const QJsonValue &value, qsizetype limit)
{
    switch (value.type()) {
    case QJsonValue::String:
        return cutForLog(value.toString(), limit);
    case QJsonValue::Array: {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(previewOf(item, limit));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), previewOf(it.value(), limit));
        return out;
    }
    default:
        return value;
    }
}

// `value` rebuilt from its texts as QStrings. The parser keeps a text that is not plain ASCII as
// UTF-8, which every read then converts; rebuilt, it is kept as UTF-16 and a read is a copy, so
// the thread that builds its models from a large reply spends a fraction of the time on it.
QJsonValue withWideTexts(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(withWideTexts(item));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), withWideTexts(it.value()));
        return out;
    }
    default:
        return value;
    }
}

} // namespace

DecodedBody decodeBody(QList<QByteArray> chunks, qsizetype previewTextLimit)
{
    DecodedBody decoded;
    if (chunks.size() == 1) {
        decoded.body = std::move(chunks.first());
    } else if (!chunks.isEmpty()) {
        decoded.body.reserve(totalSize(chunks));
        for (const QByteArray &chunk : std::as_const(chunks))
            decoded.body.append(chunk);
    }
    chunks.clear();
    if (decoded.body.isEmpty())
        return decoded;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(decoded.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return decoded;
    decoded.data = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // A small body costs little to read or cut where it is used: only a large one is prepared.
    if (decoded.body.size() <= ReplyDecoder::kInlineBytes)
        return decoded;
    decoded.data = withWideTexts(decoded.data);
    if (previewTextLimit > 0)
        decoded.preview = previewOf(decoded.data, previewTextLimit);
    return decoded;
}

// What the worker fills in; the only thing it shares with the slot it decodes for.
struct DecodingResult
{
    DecodedBody value;
};

struct ReplyDecoder::Slot
{
    quint64 serial = 0;
    QPointer<QObject> guard;
    bool ready = false;
    std::shared_ptr<DecodingResult> result;
    Deliver deliver;
    Step step;
};

// Where the worker posts a finished decoding: the decoder's receiver while the decoder lives.
struct ReplyDecoder::Mailbox
{
    QMutex mutex;
    QObject *receiver = nullptr;
};

ReplyDecoder &ReplyDecoder::ofThisThread()
{
    thread_local ReplyDecoder decoder;
    return decoder;
}

ReplyDecoder::ReplyDecoder()
    : m_mailbox(std::make_shared<Mailbox>())
{
    m_mailbox->receiver = &m_receiver;
}

ReplyDecoder::~ReplyDecoder()
{
    const QMutexLocker lock(&m_mailbox->mutex);
    m_mailbox->receiver = nullptr;
}

void ReplyDecoder::decode(QObject *guard, QList<QByteArray> chunks, qsizetype previewTextLimit, Deliver deliver)
{
    if (m_queue.empty() && totalSize(chunks) <= kInlineBytes) {
        deliver(decodeBody(std::move(chunks), previewTextLimit));
        return;
    }
    static quint64 lastSerial = 0;
    auto slot = std::make_shared<Slot>();
    slot->serial = ++lastSerial;
    slot->guard = guard;
    slot->result = std::make_shared<DecodingResult>();
    slot->deliver = std::move(deliver);
    m_queue.push_back(slot);

    decodingWorker().start([result = slot->result, chunks = std::move(chunks), previewTextLimit, mailbox = m_mailbox,
                            serial = slot->serial, this]() mutable {
        result->value = decodeBody(std::move(chunks), previewTextLimit);
        result.reset();
        const QMutexLocker lock(&mailbox->mutex);
        if (!mailbox->receiver)
            return;
        // Queued to the receiver, which lives as long as this decoder: the decoder is alive when
        // it runs.
        QMetaObject::invokeMethod(
            mailbox->receiver,
            [this, serial] {
                for (const std::shared_ptr<Slot> &waiting : m_queue) {
                    if (waiting->serial == serial) {
                        waiting->ready = true;
                        break;
                    }
                }
                deliverReady();
            },
            Qt::QueuedConnection);
    });
}

void ReplyDecoder::then(QObject *guard, Step step)
{
    if (m_queue.empty()) {
        step();
        return;
    }
    auto slot = std::make_shared<Slot>();
    slot->guard = guard;
    slot->ready = true;
    slot->step = std::move(step);
    m_queue.push_back(std::move(slot));
}

void ReplyDecoder::deliverReady()
{
    // Each slot leaves the queue before its step runs, so a step that spins an event loop (and
    // with it this function again) sees the rest of the queue in order.
    while (!m_queue.empty()) {
        const std::shared_ptr<Slot> front = m_queue.front();
        const bool callerGone = front->guard.isNull();
        if (!callerGone && !front->ready)
            return;
        m_queue.pop_front();
        if (callerGone)
            continue; // nobody waits for it: those behind it go on
        if (front->deliver)
            front->deliver(std::move(front->result->value));
        else if (front->step)
            front->step();
    }
}

} // namespace http
