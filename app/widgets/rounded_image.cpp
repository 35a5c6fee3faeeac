/*
 * Decodes an image as soon as its source is set and later paints it centred, aspect kept, under a
 * rounded clip that follows the item's bounds.
 */
#include "widgets/rounded_image.h"

#include <QPainter>
#include <QPainterPath>

namespace app {

RoundedImage::RoundedImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedImage::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    // QImage takes file paths, not URLs: "qrc:/a/x.png" becomes the resource path ":/a/x.png".
    const QString path = source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toString();
    m_image = QImage(path);
    Q_EMIT sourceChanged();
    update();
}

void RoundedImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    Q_EMIT radiusChanged();
    update();
}

void RoundedImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds(0, 0, width(), height());
    QPainterPath clipPath;
    clipPath.addRoundedRect(bounds, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clipPath);
    // A 200×100 image in a 100×100 item is fitted to 100×50, so the target starts at (0, 25).
    QSizeF fitted = QSizeF(m_image.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
    const QRectF target(bounds.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter->drawImage(target, m_image);
}

} // namespace app
