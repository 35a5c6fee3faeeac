#pragma once

#include "drive/drive_idle_watch.h"
#include "drive/drive_panel_state.h"
#include "drive/tick_clock.h"
#include "widgets/smooth_delay_display.h"
#include "utils/control_util.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>

namespace app {

/// The Bluetooth link as the control loop uses it: start it for a vehicle with the loop's
/// callbacks, ask whether it is up, write one command frame, drop it. The app's link is
/// BlueToothUtil with ControlUtil decoding the state frames before onData; tests record frames.
class BleDriveLink
{
public:
    struct Callbacks
    {
        /// A state frame that passed the link's filters and ControlUtil::decodeState.
        std::function<void(const QList<quint8> &frame)> onData;
        std::function<void()> onServicesDiscovered;
        std::function<void()> onDisconnect;
    };

    virtual ~BleDriveLink() = default;
    /// Starts finding the vehicle by its advertised name; the callbacks run while `owner` lives.
    virtual void start(QObject *owner, const QString &bleName, Callbacks callbacks) = 0;
    [[nodiscard]] virtual bool isConnect() const = 0;
    virtual void send(const ControlUtil::Frame &frame) = 0;
    /// Drops the link, not awaited; idempotent.
    virtual void disconnect() = 0;

    /// BlueToothUtil.
    [[nodiscard]] static std::unique_ptr<BleDriveLink> app();
};

/// What the Bluetooth loop does to its page and the screen.
struct BlePageHooks
{
    using DialogHandle = DriveIdleWatch::DialogHandle;

    /// The panel's page is the navigator's top route.
    std::function<bool()> pageIsTop;
    /// The page's exitControl.
    std::function<void()> exit;
    std::function<void(const QString &text)> toast;
    std::function<void(const QString &type, const QVariantMap &message)> record;
    DriveIdleWatch::ShowDialog showIdleDialog;
    DriveIdleWatch::CloseDialog closeDialog;

    /// The app's: toasts, LogUtil, DialogUtil and the navigator, with `page` as the panel's page.
    [[nodiscard]] static BlePageHooks app(QPointer<QObject> page, std::function<void()> exit);
};

/// The Bluetooth control loop of both Bluetooth pages (landscape: speed mode and key steering;
/// portrait: the speed steps). Once the vehicle's services are known it sends a frame every
/// 150 ms: control requests until the grant, then the user's inputs; it follows the vehicle's
/// state frames and ends the drive on a failure, a take-over, a delay above 500 ms, 30 s without
/// input, or when the user quits.
///
/// Safety rules on every path: once quitting begins every granted frame brakes with 30 and
/// carries no throttle or steering; before the app drops the link during a granted drive one
/// stop frame goes out; exits due at a tick a busy thread skipped fire at the first tick after.
class BleRemoteControlPanelState : public DrivePanelState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Bluetooth control pages")
    Q_PROPERTY(bool landscape READ landscape CONSTANT)
    Q_PROPERTY(int currentState READ currentState NOTIFY changed)
    Q_PROPERTY(bool granted READ granted NOTIFY changed)
    Q_PROPERTY(int speedIndex READ speedIndex WRITE setSpeedIndex NOTIFY changed)
    Q_PROPERTY(QList<int> speedSteps READ speedSteps CONSTANT)
    Q_PROPERTY(app::SmoothDelayDisplayKey *delayKey READ delayKey CONSTANT)
public:
    enum class Variant { Landscape, Portrait };

    static constexpr std::chrono::milliseconds kTickPeriod{150};
    static constexpr qint64 kGrantTick = 70;
    static constexpr qint64 kOnSiteGateTick = 50;
    static constexpr int kIdleTicks = 200;
    static constexpr int kQuitTicks = 5;
    static constexpr int kDelayLimitMs = 500;
    static constexpr std::chrono::milliseconds kLeaveDelay{1000};

    struct Environment
    {
        std::unique_ptr<BleDriveLink> link;
        std::unique_ptr<TickClock> tickClock;
        BlePageHooks hooks;
    };

