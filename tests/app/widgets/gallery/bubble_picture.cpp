/*
 * Paints a map bubble into an off-screen image at pixelRatio times its logical size, then draws
 * that image scaled back to the logical size. A change to any property recomputes the implicit
 * size and schedules a repaint.
 */
#include "bubble_picture.h"

#include "pagekit/screen_adapter.h"
#include "widgets/pain_bubble_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace gallery {

BubblePicture::BubblePicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &BubblePicture::changed, this, [this] {
        const QSizeF size = sizeFor(m_label);
        setImplicitSize(size.width(), size.height());
        update();
    });
    const QSizeF size = sizeFor(m_label);
    setImplicitSize(size.width(), size.height());
}

QSizeF BubblePicture::sizeFor(const QString &label)
{
    const qreal k = pagekit::ScreenAdapter::instance().scaleWidth();
    QFont font;
    // Qt rejects a pixel size of zero or less, so a tiny scale still gives 1.
    font.setPixelSize(std::max(1, int(std::lround(16 * k))));
    const qreal labelWidth = label.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(label);
    // With k = 1 an empty label gives 52 × 57, which at a pixelRatio of 3 makes a 156 × 171 image.
    return {labelWidth + 52 * k, 57 * k};
}

void BubblePicture::paint(QPainter *painter)
{
    const QSizeF logical = sizeFor(m_label);
    QImage picture(
        QSize(int(std::ceil(logical.width() * m_pixelRatio)), int(std::ceil(logical.height() * m_pixelRatio))),
        QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The scope ends this painter before the image is drawn below.
        QPainter canvas(&picture);
        app::PainBubblePainter bubble;
        bubble.badgeText = m_badgeText;
        bubble.badgeColor = m_badgeColor;
        bubble.label = m_label;
        bubble.paint(canvas, logical, m_pixelRatio);
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(QPointF(0, 0), logical), picture);
}

} // namespace gallery
