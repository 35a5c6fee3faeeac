/*
 * Downloads an image and writes it to the user's pictures folder, then answers the channel call
 * that asked for it. A saveImage call goes to the shared ImageSaver, which gets the extension from
 * imageExtension, starts the request and returns; the finished handler later checks the body,
 * calls writeNewFile and answers. A refused URL is answered at once, without a request. All
 * downloads share one network manager, while the URL check and the file writing keep no state.
 */
#include "photo_saver/native/photo_saver_plugin.h"

#include "common/native_plugin.h"
#include "photo_saver/photo_saver_channel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

#include <memory>

Q_LOGGING_CATEGORY(PhotoSaverNativeLog, "plugins.photo_saver")

namespace {

using namespace plugins::photo_saver;

/// Downloads images and saves them; one per process, kept by the registrar.
class ImageSaver
{
public:
    void save(const QString &urlText, const toolkit::MethodResultSender &result)
    {
        const std::optional<QString> extension = PhotoSaverPlugin::imageExtension(urlText);
        if (!extension) {
            result.error(QString::fromLatin1(kInvalidUrl), QStringLiteral("not an image URL"));
            return;
        }
        QNetworkRequest request(QUrl(urlText.trimmed()));
        request.setTransferTimeout(int(PhotoSaverPlugin::kTransferTimeout.count()));
        if (!m_network) // made at the first save, not while the host registers its plugins
            m_network = std::make_unique<QNetworkAccessManager>();
        QNetworkReply *reply = m_network->get(request);
        // Stops a large download early. total is -1 while the length is unknown, so received has
        // its own test against the limit of 50 * 1024 * 1024 = 52428800 bytes.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            if (received > PhotoSaverPlugin::kMaxImageBytes || total > PhotoSaverPlugin::kMaxImageBytes)
                reply->abort();
        });
        // The handler holds its own copies of extension and result, because save has returned by
        // then. An abort by the size check or the transfer timeout also ends here, with an error
        // set on the reply.
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, extension = *extension, result] {
            // deleteLater waits for the event loop, so the reply can still be read below and is
            // freed on each return path.
            reply->deleteLater();
            // Reading one byte past the limit lets the size test tell a body of exactly 52428800
            // bytes, which is accepted, from a larger one.
            const QByteArray data = reply->error() == QNetworkReply::NoError
                                        ? reply->read(PhotoSaverPlugin::kMaxImageBytes + 1)
                                        : QByteArray();
            if (data.isEmpty() || data.size() > PhotoSaverPlugin::kMaxImageBytes) {
                // The URL may carry access tokens: it stays out of the log.
                qCWarning(PhotoSaverNativeLog) << "image download failed:" << reply->error() << "bytes" << data.size();
                result.error(QString::fromLatin1(kDownloadFailed), QStringLiteral("the image could not be downloaded"));
                return;
            }
            const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
            const std::optional<QString> path = PhotoSaverPlugin::writeNewFile(folder, extension, data);
            if (!path) {
                result.error(QString::fromLatin1(kWriteFailed), QStringLiteral("the image could not be saved"));
                return;
            }
            qCDebug(PhotoSaverNativeLog) << "image saved as" << QFileInfo(*path).fileName();
            result.success(true);
        });
    }

private:
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace

void PhotoSaverPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    auto saver = std::make_shared<ImageSaver>();
    if (!plugins::setNativeHandler(registrar, QString::fromLatin1(kChannel),
                                   [saver](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                                       if (call.method == QLatin1String(kSaveImage))
                                           saver->save(call.arguments.toMap().value(QStringLiteral("url")).toString(),
                                                       result);
                                       else
                                           result.notImplemented();
                                   }))
        return;
    registrar->keep(saver);
}

// The URL must parse strictly with a host and an http or https scheme, and a listed extension must
// occur somewhere in its text. A match with the path's own suffix wins over one found elsewhere:
// the path /a.png with the query x=.jpeg gives png, although .jpeg comes first in the list.
std::optional<QString> PhotoSaverPlugin::imageExtension(const QString &url)
{
    const QString text = url.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl parsed(text, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    const QString lower = text.toLower();
    const QString suffix = QFileInfo(parsed.path()).suffix().toLower();
    std::optional<QString> contained;
    for (const char *listed : kImageExtensions) {
        const QString extension = QString::fromLatin1(listed);
        if (!lower.contains(extension))
            continue;
        if (suffix == extension.mid(1))
            return suffix;
        // The first listed match is the fallback when the path's suffix is not in the list:
        // /scan.tiff gives tif, and /get?f=a.webp gives webp.
        if (!contained)
            contained = extension.mid(1);
    }
    return contained;
}

std::optional<QString> PhotoSaverPlugin::writeNewFile(const QString &folder, const QString &extension,
                                                      const QByteArray &data)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qCWarning(PhotoSaverNativeLog) << "no pictures folder to save into";
        return std::nullopt;
    }
    const QDir dir(folder);
    const QString stem = QStringLiteral("IMG_")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    // Attempts run from 0 to 99, so a jpg tries stem.jpg, stem_1.jpg and so on up to stem_99.jpg.
    // The stem is fixed before the loop and does not follow the clock.
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const QString name = (attempt == 0 ? stem : stem + QLatin1Char('_') + QString::number(attempt))
                             + QLatin1Char('.') + extension;
        const QString path = dir.filePath(name);
        QFile file(path);
        // NewOnly: an existing file is never replaced, even one that appeared a moment ago.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // An existing file means the name is taken, so the next number is tried. Other causes,
            // such as missing write permission, would not go away with a new number and end the
            // loop.
            if (QFileInfo::exists(path))
                continue;
            qCWarning(PhotoSaverNativeLog) << "cannot create" << name << file.errorString();
            return std::nullopt;
        }
        // The flush brings out a late failure, such as a full disk, before the path is reported as
        // written. On failure the partial file is removed.
        if (file.write(data) != data.size() || !file.flush()) {
            qCWarning(PhotoSaverNativeLog) << "cannot write" << name << file.errorString();
            file.close();
            file.remove();
            return std::nullopt;
        }
        file.close();
        return path;
    }
    qCWarning(PhotoSaverNativeLog) << "no free file name for the image";
    return std::nullopt;
}
