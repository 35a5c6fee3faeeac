/*
 * Loads an SVG drawing and paints it as a single-colour silhouette. Setting a source replaces the
 * renderer, or leaves none when the drawing cannot be read, and both the implicit width and
 * paint() depend on that renderer. Painting goes through a separate image, because the tinting
 * step recolours whatever its target already holds.
 */
#include "tinted_svg_icon.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <cmath>

namespace app {

namespace {
// QSvgRenderer takes a file name rather than a URL, so "qrc:/a/b.svg" becomes ":/a/b.svg", Qt's
// file-name form for resources.
QString pathOf(const QUrl &url)
{
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}
} // namespace

TintedSvgIcon::TintedSvgIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::heightChanged, this, &TintedSvgIcon::updateImplicitWidth);
}

TintedSvgIcon::~TintedSvgIcon() = default;

void TintedSvgIcon::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_renderer.reset();
    if (!source.isEmpty()) {
        m_renderer = std::make_unique<QSvgRenderer>(pathOf(source));
        // An unreadable drawing is dropped again, so a null renderer is the one sign of "no
        // picture" that valid(), paint() and the width calculation test.
        if (!m_renderer->isValid()) {
            qWarning("TintedSvgIcon: cannot read %s", qPrintable(source.toString()));
            m_renderer.reset();
        }
    }
    updateImplicitWidth();
    Q_EMIT sourceChanged();
    update();
}

void TintedSvgIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

bool TintedSvgIcon::valid() const
{
    return m_renderer != nullptr;
}

void TintedSvgIcon::updateImplicitWidth()
{
    const QSizeF drawing = m_renderer ? m_renderer->viewBoxF().size() : QSizeF();
    // A 48 x 24 view box at height 16 gives a width of 32. The test on the drawing's height also
    // prevents a division by zero.
    setImplicitWidth(drawing.height() > 0 ? height() * drawing.width() / drawing.height() : 0);
}

QImage TintedSvgIcon::render(QSvgRenderer &renderer, QSize size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    // Keep the drawing's coverage, take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

void TintedSvgIcon::paint(QPainter *painter)
{
    if (!m_renderer || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounding up keeps a partly covered last pixel: 10.5 wide at ratio 1.5 is 15.75, so 16
    // pixels.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    QImage image = render(*m_renderer, pixels, m_color);
    image.setDevicePixelRatio(ratio);
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}

} // namespace app
