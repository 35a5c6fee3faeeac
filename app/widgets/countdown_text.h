#pragma once

#include "periodic_timer.h"

#include <QColor>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <memory>

namespace app {

/// The idle-exit sentence of the remote-control panels (the view is CountdownText.qml): counts
/// from 10 to 0 once a second from creation and, one tick after 0 has shown (11 s in), stops and
/// emits finished() once. Destroyed earlier, it never emits.
class CountdownTextState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int remaining READ remaining NOTIFY remainingChanged)
    /// The sentence as styled text (QML Text.StyledText), the count and "秒后" in bold red.
    Q_PROPERTY(QString richText READ richText NOTIFY remainingChanged)
public:
    static constexpr int kStart = 10;
    static constexpr auto kTick = std::chrono::seconds(1);
    static constexpr qreal kFontSize = 18;
    static constexpr QRgb kTextColor = 0xff000000;
    static constexpr QRgb kCountColor = 0xfff44336;
    static inline const QString kBefore = QStringLiteral("系统发现手机遥控长期无任何操作，");
    static inline const QString kUnit = QStringLiteral("秒后");
    static inline const QString kAfter = QStringLiteral("手机遥控自动退出。");

    /// Starts counting at once.
    explicit CountdownTextState(QObject *parent = nullptr);
    explicit CountdownTextState(std::unique_ptr<PeriodicTimer> timer, QObject *parent = nullptr);
    ~CountdownTextState() override;

    [[nodiscard]] int remaining() const { return m_remaining; }
    [[nodiscard]] QString richText() const;

    /// One second has passed: the count goes down, or, at 0, the count-down stops and
    /// finished() is emitted. The timer calls it; nothing once stopped.
    void tick();

Q_SIGNALS:
    void remainingChanged();
    void finished();

private:
    std::unique_ptr<PeriodicTimer> m_timer;
    int m_remaining = kStart;
};

} // namespace app
