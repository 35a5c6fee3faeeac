#include "utils/log_util.h"

#include "env/app_settings.h"
#include "http/redaction.h"
#include "http/request.h"
#include "kvstore/atomic_file_writer.h"
#include "utils/http_util.h"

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
    /// The compact JSON of each record, index for index with `records`; empty until the record is
    /// first written to the file. An offline log is rewritten on every new record, so each
    /// record is encoded once instead of the whole log each time.
    QByteArrayList encoded;
    /// True while an upload attempt runs.
    bool uploading = false;
    /// Context of the running attempt's continuations; replaced to drop them.
    QPointer<QObject> context;
    LogUtil::Clock clock;
    LogUtil::Probe probe;
    LogUtil::Uploader uploader;
};

LogState &state()
{
    static LogState *s = new LogState; // lives to the end of the process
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
        s.encoded.remove(0, dropped);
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
                std::function<void(const std::optional<QVariantMap> &)> done)
{
    HttpUtil::PostOptions options;
    options.contentType = http::contentType::kJson;
    HttpUtil::create()->post(LogUtil::kUploadPath, records, context,
                             [done = std::move(done)](const HttpUtil::Reply &reply) { done(reply); },
                             options);
}

/// The whole log as one compact JSON array: the same text as the JSON of `records` at once.
QByteArray logJson(LogState &s)
{
    for (qsizetype i = 0; i < s.records.size(); ++i) {
        if (s.encoded[i].isEmpty())
            s.encoded[i] = QJsonDocument::fromVariant(s.records.at(i)).toJson(QJsonDocument::Compact);
    }
    return '[' + s.encoded.join(',') + ']';
}

void storeLocally(LogState &s)
{
    const QString path = LogUtil::logFilePath();
    if (path.isEmpty()) {
        qCWarning(LogUtilLog) << "no data folder; the log stays in memory only";
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (kvstore::AtomicFileWriter::write(path, logJson(s), &error))
        qCDebug(LogUtilLog) << "Logs stored locally.";
    else
        qCWarning(LogUtilLog) << "could not store the log:" << error;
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
    s.encoded.append(QByteArray());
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
        const QByteArrayList encodedBatch = s.encoded;
        s.records.clear();
        s.encoded.clear();
#ifndef NDEBUG
        qCDebug(LogUtilLog).noquote() << "Uploading logs: "
                                      << QString::fromUtf8(toJson(http::redactValue(batch).toList()));
#endif
        const Uploader upload = s.uploader ? s.uploader : Uploader(&realUpload);
        upload(batch, context, [batch, encodedBatch](const std::optional<QVariantMap> &reply) {
            LogState &s = state();
            finishAttempt();
            if (!reply) {
                // Not delivered: the batch goes back in front of what came in meanwhile and waits
                // for the next 50-record mark or the next pause, so a failing server is not
                // asked again and again.
                qCInfo(LogUtilLog) << "upload failed; keeping" << batch.size() << "records";
                s.records = batch + s.records;
                s.encoded = encodedBatch + s.encoded;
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

void LogUtil::resetForTesting()
{
    LogState &s = state();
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
    QHostInfo::lookupHost(AppSettings::probeHost(), context,
                          [answer = std::move(answer)](const QHostInfo &info) {
                              bool online = false;
                              if (info.error() == QHostInfo::NoError) {
                                  for (const QHostAddress &address : info.addresses())
                                      online = online || !address.isNull();
                              }
                              answer(online);
                          });
}

} // namespace app
