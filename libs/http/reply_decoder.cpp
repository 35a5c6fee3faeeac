#include "http/reply_decoder.h"

#include "http/redaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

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

// ReplyDecoder::WorkerHold's state: whether the worker is held, and whether a body waits at it.
struct WorkerHoldState
{
    QMutex mutex;
    QWaitCondition released;
    bool held = false;
    int waiting = 0;
};

WorkerHoldState &workerHold()
{
    static WorkerHoldState state;
    return state;
}

// Where the worker starts each decoding: it waits here while a test holds it.
void waitWhileHeld()
{
    WorkerHoldState &hold = workerHold();
    const QMutexLocker lock(&hold.mutex);
    if (!hold.held)
        return;
    ++hold.waiting;
    while (hold.held)
        hold.released.wait(&hold.mutex);
    --hold.waiting;
}

qsizetype totalSize(const QList<QByteArray> &chunks)
{
    qsizetype size = 0;
    for (const QByteArray &chunk : chunks)
        size += chunk.size();
    return size;
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool mayHoldTexts(QJsonValue::Type type)
{
    return type == QJsonValue::String || type == QJsonValue::Array || type == QJsonValue::Object;
}

// A parsed value made ready for the thread that reads it, and its preview: what differs from the
// value as parsed (nothing when neither is set). Only texts need it, so only the containers that
// hold such a text, at any depth, are made anew; everything else (a list of a million numbers,
// short ASCII texts) stays shared with the parsed document, walked once and never rebuilt.
struct Prepared
{
    std::optional<QJsonValue> data;
    std::optional<QJsonValue> preview;
    /// What the value weighs in the block of the container that holds it: a text its characters;
    /// anything else, a container too (held by reference), a few bytes.
    qsizetype weight = 0;
};

// What an entry other than a text weighs in its container's block.
constexpr qsizetype kEntryWeight = 8;

// The entries of one container that change: their places, in order, and their new values.
struct Changes
{
    std::vector<std::pair<qsizetype, QJsonValue>> entries;
    /// The weight of what they replace.
    qsizetype weight = 0;

    void add(qsizetype index, QJsonValue value, qsizetype replaced)
    {
        entries.emplace_back(index, std::move(value));
        weight += replaced;
    }
};

// Whether a container whose changes replace `changes.weight` of its own `weight` is built anew,
// rather than copied with those entries replaced. A copy keeps the bytes of the texts it
// replaces (a container keeps its texts in one block, and a replaced one stays there unused), so
// a container whose replaced texts are a good part of it is built anew: a preview of long texts
// is small, and a ready value holds no second copy of its texts. One whose changes are a small
// part of it (a long list of numbers and one name) is copied, which costs a block copy, not an
// insertion per entry.
bool buildsAnew(const Changes &changes, qsizetype weight)
{
    return changes.weight * 4 >= weight;
}

// `container` (a QJsonArray or a QJsonObject) with `changes` made: nothing when none change.
template <class Container>
std::optional<QJsonValue> changed(const Container &container, Changes changes, qsizetype weight)
{
    if (changes.entries.empty())
        return std::nullopt;
    Container out;
    if (buildsAnew(changes, weight)) {
        auto next = changes.entries.begin();
        qsizetype index = 0;
        for (auto it = container.constBegin(), end = container.constEnd(); it != end; ++it, ++index) {
            QJsonValue value = next != changes.entries.end() && next->first == index ? std::move((next++)->second)
                                                                                     : QJsonValue(*it);
            if constexpr (std::is_same_v<Container, QJsonObject>)
                out.insert(it.key(), std::move(value));
            else
                out.append(std::move(value));
        }
    } else {
        out = container;
        for (auto &[index, value] : changes.entries)
            *(out.begin() + index) = std::move(value); // the same place: the copy has the same entries
    }
    return QJsonValue(std::move(out));
}

class Preparer
{
public:
    explicit Preparer(qsizetype previewTextLimit)
        : m_previewTextLimit(previewTextLimit)
    {
    }

    Prepared prepare(const QJsonValue &value) const
    {
        switch (value.type()) {
        case QJsonValue::String:
            return text(value.toString());
        case QJsonValue::Array: {
            const QJsonArray array = value.toArray();
            return entries(array);
        }
        case QJsonValue::Object: {
            const QJsonObject object = value.toObject();
            return entries(object);
        }
        default:
            return {.weight = kEntryWeight};
        }
    }

private:
    Prepared text(const QString &text) const
    {
        Prepared out{.weight = text.size()};
        // The parser keeps a text that is not plain ASCII as UTF-8, which every read converts; a
        // text set again from a QString is kept as UTF-16, and a read is a copy: the thread that
        // builds its models from a large reply spends a fraction of the time on it. ASCII is kept
        // as ASCII either way.
        if (!isAscii(text))
            out.data = QJsonValue(text);
        if (m_previewTextLimit > 0 && text.size() > m_previewTextLimit)
            out.preview = QJsonValue(cutForLog(text, m_previewTextLimit));
        return out;
    }

    template <class Container>
    Prepared entries(const Container &container) const
    {
        Changes data;
        Changes preview;
        qsizetype weight = 0;
        qsizetype index = 0;
        // The type is read in place: no value is made of an entry that cannot hold a text.
        for (auto it = container.constBegin(), end = container.constEnd(); it != end; ++it, ++index) {
            const QJsonValueConstRef item = *it;
            if (!mayHoldTexts(item.type())) {
                weight += kEntryWeight;
                continue;
            }
            Prepared prepared = prepare(item);
            weight += prepared.weight;
            if (prepared.data)
                data.add(index, *std::move(prepared.data), prepared.weight);
            if (prepared.preview)
                preview.add(index, *std::move(prepared.preview), prepared.weight);
        }
        return {changed(container, std::move(data), weight), changed(container, std::move(preview), weight),
                kEntryWeight};
    }

    qsizetype m_previewTextLimit;
};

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
    Prepared prepared = Preparer(previewTextLimit).prepare(decoded.data);
    if (previewTextLimit > 0)
        decoded.preview = prepared.preview ? *std::move(prepared.preview) : decoded.data;
    if (prepared.data)
        decoded.data = *std::move(prepared.data);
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
    auto slot = std::make_shared<Slot>();
    slot->serial = ++m_lastSerial;
    slot->guard = guard;
    slot->result = std::make_shared<DecodingResult>();
    slot->deliver = std::move(deliver);
    m_queue.push_back(slot);

    decodingWorker().start([result = slot->result, chunks = std::move(chunks), previewTextLimit, mailbox = m_mailbox,
                            serial = slot->serial, this]() mutable {
        waitWhileHeld();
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

ReplyDecoder::WorkerHold::WorkerHold()
{
    WorkerHoldState &hold = workerHold();
    const QMutexLocker lock(&hold.mutex);
    Q_ASSERT(!hold.held);
    hold.held = true;
}

ReplyDecoder::WorkerHold::~WorkerHold()
{
    release();
}

int ReplyDecoder::WorkerHold::waiting() const
{
    WorkerHoldState &hold = workerHold();
    const QMutexLocker lock(&hold.mutex);
    return hold.waiting;
}

void ReplyDecoder::WorkerHold::release()
{
    WorkerHoldState &hold = workerHold();
    const QMutexLocker lock(&hold.mutex);
    hold.held = false;
    hold.released.wakeAll();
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
        // Skipped, decoded or not: nobody waits for it. This runs only when a decoding ends, and
        // the worker decodes in turn, so a body behind it has waited for its decoding.
        if (callerGone)
            continue;
        if (front->deliver)
            front->deliver(std::move(front->result->value));
        else if (front->step)
            front->step();
    }
}

} // namespace http
