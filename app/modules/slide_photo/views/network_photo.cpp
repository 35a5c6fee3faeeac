/*
 * Downloads a picture and paints it fitted into a QML item, and draws a ring that can show a share
 * of progress. A new source goes through load, which drops the running reply, resets the counters
 * and starts a request; readyRead collects the bytes, then finished decodes them and settles the
 * status. Both handlers compare their reply with the current one, so a replaced download cannot
 * alter the new photo. The ring holds no link to the photo and paints from its own value, mode and
 * colour.
 */
#include "modules/slide_photo/views/network_photo.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>

Q_LOGGING_CATEGORY(NetworkPhotoLog, "app.photo")

namespace app {

namespace {
/// Larger photos are not shown (a phone photo is a few megabytes).
constexpr qint64 kMaxPhotoBytes = 30 * 1024 * 1024;

// The manager is made on first use, so the application object has to exist by then to become its
// parent.
QNetworkAccessManager &network()
{
    // Owned by the application, so it goes before Qt does.
    static auto *manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}
} // namespace

NetworkPhoto::NetworkPhoto(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

NetworkPhoto::~NetworkPhoto()
{
    if (m_reply) {
        // Disconnecting comes first because abort emits finished, which would run the handler on
        // an item being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void NetworkPhoto::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    load();
}

qreal NetworkPhoto::progress() const
{
    if (m_status == Status::Ready)
        return 1;
    // The minimum caps the share at 1 when more arrives than was announced: 120 bytes of 100 give
    // 1, not 1.2.
    return m_total > 0 ? qreal(std::min(m_received, m_total)) / qreal(m_total) : 0;
}

void NetworkPhoto::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
    // Both progress and indeterminate depend on the status, so their readers are told as well.
    Q_EMIT progressChanged();
}

void NetworkPhoto::load()
{
    if (m_reply) {
        // Without the disconnect, the abort would reach the finished handler while this reply is
        // still current and report an error for it. That handler also does the deleteLater, hence
        // the explicit one here.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_image = QImage();
    m_bytes.clear();
    m_received = 0;
    m_total = -1;
    update();
    if (m_source.isEmpty()) {
        setStatus(Status::Null);
        return;
    }
    setStatus(Status::Loading);
    // setStatus stays silent when the item was loading already, so the reset counters are
    // announced here.
    Q_EMIT progressChanged();
    QNetworkReply *reply = network().get(QNetworkRequest(m_source));
    m_reply = reply;
    // Progress is counted from the bytes as they arrive: the reply's own progress signal is
    // throttled and may say nothing before the end of a short or chunked body.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply != m_reply)
            return;
        m_bytes += reply->readAll();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const qint64 total = length.isValid() ? length.toLongLong() : -1;
        if (m_bytes.size() > kMaxPhotoBytes || total > kMaxPhotoBytes) {
            // The abort makes finished run with an error, which discards the bytes and sets
            // Status::Error.
            reply->abort();
            return;
        }
        m_received = m_bytes.size();
        m_total = total;
        Q_EMIT progressChanged();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply != m_reply)
            return;
        QImage image;
        if (reply->error() == QNetworkReply::NoError) {
            m_bytes += reply->readAll();
            image = QImage::fromData(m_bytes);
        }
        m_bytes.clear();
        if (image.isNull()) {
            // The address may carry access tokens: only the error goes to the log.
            qCWarning(NetworkPhotoLog) << "photo not shown:" << reply->error();
            setStatus(Status::Error);
            return;
        }
        m_image = image;
        setStatus(Status::Ready);
        update();
    });
}

void NetworkPhoto::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QSizeF fitted = m_image.size();
    // A 4000x3000 photo in a 400x800 item becomes 400x300 and is placed 250 below the top.
    fitted.scale(size(), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

ProgressRing::ProgressRing(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ProgressRing::setValue(qreal value)
{
    value = std::clamp<qreal>(value, 0, 1);
    // qFuzzyCompare is relative and unfit for values at 0, so both sides are shifted by 1.
    if (qFuzzyCompare(value + 1, m_value + 1))
        return;
    m_value = value;
    Q_EMIT changed();
    update();
}

void ProgressRing::setIndeterminate(bool on)
{
    if (on == m_indeterminate)
        return;
    m_indeterminate = on;
    Q_EMIT changed();
    update();
}

void ProgressRing::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    update();
}

void ProgressRing::paint(QPainter *painter)
{
    const qreal pen = std::max<qreal>(2, width() / 12);
    // The outline is stroked half to each side, so the ring is inset by half a pen: at width 48
    // the pen is 4 and the ring starts at 2.
    const QRectF ring(pen / 2, pen / 2, width() - pen, height() - pen);
    painter->setRenderHint(QPainter::Antialiasing);
    QColor track = m_color;
    track.setAlphaF(0.25);
    painter->setPen(QPen(track, pen));
    painter->drawEllipse(ring);
    painter->setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt angles: 1/16 degree, counter-clockwise from 3 o'clock; the ring starts at 12.
    const int span = m_indeterminate ? 90 * 16 : int(-360 * 16 * m_value);
    painter->drawArc(ring, 90 * 16, span);
}

} // namespace app
