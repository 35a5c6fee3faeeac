#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The bordered push button of the control panels ("退出", "取消"; the view is
/// HighlightButton.qml): filled with the primary colour while pressed; a tap lifted on it shows
/// it unpressed and then emits tapped(); a cancelled tap only clears the highlight.
class HighlightButtonState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(QColor fill READ fill NOTIFY pressedChanged)
public:
    static constexpr qreal kWidth = 94;
    static constexpr qreal kHeight = 35;
    static constexpr qreal kRadius = 17.5;
    static constexpr QRgb kBorder = 0xff103684;
    static constexpr QRgb kPressedFill = 0xff0855f2;

    explicit HighlightButtonState(QObject *parent = nullptr);

    [[nodiscard]] bool pressed() const { return m_pressed; }
    [[nodiscard]] QColor fill() const { return m_pressed ? QColor::fromRgba(kPressedFill) : QColor(Qt::transparent); }

    Q_INVOKABLE void tapDown();
    Q_INVOKABLE void tapUp();
    Q_INVOKABLE void tapCancel();

Q_SIGNALS:
    void pressedChanged();
    void tapped();

private:
    void setPressed(bool pressed);

    bool m_pressed = false;
};

} // namespace app
