#pragma once

#include <QColor>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The on/off switch of the control panels (the view is CustomSwitch.qml). It shows its own copy
/// of the panel's `value`: a tap asks for the opposite through changed() and flips the copy at
/// once; a horizontal fling towards the other side only asks, and the switch moves when the
/// panel sets the new value. Whenever the panel sets a value that differs from the copy (also
/// the same value again, after refusing a change), the copy takes it.
class CustomSwitchState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// The value as the panel holds it; every write re-syncs the copy.
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
    /// What the switch shows.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QColor fill READ fill NOTIFY shownChanged)
    /// The thumb's distance from the left edge.
    Q_PROPERTY(qreal thumbX READ thumbX NOTIFY shownChanged)
public:
    static constexpr qreal kWidth = 59;
    static constexpr qreal kHeight = 35;
    static constexpr qreal kRadius = 16.5;
    static constexpr qreal kThumb = 33;
    static constexpr qreal kThumbInset = 1;
    static constexpr qreal kLabelInset = 7.5;
    static constexpr int kSlideMs = 200;
    static constexpr QRgb kOnFill = 0xff0855f2;
    static constexpr QRgb kOffFill = 0xff859bc7;

    explicit CustomSwitchState(QObject *parent = nullptr);

    [[nodiscard]] bool value() const { return m_value; }
    void setValue(bool value);
    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] QColor fill() const { return QColor::fromRgba(m_shown ? kOnFill : kOffFill); }
    [[nodiscard]] qreal thumbX() const { return m_shown ? kWidth - kThumbInset - kThumb : kThumbInset; }

    /// A tap: asks for the opposite of what is shown, then shows it.
    Q_INVOKABLE void tap();
    /// The end of a horizontal drag, with the release velocity (points per second, right > 0).
    Q_INVOKABLE void dragEnd(qreal velocityX);

Q_SIGNALS:
    void valueChanged();
    void shownChanged();
    /// The value the user asks for.
    void changed(bool value);

private:
    void setShown(bool shown);

    bool m_value = false;
    bool m_shown = false;
};

} // namespace app
