#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

Q_DECLARE_LOGGING_CATEGORY(KvStoreLog)

namespace kvstore {

/// A named key-value container kept in memory and persisted as one JSON object (UTF-8) in a file
/// "<name>.json"; reads come from memory, writes are visible at once and reach the file shortly
/// after, each flush replacing the whole file atomically with owner-only permissions. Pending
/// changes are also flushed when the application leaves the foreground and when it quits.
///
/// Open each container once per process and use it from the thread it lives in.
class Container : public QObject
{
    Q_OBJECT

public:
    /// How long writes are collected before they are flushed together.
    static constexpr auto kFlushDelay = std::chrono::milliseconds(50);
    /// After a failed flush the container tries again on its own, first after kFirstRetryDelay,
    /// then each time twice as late, up to kMaxRetryDelay, until a flush succeeds.
    static constexpr auto kFirstRetryDelay = std::chrono::milliseconds(200);
    static constexpr auto kMaxRetryDelay = std::chrono::milliseconds(10'000);

    /// Opens the container `name` in the app's private data folder. A missing file opens an empty
    /// container; so does an unreadable or corrupt one (one warning is logged). Never returns null.
    static Container *open(const QString &name, QObject *parent = nullptr);
    /// The same in the folder `directory` (created when missing).
    static Container *open(const QString &name, const QString &directory, QObject *parent = nullptr);

    /// Flushes pending writes.
    ~Container() override;

    [[nodiscard]] QString name() const { return m_name; }
    /// Full path of the file that backs the container.
    [[nodiscard]] QString filePath() const { return m_filePath; }

    /// The value under `key`, or an undefined QJsonValue when the key is absent.
    [[nodiscard]] QJsonValue read(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] QStringList keys() const;
    /// The whole content as it is in memory.
    [[nodiscard]] QJsonObject toJsonObject() const { return m_data; }

    /// Sets `key` to `value` (an undefined value removes the key) and schedules a flush.
    void write(const QString &key, const QJsonValue &value);
    /// Removes `key` (if present) and schedules a flush.
    void remove(const QString &key);

    /// Writes pending changes to the file now. True when the file holds the current content.
    /// After a failure the changes stay pending; a retry is scheduled (see kFirstRetryDelay), and
    /// any write or flush before it tries again too.
    bool flush();
    /// Whether changes are waiting to be written.
    [[nodiscard]] bool hasPendingChanges() const { return m_dirty; }

private:
    Container(const QString &name, const QString &filePath, QObject *parent);

    void load();
    void removeStaleTemporaryFiles() const;
    void scheduleFlush();
    void scheduleRetry();
    Q_SLOT void onApplicationStateChanged(Qt::ApplicationState state);

    QString m_name;
    QString m_filePath;
    QJsonObject m_data;
    QTimer m_flushTimer;
    QTimer m_retryTimer;
    std::chrono::milliseconds m_retryDelay = kFirstRetryDelay;
    bool m_dirty = false;
    bool m_lastFlushFailed = false;
};

} // namespace kvstore
