#pragma once

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// The tick state of SquareSelectWidget.qml: unticked at creation, changed only by taps on the
/// square. A tap gives the tap feedback, flips the state and reports the new value.
class SquareSelectWidgetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    /// The square's picture for the present state.
    Q_PROPERTY(QUrl image READ image NOTIFY changed)
public:
    static constexpr qreal kImageWidth = 18;
    static constexpr qreal kSpacing = 5;

    explicit SquareSelectWidgetState(QObject *parent = nullptr);

    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] QUrl image() const { return imageFor(m_selected); }
    [[nodiscard]] static QUrl imageFor(bool selected);

    /// A tap on the square.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void changed(bool selected);

private:
    bool m_selected = false;
};

} // namespace app
