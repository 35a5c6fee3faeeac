#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The colours of CustomButton.qml, the fixed "取消" button: outlined (a light fill, a 1-point
/// border and title in the brand blue) or filled (brand blue, white title).
class CustomButtonStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool outlined READ outlined WRITE setOutlined NOTIFY outlinedChanged)
    Q_PROPERTY(QColor fill READ fill NOTIFY outlinedChanged)
    Q_PROPERTY(QColor border READ border NOTIFY outlinedChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth NOTIFY outlinedChanged)
    Q_PROPERTY(QColor title READ title NOTIFY outlinedChanged)
public:
    static constexpr QRgb kBrand = 0xff0855f2;
    /// The brand blue at alpha 17, the outlined button's fill.
    static constexpr QRgb kOutlinedFill = 0x110855f2;
    static constexpr QRgb kFilledTitle = 0xffffffff;
    static constexpr qreal kWidthUnits = 85;
    static constexpr qreal kHeight = 38;
    static constexpr qreal kRadius = 20;
    static constexpr qreal kTitleSize = 16;

    explicit CustomButtonStyle(QObject *parent = nullptr);

    [[nodiscard]] bool outlined() const { return m_outlined; }
    void setOutlined(bool outlined);

    [[nodiscard]] QColor fill() const { return QColor::fromRgba(m_outlined ? kOutlinedFill : kBrand); }
    [[nodiscard]] QColor border() const { return QColor::fromRgba(kBrand); }
    /// The filled button shows no border.
    [[nodiscard]] qreal borderWidth() const { return m_outlined ? 1 : 0; }
    [[nodiscard]] QColor title() const { return QColor::fromRgba(m_outlined ? kBrand : kFilledTitle); }

Q_SIGNALS:
    void outlinedChanged();

private:
    bool m_outlined = true;
};

} // namespace app