    BleRemoteControlPanelState(Variant variant, QString vehicleName, QString bleName, bool keyControl,
                               Environment environment, QObject *parent = nullptr);
    ~BleRemoteControlPanelState() override;

    /// First show: the link starts with the loop's callbacks.
    void firstShow();
    /// The link found the vehicle's services: the 150 ms ticks start (or the drive ends when the
    /// link is not up).
    void connectSuccess();
    void onTick(qint64 n);
    void onState(const QList<quint8> &frame);
    void quitWithToast(const QString &message);
    /// The quit function handed to the page: inputs 0, safety on, quitting (no toast).
    void quitFromPage();
    /// The "退出" button.
    Q_INVOKABLE void quit() { quitWithToast(QStringLiteral("退出中...")); }
    /// Leaving the page on any path: the stop goes out (while control is held) before the link
    /// is dropped; the ticks stop. Idempotent.
    void sendStopAndDisconnect();
    void cancelTimer();

    [[nodiscard]] static QString modeText(int mode, bool granted);

    // --- inputs and switches -------------------------------------------------------------------
    [[nodiscard]] int speedIndex() const { return m_speedIndex; }
    void setSpeedIndex(int index);
    [[nodiscard]] QList<int> speedSteps() const { return m_speedSteps; }
    [[nodiscard]] int throttleFactor() const;
    /// The joystick of the portrait panel: steer = x; throttle = max(y, |x|/2) for y ≥ 0, else
    /// min(y, −|x|/2).
    Q_INVOKABLE void setJoystick(qreal x, qreal y);
    Q_INVOKABLE void refresh() { Q_EMIT changed(); }

    // --- state -----------------------------------------------------------------------------------
    [[nodiscard]] bool landscape() const { return m_variant == Variant::Landscape; }
    [[nodiscard]] int currentState() const { return m_currentState; }
    [[nodiscard]] bool granted() const { return ControlUtil::controlGranted; }
    [[nodiscard]] int seq() const { return m_seq; }
    [[nodiscard]] int idleTicks() const { return m_idle.ticks(); }
    [[nodiscard]] qint64 tickNumber() const { return m_tick; }
    [[nodiscard]] bool tickClockActive() const { return m_clock && m_clock->isActive(); }
    [[nodiscard]] bool linkDropped() const { return m_linkDropped; }
    [[nodiscard]] bool leavePending() const { return m_leavePending; }
    [[nodiscard]] SmoothDelayDisplayKey *delayKey() const { return m_delayKey; }
    /// The seq of the last frame sent before the drive began to end; later granted frames carry
    /// no throttle (0 while the drive has not begun to end).
    [[nodiscard]] int endingSeq() const { return m_endingSeq; }

Q_SIGNALS:
    /// The app is about to drop the link; `stopSent`: a stop frame went out just before.
    void linkDropping(bool stopSent);

private:
    void beginEnding(const QString &reason);
    /// Leaves through the page's exit when the page is on top, else once it is on top again.
    void leave();
    void leaveIfPending();
    void send(const ControlUtil::Frame &frame);

    const Variant m_variant;
    const QString m_bleName;
    std::unique_ptr<BleDriveLink> m_link;
    std::unique_ptr<TickClock> m_clock;
    BlePageHooks m_hooks;
    DriveIdleWatch m_idle;
    QPointer<SmoothDelayDisplayKey> m_delayKey;

    QList<int> m_speedSteps{1, 3, 5, 7};
    int m_speedIndex = 1;
    int m_seq = 0;
    int m_currentState = -1;

    bool m_shown = false;
    bool m_timerStarted = false;
    qint64 m_tick = 0;
    bool m_grantChecked = false;
    bool m_ending = false;
    bool m_quitByExit = false; ///< quitting set by quitWithToast or the quit function
    int m_endingSeq = 0;
    bool m_linkDropped = false;
    bool m_leavePending = false;
    bool m_left = false;
    QTimer m_leaveTimer;
};

} // namespace app
