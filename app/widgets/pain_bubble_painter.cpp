#include "pain_bubble_painter.h"

#include "pagekit/screen_adapter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

namespace {

/// A normalised Gaussian kernel of `sigma`, 3σ each side.
std::vector<float> gaussianKernel(qreal sigma)
{
    const int radius = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const float v = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        kernel[i + radius] = v;
        sum += v;
    }
    for (float &v : kernel)
        v /= sum;
    return kernel;
}

/// One pass of a separable blur over a w × h plane of alphas, along x or y; edges read 0.
std::vector<float> blurPass(const std::vector<float> &in, int w, int h, const std::vector<float> &kernel, bool alongX)
{
    const int radius = int(kernel.size() / 2);
    std::vector<float> out(in.size(), 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int i = -radius; i <= radius; ++i) {
                const int sx = alongX ? x + i : x;
                const int sy = alongX ? y : y + i;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                    continue;
                acc += in[size_t(sy) * w + sx] * kernel[i + radius];
            }
            out[size_t(y) * w + x] = acc;
        }
    }
    return out;
}

} // namespace

qreal PainBubblePainter::screenFactor()
{
    // Taken from the screen as it stands upright, whose width is its shorter side. The pages
    // that show marker images stand upright; a drive page above one holds the window on its side
    // while the page below goes on loading and drawing, and what it drew then is what shows
    // when the window stands upright again.
    const pagekit::ScreenAdapter &screen = pagekit::ScreenAdapter::instance();
    const qreal upright = std::min(screen.screenWidth(), screen.screenHeight());
    return pagekit::ScreenAdapter::scaleWidthFor(
        QSizeF(upright, std::max(screen.screenWidth(), screen.screenHeight())));
}

QPointF PainBubblePainter::badgeCentreOf(qreal h, qreal p) const
{
    const qreal b = 30 * k * p;
    return {kBadgeInset * k * p + b / 2, h / 2};
}

qreal PainBubblePainter::labelLeft(qreal p) const
{
    return 30 * k * p + kLabelInset * k * p;
}

QPainterPath PainBubblePainter::bubblePath(QSizeF devicePixels, qreal p, qreal k)
{
    const qreal w = devicePixels.width();
    const qreal h = devicePixels.height();
    const qreal r = 10 * k * p;
    QPainterPath path;
    path.moveTo(0, r);
    path.quadTo(0, 0, r, 0);
    path.lineTo(w - r, 0);
    path.quadTo(w, 0, w, r);
    path.lineTo(w, h - r);
    path.quadTo(w, h, w - r, h);
    path.lineTo(w / 2 + r, h);
    path.lineTo(w / 2, h + r);
    path.lineTo(w / 2 - r, h);
    path.lineTo(r, h);
    path.quadTo(0, h, 0, h - r);
    path.closeSubpath();
    return path.translated(p, p);
}

QImage PainBubblePainter::solidBlur(const QImage &mask, qreal sigma, const QColor &color)
{
    const QImage source = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width();
    const int h = source.height();
    std::vector<float> alpha(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = float(qAlpha(line[x])) / 255.0f;
    }
    std::vector<float> blurred = alpha;
    if (sigma > 0) {
        const std::vector<float> kernel = gaussianKernel(sigma);
        blurred = blurPass(blurPass(alpha, w, h, kernel, true), w, h, kernel, false);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const QRgb base = color.rgba();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float a = std::max(alpha[size_t(y) * w + x], blurred[size_t(y) * w + x]);
            const int pixelAlpha = std::clamp(int(std::lround(a * qAlpha(base))), 0, 255);
            line[x] = qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), pixelAlpha));
        }
    }
    out.setDevicePixelRatio(1.0);
    return out;
}

void PainBubblePainter::paint(QPainter &painter, QSizeF logical, qreal p) const
{
    const qreal w = (logical.width() - 2) * p;
    const qreal h = (logical.height() - 12) * p;
    const qreal b = 30 * k * p;
    const QPainterPath path = bubblePath(QSizeF(w, h), p, k);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The rim: the outline filled in the border colour, blurred outwards only.
    const QSize canvas(int(std::ceil(logical.width() * p)), int(std::ceil(logical.height() * p)));
    if (!canvas.isEmpty()) {
        QImage mask(canvas, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter maskPainter(&mask);
            maskPainter.setRenderHint(QPainter::Antialiasing);
            maskPainter.fillPath(path, Qt::black);
        }
        painter.drawImage(QPointF(0, 0), solidBlur(mask, p, borderColor));
    }

    // The body.
    painter.fillPath(path, fillColor);

    // The badge and its character, whose ink is centred on the disc (a line box would put a
    // CJK character's ink below the middle).
    const QPointF badgeCentre = badgeCentreOf(h, p);
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeColor);
    painter.drawEllipse(badgeCentre, b / 2, b / 2);

    if (!badgeText.isEmpty()) {
        QFont badgeFont = painter.font();
        badgeFont.setPixelSize(std::max(1, int(std::lround(b / 2))));
        painter.setFont(badgeFont);
        painter.setPen(QColor::fromRgba(kBadgeTextColor));
        painter.setLayoutDirection(Qt::LeftToRight);
        const QRectF ink = QFontMetricsF(badgeFont, painter.device()).tightBoundingRect(badgeText);
        painter.drawText(badgeCentre - ink.center(), badgeText);
    }

    // The label, laid out no wider than the body, centred vertically on it.
    if (!label.isEmpty()) {
        QFont labelFont = painter.font();
        labelFont.setPixelSize(std::max(1, int(std::lround(16 * k * p))));
        QTextLayout layout(label, labelFont, painter.device());
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(w, 0));
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        painter.setPen(QColor::fromRgba(kLabelColor));
        layout.draw(&painter, QPointF(labelLeft(p), (h - height) / 2));
    }
    painter.restore();
}

} // namespace app
