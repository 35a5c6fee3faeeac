#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace app {

/// The app's event log: records kept in memory and uploaded as one JSON array to
/// "/app_log/save" when 50 have gathered and when the app goes to the background, one upload
/// at a time. Without an internet connection the records stay and a copy of the whole log
/// replaces the file "logs.txt" in the app's private data folder. Everything is static and runs
/// on the UI thread, except the file write: the UI thread hands a copy of the log to a pool
/// thread, one write runs at a time, and copies made meanwhile are folded into one write of the
/// newest when it ends. An upload attempt does not wait for the write.
class LogUtil
{
public:
    /// An upload starts once the log holds this many records.
    static constexpr int kUploadThreshold = 50;
    /// At most this many records are kept; the oldest go first.
    static constexpr int kMaxRecords = 5000;
    static inline const QString kUploadPath = QStringLiteral("/app_log/save");
    static inline const QString kFileName = QStringLiteral("logs.txt");

    /// Now, in epoch milliseconds.
    using Clock = std::function<qint64()>;
    /// Answers whether the internet is reachable; the answer is dropped once `context` is gone.
    using Probe = std::function<void(QObject *context, std::function<void(bool online)> answer)>;
    /// Posts the records; `done` gets the server's reply, or nothing when none came.
    using Uploader = std::function<void(const QVariantList &records, QObject *context,
                                        std::function<void(const std::optional<QJsonObject> &)> done)>;
    /// Replaces the file at `path` with `data`; false and `error` set when it could not. Runs on
    /// a pool thread.
    using FileWrite = std::function<bool(const QString &path, const QByteArray &data, QString *error)>;

    /// Appends {"type": type, type: {"ts": now in ms, "msg": msg}} and starts an upload when the
    /// log has reached kUploadThreshold records and none is running.
    static void recordLog(const QString &type, const QVariantMap &msg);
    /// One upload attempt; does nothing while another attempt runs.
    static void uploadLogs();
    /// Starts an upload attempt when the log holds at least one record.
    static void manualUpload();

    /// Where the offline copy of the log is written: "logs.txt" in the app's private data
    /// folder (empty when the platform has none: nothing is written then).
    [[nodiscard]] static QString logFilePath();

    /// The records waiting for upload, oldest first (tests).
    [[nodiscard]] static QVariantList records();
    /// Whether an upload attempt is running (tests).
    [[nodiscard]] static bool isUploading();
    /// Whether a copy of the log is being written to the file or waits to be (tests).
    [[nodiscard]] static bool isWritingFile();

    /// Replace the clock, the internet probe and the uploader; an empty function restores the
    /// real one (tests).
    static void setClockForTesting(Clock clock);
    static void setProbeForTesting(Probe probe);
    static void setUploaderForTesting(Uploader uploader);
    /// Replace the file write (by default an atomic replace: a synced temporary file renamed over
    /// the file); an empty function restores the real one (tests).
    static void setFileWriteForTesting(FileWrite write);
    /// Empties the log, drops a running attempt, waits for a running file write and forgets the
    /// one waiting, and restores the real clock, probe, uploader and file write.
    static void resetForTesting();

    /// The real probe: a DNS look-up of AppSettings::probeHost(); online when it yields at
    /// least one address.
    static void probeInternet(QObject *context, std::function<void(bool online)> answer);
};

} // namespace app
