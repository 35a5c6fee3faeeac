/*
 * Turns a text into a grid of QR modules and draws that grid, either into an image or into the
 * item. Both outputs share one encoder and one drawing routine, so they differ only in how the
 * square is sized. The item keeps the grid from the last text change, so repainting or resizing
 * does not encode again.
 */
#include "widgets/qr_code_item.h"

#include <QPainter>

#include <qrcodegen/qrcodegen.hpp>

#include <cmath>
#include <stdexcept>

namespace app {

namespace {

// Fills the whole square white first, which also makes the quiet zone, then adds the dark modules
// only. The grid must be square and not empty.
void drawModules(QPainter *painter, const QList<QList<bool>> &modules, const QRectF &square)
{
    const int count = int(modules.size());
    // The quiet zone counts on both sides: 21 modules give 21 + 2 * 4 = 29 units across.
    const qreal unit = square.width() / (count + 2 * QrCodeItem::kQuietZone);
    painter->fillRect(square, Qt::white);
    for (int y = 0; y < count; ++y) {
        for (int x = 0; x < count; ++x) {
            if (modules[y][x]) {
                painter->fillRect(QRectF(square.x() + (x + QrCodeItem::kQuietZone) * unit,
                                         square.y() + (y + QrCodeItem::kQuietZone) * unit, unit, unit),
                                  Qt::black);
            }
        }
    }
}

} // namespace

QrCodeItem::QrCodeItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

QList<QList<bool>> QrCodeItem::modulesOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    try {
        const QByteArray utf8 = text.toUtf8();
        const auto segments = qrcodegen::QrSegment::makeSegments(utf8.constData());
        // The library picks the smallest version that fits; -1 lets it choose the mask, and false
        // keeps it from raising the error-correction level.
        const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(segments, qrcodegen::QrCode::Ecc::LOW,
                                                                         qrcodegen::QrCode::MIN_VERSION,
                                                                         qrcodegen::QrCode::MAX_VERSION, -1, false);
        QList<QList<bool>> modules(code.getSize());
        for (int y = 0; y < code.getSize(); ++y) {
            modules[y].resize(code.getSize());
            for (int x = 0; x < code.getSize(); ++x)
                modules[y][x] = code.getModule(x, y);
        }
        return modules;
    } catch (const std::length_error &) {
        return {};
    }
}

QImage QrCodeItem::render(const QString &text, int modulePixels)
{
    const QList<QList<bool>> modules = modulesOf(text);
    if (modules.isEmpty() || modulePixels <= 0)
        return {};
    // For 21 modules at 4 pixels each, the side is 29 * 4 = 116 pixels.
    const int side = (int(modules.size()) + 2 * kQuietZone) * modulePixels;
    QImage image(side, side, QImage::Format_RGB32);
    QPainter painter(&image);
    drawModules(&painter, modules, QRectF(0, 0, side, side));
    return image;
}

void QrCodeItem::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    // Must precede the signal: moduleCount shares textChanged, so its readers would otherwise get
    // the old grid's size.
    m_modules = modulesOf(text);
    Q_EMIT textChanged();
    update();
}

void QrCodeItem::paint(QPainter *painter)
{
    if (m_modules.isEmpty() || width() <= 0 || height() <= 0)
        return;
    // Whole pixels per module where the item is large enough, so every module has the same size.
    const int units = int(m_modules.size()) + 2 * kQuietZone;
    const qreal available = std::min(width(), height());
    // With 29 units, a 100 by 100 item gets floor(100 / 29) = 3 pixels per module, a side of 87
    // and an offset of round(6.5) = 7. An item smaller than 29 gets fractional modules rather than
    // none.
    const qreal unit = available >= units ? std::floor(available / units) : available / units;
    const qreal side = unit * units;
    const QRectF square(std::round((width() - side) / 2), std::round((height() - side) / 2), side, side);
    drawModules(painter, m_modules, square);
}

} // namespace app
