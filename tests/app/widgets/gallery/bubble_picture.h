#pragma once

// The map-marker bubble as the marker-image utility makes it: painted into a picture of the
// bubble's logical size × `pixelRatio`, then shown at its logical size.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

namespace gallery {

class BubblePicture : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString badgeText MEMBER m_badgeText NOTIFY changed)
    Q_PROPERTY(QColor badgeColor MEMBER m_badgeColor NOTIFY changed)
    Q_PROPERTY(QString label MEMBER m_label NOTIFY changed)
    Q_PROPERTY(qreal pixelRatio MEMBER m_pixelRatio NOTIFY changed)
public:
    explicit BubblePicture(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    /// The bubble's logical size for `label`: (label width + 52k) × 57k.
    Q_INVOKABLE [[nodiscard]] static QSizeF sizeFor(const QString &label);

Q_SIGNALS:
    void changed();

private:
    QString m_badgeText;
    QColor m_badgeColor = QColor(0xff0855f2);
    QString m_label;
    qreal m_pixelRatio = 3;
};

} // namespace gallery
