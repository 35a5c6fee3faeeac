/*
 * Draws the staff maps' markers and distance labels as PNG bytes and holds the small calculations
 * and the mask timer that go with them. Sizes come in as points and are multiplied by the device
 * pixel ratio `r`, so the bitmaps are made in device pixels. numberedBitmap() takes the place of
 * its text from numberOrigin(), and both bitmap functions share one font and one PNG encoder.
 */
#include "utils/staff_map_kit.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>

#include <cmath>

namespace app::staffmap {

namespace {

QByteArray toPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QFont markerFont(double pixelSize)
{
    QFont font;
    // QFont accepts only pixel sizes above 0, so a tiny ratio is held at 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

QPointF numberOrigin(int number, int size, qreal r, const NumberStyle &style)
{
    if (style.placement == NumberPlacement::Rider)
        return {number < 10 ? 7 * r : 4.0, 2 * r};
    // Room is kept for one unit character, taken as fontSize wide. With size 30, fontSize 14, a
    // unit and r = 2, number 5 starts at x = 0.25 × 16 × 2 = 8 and y = 6.
    const double unitWidth = style.unit ? style.fontSize : 0;
    const double x = number < 10 ? 0.25 * (size - unitWidth) * r : 0.2;
    return {x, 0.1 * size * r};
}

QByteArray numberedBitmap(const QImage &background, int number, int size, qreal r, const NumberStyle &style)
{
    const int side = std::max(1, int(std::floor(size * r)));
    QImage bitmap(side, side, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the bitmap is encoded.
        QPainter painter(&bitmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        if (!background.isNull())
            painter.drawImage(QPointF(0, 0), background);
        painter.setFont(markerFont(style.fontSize * r));
        painter.setPen(Qt::white);
        const QPointF origin = numberOrigin(number, size, r, style);
        const QString text = QString::number(number) + style.unit.value_or(QString());
        painter.drawText(QRectF(origin, QSizeF(size * r, side)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         text);
    }
    return toPng(bitmap);
}

QString distanceText(qint64 metres)
{
    if (metres == 0)
        return {};
    // One decimal is kept, so 1960 gives "2.0km". A negative distance falls through to the metres.
    if (metres >= 1000)
        return QString::number(double(metres) / 1000.0, 'f', 1) + QStringLiteral("km");
    return QString::number(double(metres), 'f', 1) + QStringLiteral("m");
}

QByteArray distanceLabel(const QString &text, qreal r)
{
    constexpr double kWidth = 125;
    constexpr double kHeight = 22;
    QImage label(std::max(1, int(std::floor(kWidth * r))), std::max(1, int(std::floor(kHeight * r))),
                 QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    {
        QPainter painter(&label);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setFont(markerFont(14 * r));
        painter.setPen(QColor(0xFF, 0x57, 0x22));
        painter.drawText(QRectF(6 * r, 2 * r, kWidth * r, kHeight * r),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    return toPng(label);
}

plugins::map_view::LatLng cameraTarget(double latitude, double longitude, qreal r)
{
    // The shift grows with the ratio: at r = 3 it is 0.01 degrees.
    return {latitude - r * 0.01 / 3, longitude};
}

plugins::map_view::LatLng midpoint(const plugins::map_view::LatLng &a, const plugins::map_view::LatLng &b)
{
    return {(a.latitude() + b.latitude()) / 2, (a.longitude() + b.longitude()) / 2};
}

MapMask::MapMask(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelay);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_masked)
            return;
        m_masked = false;
        Q_EMIT maskedChanged();
    });
}

void MapMask::liftLater()
{
    // Starting a running single-shot timer restarts it, so repeated calls push the lift back and
    // it still happens once.
    m_timer.start();
}

ImageTaskRunner defaultImageTaskRunner()
{
    return [](std::function<QByteArray()> draw, std::function<void(QByteArray)> done) {
        // The timer has no context object, so the task runs even if its requester has gone; `done`
        // has to check for that itself.
        QTimer::singleShot(0, [draw = std::move(draw), done = std::move(done)] { done(draw()); });
    };
}

} // namespace app::staffmap
