#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

namespace http {

/// A finished reply's body: the bytes as they came and, when they are JSON (an object or an
/// array), the parsed document and, when asked for, its preview (Response::preview).
struct DecodedBody
{
    QByteArray body;
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
    QJsonValue preview = QJsonValue(QJsonValue::Undefined);
};

/// Joins the pieces of a body read while it arrived and parses them as JSON. A body larger than
/// ReplyDecoder::kInlineBytes is also made ready for the thread that reads it: its texts that are
/// not plain ASCII kept as UTF-16 (a read is a copy, not a conversion) and, with a
/// `previewTextLimit` above 0, its preview made with each text cut at that limit. Only the parts
/// that hold such texts are copied; the rest (numbers, short ASCII texts) stays as parsed, so
/// making a body ready costs a walk over it, not a rebuild.
[[nodiscard]] DecodedBody decodeBody(QList<QByteArray> chunks, qsizetype previewTextLimit = 0);

/// Hands the ends of the calls of one thread back to it in the order the calls finished, and
/// decodes their bodies on a worker thread on the way: a reply of tens of megabytes is parsed
/// there while the thread that sent it goes on (drawing, timers, other replies arriving). A later
/// call's end waits for an earlier call's decoding, so callers see replies in the order they came,
/// as if everything ran on the calling thread. A small body with nothing waiting ahead of it is
/// decoded where it arrives: parsing it costs less than the trip to the worker and back.
///
/// A body whose caller went away (its guard gone) after it went to the worker is still decoded,
/// and its result dropped: the one worker takes bodies in turn and drops none. Whatever was
/// submitted after it waits for that decoding as it would for a live caller's (the queue moves
/// on only when a decoding ends), so a caller that went away still holds up those behind it for
/// as long as its body takes to parse.
class ReplyDecoder
{
public:
    using Deliver = std::function<void(DecodedBody)>;
    using Step = std::function<void()>;

    /// Bodies up to this size are parsed on the calling thread when nothing waits ahead of them.
    static constexpr qsizetype kInlineBytes = 64 * 1024;

    /// The decoder of the calling thread (made on first use, gone with the thread).
    static ReplyDecoder &ofThisThread();

    ReplyDecoder();
    ~ReplyDecoder();
    ReplyDecoder(const ReplyDecoder &) = delete;
    ReplyDecoder &operator=(const ReplyDecoder &) = delete;

    /// Decodes `chunks` (decodeBody) and runs `deliver` with the result on this thread, after the steps of
    /// everything submitted before. Once `guard` is gone `deliver` never runs; a body already at
    /// the worker is decoded all the same, and what was submitted after it waits for that.
    void decode(QObject *guard, QList<QByteArray> chunks, qsizetype previewTextLimit, Deliver deliver);
    /// Runs `step` on this thread after everything submitted before (at once when nothing waits);
    /// nothing runs once `guard` is gone.
    void then(QObject *guard, Step step);

    /// For tests: while one lives, the worker starts no decoding (one under way finishes), so the
    /// test, not the clock, decides when the bodies sent there are decoded. One at a time.
    class WorkerHold
    {
    public:
        WorkerHold();
        ~WorkerHold(); ///< releases the worker
        WorkerHold(const WorkerHold &) = delete;
        WorkerHold &operator=(const WorkerHold &) = delete;
        /// How many bodies the worker has taken up and holds undecoded (0 or 1: it takes one at a time).
        [[nodiscard]] int waiting() const;
        /// Lets the worker go on; it decodes what waits, in order.
        void release();
    };

private:
    struct Slot;
    struct Mailbox;

    void deliverReady();

    std::deque<std::shared_ptr<Slot>> m_queue;
    quint64 m_lastSerial = 0;
    std::shared_ptr<Mailbox> m_mailbox;
    QObject m_receiver; // lives in this decoder's thread; the worker's results are posted to it
};

} // namespace http
