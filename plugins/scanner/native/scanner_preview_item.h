#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

namespace plugins::scanner {

class ScanEngine;

/// The scanner's preview: the engine's last frame scaled to fill the item (cropped, centred),
/// black while there is none.
class ScannerPreviewItem : public QQuickPaintedItem
{
    Q_OBJECT
public:
    explicit ScannerPreviewItem(ScanEngine *engine, QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

private:
    QPointer<ScanEngine> m_engine;
};

} // namespace plugins::scanner
