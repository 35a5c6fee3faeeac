#pragma once

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace app {

/// The SMS-code button's state (the view is LoginFormCode.qml): the label, whether it takes
/// taps, and the count-down after a code request. The count-down follows the app clock
/// (TimeCenterService) when one is registered, otherwise a timer of its own; destroying the state
/// stops it.
///
/// Looks: live while `available` or a request/count-down is under way ("  " + labelText + "  "
/// in labelColor); idle otherwise ("  获取验证码 " in the unavailable colour, no taps).
class LoginFormCodeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    /// Count-down length in seconds.
    Q_PROPERTY(int countdown READ countdown WRITE setCountdown NOTIFY changed)
    /// Whether a code may be requested (a complete, valid phone number).
    Q_PROPERTY(bool available READ available WRITE setAvailable NOTIFY changed)
    Q_PROPERTY(int seconds READ seconds NOTIFY changed)
    Q_PROPERTY(QString labelText READ labelText NOTIFY changed)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)
    Q_PROPERTY(bool counting READ counting NOTIFY changed)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(bool tappable READ tappable NOTIFY changed)
    /// The label as shown, with its framing spaces.
    Q_PROPERTY(QString displayText READ displayText NOTIFY changed)
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY changed)
    /// Label size in design units.
    Q_PROPERTY(int fontSize READ fontSize CONSTANT)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    /// Corner radius in design units.
    Q_PROPERTY(int radius READ radius CONSTANT)
public:
    static constexpr QRgb kAvailableColor = 0xFF0855F2;
    static constexpr QRgb kUnavailableColor = 0x550855F2;
    static constexpr QRgb kBackground = 0xFFEAEEF0;
    static constexpr int kFontSize = 15;
    static constexpr int kRadius = 15;
    static constexpr int kDefaultCountdown = 60;
    static constexpr auto kTick = std::chrono::seconds(1);

    static inline const QString kGetCode = QStringLiteral("获取验证码");
    static inline const QString kSending = QStringLiteral("发送中...");
    static inline const QString kResend = QStringLiteral("重新发送");
    static inline const QString kIdleLabel = QStringLiteral("  获取验证码 ");

    explicit LoginFormCodeState(QObject *parent = nullptr);
    ~LoginFormCodeState() override;

    [[nodiscard]] int countdown() const { return m_countdown; }
    void setCountdown(int countdown);
    [[nodiscard]] bool available() const { return m_available; }
    void setAvailable(bool available);
    [[nodiscard]] int seconds() const { return m_seconds; }
    [[nodiscard]] QString labelText() const { return m_shownLabel; }
    [[nodiscard]] bool isSending() const { return m_isSending; }
    [[nodiscard]] bool counting() const { return m_counting; }
    [[nodiscard]] bool live() const { return m_available || m_isSending; }
    [[nodiscard]] bool tappable() const { return live() && m_seconds == m_countdown && !m_counting; }
    [[nodiscard]] QString displayText() const;
    [[nodiscard]] QColor labelColor() const;
    [[nodiscard]] int fontSize() const { return kFontSize; }
    [[nodiscard]] QColor backgroundColor() const { return QColor::fromRgba(kBackground); }
    [[nodiscard]] int radius() const { return kRadius; }

    /// A tap: shows "发送中..." and, unless a request is under way already, emits requested().
    Q_INVOKABLE void tap();
    /// Starts the count-down; the requester calls it once a code request has ended with an
    /// answer of the server.
    Q_INVOKABLE void startTimer();
    /// Makes the button live again at once ("获取验证码"); the requester calls it when its code
    /// request got no answer, so nothing was sent and the user may try again.
    Q_INVOKABLE void resetAfterNoReply();

Q_SIGNALS:
    void changed();
    /// A code should be requested; answer with startTimer() or resetAfterNoReply().
    void requested();

private:
    void tick();
    void cancelTimer();
    void onClock(qint64 seconds);
    void setLabel(const QString &text);

    int m_countdown = kDefaultCountdown;
    bool m_available = false;
    int m_seconds = kDefaultCountdown;
    // What the label shows, and what it will show at its next redraw.
    QString m_shownLabel = kGetCode;
    QString m_labelText = kGetCode;
    bool m_availableStyle = true;
    bool m_isSending = false;
    bool m_counting = false;
    qint64 m_startSeconds = 0;
    qint64 m_ticksDone = 0;
    QMetaObject::Connection m_clockConnection;
    QTimer m_fallbackTimer;
};

} // namespace app
