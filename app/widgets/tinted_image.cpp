/*
 * Loads a picture, recolours it and paints it fitted and centred. The untouched picture and its
 * tinted copy are both kept: a new source or tint rebuilds the copy, and paint just draws it.
 */
#include "widgets/tinted_image.h"

#include <QPainter>

namespace app {

TintedImage::TintedImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QImage TintedImage::tinted(const QImage &image, const QColor &tint)
{
    if (image.isNull())
        return {};
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // An unset tint leaves the picture in its own colours.
    if (!tint.isValid())
        return result;
    QPainter painter(&result);
    // SourceIn scales the tint by the alpha already there, so transparent pixels stay transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), tint);
    return result;
}

void TintedImage::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    // QImage reads resource paths, not qrc URLs: "qrc:/a.png" becomes ":/a.png".
    const QString path = source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toString();
    m_image = QImage(path);
    m_tinted = tinted(m_image, m_tint);
    Q_EMIT sourceChanged();
    update();
}

void TintedImage::setTint(const QColor &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    // Starts from the original picture, so successive tints do not build up.
    m_tinted = tinted(m_image, m_tint);
    Q_EMIT tintChanged();
    update();
}

void TintedImage::paint(QPainter *painter)
{
    if (m_tinted.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds(0, 0, width(), height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // A 40x20 picture in a 100x100 item becomes 100x50, drawn from (0, 25).
    const QSizeF fitted = QSizeF(m_tinted.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
    const QRectF target(bounds.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter->drawImage(target, m_tinted);
}

} // namespace app
