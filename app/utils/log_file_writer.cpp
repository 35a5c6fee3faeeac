/*
 * Holds encoded log records in chunks and writes them to disk as one JSON array on a pool thread.
 * A request starts at once or is parked in m_waiting; the worker builds the text, writes it and
 * queues ended() back to m_context's thread, which reports and starts the parked request. The
 * state flags are touched only on that thread, so they need no lock, but its event loop must run
 * for a write to count as ended.
 */
#include "utils/log_file_writer.h"

#include "kvstore/atomic_file_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <memory>

namespace app {

void EncodedRecords::append(const QByteArray &json)
{
    if (m_chunks.isEmpty() || m_chunks.constLast().size() >= kChunk)
        m_chunks.append(QByteArrayList{json});
    else
        m_chunks.last().append(json);
    ++m_size;
}

void EncodedRecords::removeFirst(qsizetype n)
{
    // Capping n at m_size keeps constFirst() off an empty list. Whole chunks go first, then part
    // of one: with chunks of 64, 64 and 2, dropping 70 removes the first chunk and six texts of
    // the second, leaving 58 and 2.
    n = std::min(n, m_size);
    m_size -= n;
    while (n > 0) {
        const qsizetype first = m_chunks.constFirst().size();
        if (first <= n) {
            m_chunks.removeFirst();
            n -= first;
        } else {
            m_chunks.first().remove(0, n);
            n = 0;
        }
    }
}

void EncodedRecords::prepend(const EncodedRecords &front)
{
    m_chunks = front.m_chunks + m_chunks;
    m_size += front.m_size;
}

void EncodedRecords::clear()
{
    m_chunks.clear();
    m_size = 0;
}

QByteArray EncodedRecords::toJsonArray() const
{
    // Two brackets plus a comma between neighbours: three texts need 2 + 2 bytes besides their
    // own, an empty log just 2.
    qsizetype bytes = 2 + std::max<qsizetype>(0, m_size - 1);
    for (const QByteArrayList &chunk : m_chunks) {
        for (const QByteArray &text : chunk)
            bytes += text.size();
    }
    QByteArray out;
    out.reserve(bytes);
    out.append('[');
    bool first = true;
    for (const QByteArrayList &chunk : m_chunks) {
        for (const QByteArray &text : chunk) {
            if (!first)
                out.append(',');
            out.append(text);
            first = false;
        }
    }
    out.append(']');
    return out;
}

LogFileWriter::LogFileWriter() = default;

LogFileWriter::~LogFileWriter()
{
    // The pool's thread posts its report to m_context before it finishes.
    m_runningFuture.waitForFinished();
}

void LogFileWriter::write(const QString &path, EncodedRecords records)
{
    if (m_running) {
        m_waiting = Request{path, std::move(records)};
        return;
    }
    start(Request{path, std::move(records)});
}

void LogFileWriter::start(Request request)
{
    m_running = true;
    const WriteFunction write = m_write
                                    ? m_write
                                    : WriteFunction([](const QString &path, const QByteArray &data, QString *error) {
                                          return kvstore::AtomicFileWriter::write(path, data, error);
                                      });
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_runningFuture = promise->future();
    QObject *context = &m_context;
    const quint64 generation = m_generation;
    QThreadPool::globalInstance()->start([this, context, generation, write, promise, request = std::move(request)] {
        QString error;
        bool ok = QDir().mkpath(QFileInfo(request.path).absolutePath());
        if (!ok)
            error = QStringLiteral("cannot make the folder of %1").arg(request.path);
        else
            ok = write(request.path, request.records.toJsonArray(), &error);
        // Queued before finish(), so once waitForFinished() returns the report is already posted:
        // reset() then outdates it by raising m_generation, and the destructor drops it with
        // m_context.
        QMetaObject::invokeMethod(
            context, [this, generation, ok, error] { ended(generation, ok, error); }, Qt::QueuedConnection);
        promise->finish();
    });
}

void LogFileWriter::ended(quint64 generation, bool ok, const QString &error)
{
    if (generation != m_generation)
        return; // a write from before a reset
    m_running = false;
    if (m_report)
        m_report(ok, error);
    // The report may itself have called write() and started a run, so m_running is tested again to
    // keep to one at a time.
    if (m_waiting && !m_running) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        start(std::move(next));
    }
}

void LogFileWriter::reset()
{
    m_runningFuture.waitForFinished();
    m_runningFuture = {};
    ++m_generation;
    m_running = false;
    m_waiting.reset();
    m_write = {};
}

} // namespace app
