/*
 * Redraws a marker whenever a property changes: rebuild() decodes fresh PNG bytes into m_image,
 * takes its pixel size as implicit size and requests the repaint in which paint() draws it.
 */
#include "marker_picture.h"

#include "utils/ui_util.h"

#include <QPainter>

namespace gallery {

MarkerPicture::MarkerPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &MarkerPicture::changed, this, &MarkerPicture::rebuild);
}

void MarkerPicture::rebuild()
{
    m_image = QImage::fromData(app::UIUtil::generate(m_asset, m_color, m_number, m_size, m_pixelRatio), "PNG");
    setImplicitSize(m_image.width(), m_image.height());
    update();
}

void MarkerPicture::paint(QPainter *painter)
{
    if (!m_image.isNull())
        painter->drawImage(QPointF(0, 0), m_image);
}

} // namespace gallery
