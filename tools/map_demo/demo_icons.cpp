/*
 * Draws four small map icons and returns them as PNG bytes, in order: three circles numbered 1, 3
 * and 4, with an unnumbered arrow in second place.
 */
#include "demo_icons.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace map_demo {

QList<QByteArray> demoIcons(double dpr)
{
    const QColor colours[] = {QColor(0x1E, 0x88, 0xE5), QColor(0x43, 0xA0, 0x47), QColor(0x8E, 0x24, 0xAA),
                              QColor(0xF4, 0x51, 0x1E)};
    QList<QByteArray> out;
    for (int i = 0; i < 4; ++i) {
        const int side = i == 1 ? 34 : 30;
        // The pixel size grows with dpr: side 30 at dpr 2 gives a 60 by 60 image.
        QImage image(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates and the font size are in unscaled units.
        p.scale(dpr, dpr);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(colours[i]);
        // With side 34 the tip is at (17, 2), the rear corners at y 30 and the notch at (17, 24).
        if (i == 1) // an arrow, so its rotation shows
            p.drawPolygon(QPolygonF({QPointF(side / 2.0, 2), QPointF(side - 4, side - 4),
                                     QPointF(side / 2.0, side - 10), QPointF(4, side - 4)}));
        else
            p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
        QFont font;
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        if (i != 1)
            p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QString::number(i + 1));
        // Painting must end before the image is saved.
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        out.append(bytes);
    }
    return out;
}

} // namespace map_demo
