#include "utils/log_util.h"

#include "env/app_settings.h"
#include "http/redaction.h"
#include "http/request.h"
#include "utils/http_util.h"
#include "utils/log_file_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(LogUtilLog, "app.log")

namespace app {

namespace {

/// The process-wide state of the log.
struct LogState
{
    QVariantList records;
    /// The compact JSON of the first records of `records`, index for index; a record is encoded
    /// when the log is first copied to the file with it. An offline log is copied on every new
    /// record, so each record is encoded once instead of the whole log each time, and the copy
    /// handed to the file writer shares these texts.
    EncodedRecords encoded;
    /// Writes the offline copy off the UI thread, one write at a time, the newest copy last.
    LogFileWriter file;
    /// True while an upload attempt runs.
    bool uploading = false;
    /// Context of the running attempt's continuations; replaced to drop them.
    QPointer<QObject> context;
    LogUtil::Clock clock;
    LogUtil::Probe probe;
    LogUtil::Uploader uploader;
};

void reportFileWrite(bool ok, const QString &error)
{
    if (ok)
        qCDebug(LogUtilLog) << "Logs stored locally.";
    else
        qCWarning(LogUtilLog) << "could not store the log:" << error;
}

LogState &state()
{
    static LogState *s = [] {
        auto *created = new LogState; // lives to the end of the process
        created->file.setReport(&reportFileWrite);
        return created;
    }();
    return *s;
}

QObject *attemptContext()
{
    LogState &s = state();
    if (!s.context)
        s.context = new QObject;
    return s.context;
}

qint64 now()
{
    const LogState &s = state();
    return s.clock ? s.clock() : QDateTime::currentMSecsSinceEpoch();
}

void trim(LogState &s)
{
    if (s.records.size() > LogUtil::kMaxRecords) {
        const qsizetype dropped = s.records.size() - LogUtil::kMaxRecords;
        s.records.remove(0, dropped);
        s.encoded.removeFirst(dropped);
        qCWarning(LogUtilLog) << "log full; dropped the" << dropped << "oldest records";
    }
}

#ifndef NDEBUG
QByteArray toJson(const QVariantList &records)
{
    return QJsonDocument::fromVariant(records).toJson(QJsonDocument::Compact);
}
#endif

void realUpload(const QVariantList &records, QObject *context,
                std::function<void(const std::optional<QJsonObject> &)> done)
{
    HttpUtil::PostOptions options;
    options.contentType = http::contentType::kJson;
    HttpUtil::create()->post(
        LogUtil::kUploadPath, records, context, [done = std::move(done)](const HttpUtil::Reply &reply) { done(reply); },
        options);
}

/// The whole log's records as compact JSON, as they are now: its JSON array is the same text as
/// the JSON of `records` at once. Only the records not encoded before are encoded.
EncodedRecords encodedLog(LogState &s)
{
    for (qsizetype i = s.encoded.size(); i < s.records.size(); ++i)
        s.encoded.append(QJsonDocument::fromVariant(s.records.at(i)).toJson(QJsonDocument::Compact));
    return s.encoded;
}

/// Hands a copy of the whole log to the file writer; the file is replaced off the UI thread and
/// the records stay in the log whatever becomes of the write.
void storeLocally(LogState &s)
{
    const QString path = LogUtil::logFilePath();
    if (path.isEmpty()) {
        qCWarning(LogUtilLog) << "no data folder; the log stays in memory only";
        return;
    }
    s.file.write(path, encodedLog(s));
}

void finishAttempt()
{
    state().uploading = false;
}

} // namespace

void LogUtil::recordLog(const QString &type, const QVariantMap &msg)
{
    LogState &s = state();
    QVariantMap entry{{QStringLiteral("ts"), now()}, {QStringLiteral("msg"), msg}};
    s.records.append(QVariantMap{{QStringLiteral("type"), type}, {type, entry}});
    trim(s);
    if (s.records.size() >= kUploadThreshold && !s.uploading)
        uploadLogs();
}

void LogUtil::uploadLogs()
{
    LogState &s = state();
    if (s.uploading)
        return;
    s.uploading = true;
    const Probe probe = s.probe ? s.probe : Probe(&LogUtil::probeInternet);
    QObject *context = attemptContext();
    probe(context, [context](bool online) {
        LogState &s = state();
        if (!online) {
            qCDebug(LogUtilLog) << "No internet connection. Storing logs locally.";
            storeLocally(s);
            finishAttempt();
            return;
        }
        const QVariantList batch = s.records;
        const EncodedRecords encodedBatch = s.encoded;
        s.records.clear();
        s.encoded.clear();
#ifndef NDEBUG
        qCDebug(LogUtilLog).noquote() << "Uploading logs: "
                                      << QString::fromUtf8(toJson(http::redactValue(batch).toList()));
#endif
        const Uploader upload = s.uploader ? s.uploader : Uploader(&realUpload);
        upload(batch, context, [batch, encodedBatch](const std::optional<QJsonObject> &reply) {
            LogState &s = state();
            finishAttempt();
            if (!reply) {
                // Not delivered: the batch goes back in front of what came in meanwhile and waits
                // for the next 50-record mark or the next pause, so a failing server is not
                // asked again and again.
                qCInfo(LogUtilLog) << "upload failed; keeping" << batch.size() << "records";
                // The texts stay index for index with the records: those of the newer records follow
                // only when the whole batch was encoded.
                if (encodedBatch.size() == batch.size())
                    s.encoded.prepend(encodedBatch);
                else
                    s.encoded = encodedBatch;
                s.records = batch + s.records;
                trim(s);
                return;
            }
            if (!s.records.isEmpty())
                uploadLogs();
        });
    });
}

void LogUtil::manualUpload()
{
    if (!state().records.isEmpty())
        uploadLogs();
}

QString LogUtil::logFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Never relative to the working directory: without a data folder there is no file.
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(kFileName);
}

QVariantList LogUtil::records()
{
    return state().records;
}

bool LogUtil::isUploading()
{
    return state().uploading;
}

void LogUtil::setClockForTesting(Clock clock)
{
    state().clock = std::move(clock);
}

void LogUtil::setProbeForTesting(Probe probe)
{
    state().probe = std::move(probe);
}

void LogUtil::setUploaderForTesting(Uploader uploader)
{
    state().uploader = std::move(uploader);
}

bool LogUtil::isWritingFile()
{
    return state().file.isBusy();
}

void LogUtil::setFileWriteForTesting(FileWrite write)
{
    state().file.setWriteFunctionForTesting(std::move(write));
}

void LogUtil::resetForTesting()
{
    LogState &s = state();
    s.file.reset();
    delete s.context.data();
    s.records.clear();
    s.encoded.clear();
    s.uploading = false;
    s.clock = {};
    s.probe = {};
    s.uploader = {};
}

void LogUtil::probeInternet(QObject *context, std::function<void(bool online)> answer)
{
    QHostInfo::lookupHost(AppSettings::probeHost(), context, [answer = std::move(answer)](const QHostInfo &info) {
        bool online = false;
        if (info.error() == QHostInfo::NoError) {
            for (const QHostAddress &address : info.addresses())
                online = online || !address.isNull();
        }
        answer(online);
    });
}

} // namespace app
