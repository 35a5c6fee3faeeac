#pragma once

// A numbered map marker as UIUtil::generate makes it, decoded from its PNG bytes and shown pixel
// for pixel (one image pixel per point), so the gallery shows what the map would get.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace gallery {

class MarkerPicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString asset MEMBER m_asset NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY changed)
    Q_PROPERTY(int number MEMBER m_number NOTIFY changed)
    Q_PROPERTY(int size MEMBER m_size NOTIFY changed)
    Q_PROPERTY(qreal pixelRatio MEMBER m_pixelRatio NOTIFY changed)
public:
    explicit MarkerPicture(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    QString m_asset;
    QColor m_color = Qt::white;
    int m_number = 0;
    int m_size = 30;
    qreal m_pixelRatio = 3;
    QImage m_image;
};

} // namespace gallery
