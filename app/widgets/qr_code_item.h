#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace app {

/// A QR code of a text: automatic version, error-correction level L (not raised), square dark
/// modules on white with a quiet zone of four modules, as large as fits the item, centred. An
/// empty text draws nothing.
class QrCodeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// Modules per side of the code of the current text, quiet zone excluded (0: nothing drawn).
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)
public:
    static constexpr int kQuietZone = 4;

    explicit QrCodeItem(QQuickItem *parent = nullptr);

    /// The modules of `text`'s code, row by row (true: dark); empty for an empty text or one
    /// too long for any version.
    [[nodiscard]] static QList<QList<bool>> modulesOf(const QString &text);
    /// The code of `text` as a picture of `modulePixels` pixels per module, quiet zone included.
    [[nodiscard]] static QImage render(const QString &text, int modulePixels);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] int moduleCount() const { return int(m_modules.size()); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
    QList<QList<bool>> m_modules;
};

} // namespace app
