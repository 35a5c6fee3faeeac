#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace app {

/// The compact JSON texts of a run of log records, oldest first. Copies share their data (Qt's
/// implicit sharing), so handing a copy to another thread costs nothing, and that thread may read
/// its copy while this one goes on changing the original. The texts are kept in chunks of at most
/// kChunk: appending to a list that a copy still shares, or dropping its oldest text, copies the
/// handles of one chunk and of the chunk list, not those of every record.
class EncodedRecords
{
public:
    static constexpr qsizetype kChunk = 64;

    [[nodiscard]] qsizetype size() const { return m_size; }
    void append(const QByteArray &json);
    /// Drops the `n` oldest texts (all of them when there are fewer).
    void removeFirst(qsizetype n);
    /// Puts `front` before the texts held.
    void prepend(const EncodedRecords &front);
    void clear();
    /// All texts as one JSON array: '[', the texts joined by ',', ']'.
    [[nodiscard]] QByteArray toJsonArray() const;

private:
    QList<QByteArrayList> m_chunks;
    qsizetype m_size = 0;
};

/// Replaces a file with a JSON array of log records on a thread of the global thread pool, so
/// that the thread that asks (the UI thread) never waits for the disk. At most one write runs:
/// a request made meanwhile waits, and a newer request replaces the one waiting, so when the
/// running write ends only the newest content is written. All calls, and the report of each
/// write, are on the thread that owns the writer.
class LogFileWriter
{
public:
    /// Writes `data` over the file at `path`; false and `error` set when it could not.
    using WriteFunction = std::function<bool(const QString &path, const QByteArray &data, QString *error)>;
    /// Told on the owning thread when a write has ended.
    using Report = std::function<void(bool ok, const QString &error)>;

    LogFileWriter();
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter &) = delete;
    LogFileWriter &operator=(const LogFileWriter &) = delete;

    /// Writes `records` to `path` (its folder is made when missing), now or after the running
    /// write.
    void write(const QString &path, EncodedRecords records);
    /// True while a write runs or waits.
    [[nodiscard]] bool isBusy() const { return m_running || m_waiting.has_value(); }

    void setReport(Report report) { m_report = std::move(report); }
    /// The real writer replaces the file atomically (a synced temporary file renamed over it); an
    /// empty function restores it. The function runs on the pool's thread (tests).
    void setWriteFunctionForTesting(WriteFunction write) { m_write = std::move(write); }
    /// Waits for the running write, then forgets it and the waiting request; its report is
    /// dropped. Restores the real write function (tests).
    void reset();

private:
    struct Request
    {
        QString path;
        EncodedRecords records;
    };
    void start(Request request);
    void ended(quint64 generation, bool ok, const QString &error);

    QObject m_context; // receives the ends of the writes on the owning thread
    WriteFunction m_write;
    Report m_report;
    bool m_running = false;
    std::optional<Request> m_waiting;
    QFuture<void> m_runningFuture;
    quint64 m_generation = 0;
};

} // namespace app
