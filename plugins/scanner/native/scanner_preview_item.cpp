/*
 * Paints the engine's most recent frame over a black background and asks for a repaint whenever
 * the engine announces a new one.
 */
#include "scanner/native/scanner_preview_item.h"

#include "scanner/native/scan_engine.h"

#include <QPainter>

#include <algorithm>

namespace plugins::scanner {

ScannerPreviewItem::ScannerPreviewItem(ScanEngine *engine, QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_engine(engine)
{
    if (m_engine)
        connect(m_engine, &ScanEngine::frameChanged, this, [this] { update(); });
}

void ScannerPreviewItem::paint(QPainter *painter)
{
    painter->fillRect(boundingRect(), Qt::black);
    if (!m_engine || m_engine->lastFrame().isNull() || width() <= 0 || height() <= 0)
        return;
    const QImage frame = m_engine->lastFrame();
    // Uses the same larger factor and centring as BarcodeDecoder::windowInFrame(). Change both
    // together, or the scan window will no longer match the picture beneath it.
    const qreal scale = std::max(width() / frame.width(), height() / frame.height());
    const QSizeF drawn(frame.width() * scale, frame.height() * scale);
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, frame);
}

} // namespace plugins::scanner
