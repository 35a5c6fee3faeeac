#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace app {

/// A picture from the app's resources drawn in one colour: every pixel takes the tint and keeps
/// its own opacity. Fitted inside the item, aspect kept, centred.
class TintedImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    /// "qrc:/assets/images/x.png" or ":/assets/images/x.png".
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
public:
    explicit TintedImage(QQuickItem *parent = nullptr);

    /// `image` with every pixel's colour replaced by `tint`, its alpha kept.
    [[nodiscard]] static QImage tinted(const QImage &image, const QColor &tint);

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    [[nodiscard]] QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void tintChanged();

private:
    QUrl m_source;
    QImage m_image;
    QColor m_tint;
    QImage m_tinted;
};

} // namespace app
