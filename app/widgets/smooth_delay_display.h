#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

class SmoothDelayDisplayKey;

/// The link-delay read-out of the Bluetooth panels (the view is SmoothDelayDisplay.qml): "<n> ms",
/// dark grey up to 500 and red above. Each updateDelay() counts the shown value linearly from
/// what is on screen to the new delay in 150 ms, rounded to the nearest millisecond on every tick.
class SmoothDelayDisplayState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int shownDelay READ shownDelay NOTIFY shownDelayChanged)
    Q_PROPERTY(QString text READ text NOTIFY shownDelayChanged)
    Q_PROPERTY(QColor color READ color NOTIFY shownDelayChanged)
    /// The panel's handle; setting it attaches this state to it.
    Q_PROPERTY(app::SmoothDelayDisplayKey *key READ key WRITE setKey NOTIFY keyChanged)
public:
    static constexpr int kDurationMs = 150;
    static constexpr int kRedAbove = 500;
    static constexpr QRgb kNormalColor = 0xff333131;
    static constexpr QRgb kHighColor = 0xfff44336;
    static constexpr int kWeight = 600;

    explicit SmoothDelayDisplayState(QObject *parent = nullptr);

    [[nodiscard]] int shownDelay() const { return m_shownDelay; }
    [[nodiscard]] QString text() const { return QString::number(m_shownDelay) + QStringLiteral(" ms"); }
    [[nodiscard]] QColor color() const
    {
        return QColor::fromRgba(m_shownDelay > kRedAbove ? kHighColor : kNormalColor);
    }

    [[nodiscard]] SmoothDelayDisplayKey *key() const { return m_key.data(); }
    void setKey(SmoothDelayDisplayKey *key);

    /// Counts from the value shown now to `delayMs` (−1: no echo yet).
    Q_INVOKABLE void updateDelay(int delayMs);

    /// The running count (tests step its currentTime).
    [[nodiscard]] QVariantAnimation *animation() { return &m_animation; }

Q_SIGNALS:
    void shownDelayChanged();
    void keyChanged();

private:
    void setShown(int delay);

    QPointer<SmoothDelayDisplayKey> m_key;
    QVariantAnimation m_animation;
    int m_from = 0;
    int m_to = 0;
    int m_shownDelay = 0;
};

/// The panel's handle on its delay read-out: the read-out's state attaches itself to the key, and
/// the panel reaches it only while it lives.
///
///   SmoothDelayDisplay { key: panel.delayKey; fontSize: 11 }
///   ...
///   m_delayKey->updateDelay(link.delayMs());   // nothing once the read-out is gone
class SmoothDelayDisplayKey : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SmoothDelayDisplayKey(QObject *parent = nullptr);

    /// The state of the read-out that attached last, while it lives.
    [[nodiscard]] SmoothDelayDisplayState *currentState() const { return m_state.data(); }
    void attach(SmoothDelayDisplayState *state);
    /// updateDelay() on the current state; false, and nothing done, when there is none.
    Q_INVOKABLE bool updateDelay(int delayMs);

private:
    QPointer<SmoothDelayDisplayState> m_state;
};

} // namespace app
