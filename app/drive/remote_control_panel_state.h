#pragma once

#include "data/models/remote_control_command.h"
#include "drive/drive_idle_watch.h"
#include "drive/drive_panel_state.h"
#include "drive/remote_control_transport.h"
#include "drive/tick_clock.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace app {

/// What the cellular control loop does to the screen around it: the page, its dialogs, toasts,
/// the event log and the event bus. The page controller fills it with the app's own
/// (RemoteControlPanelState::appHooks); tests and the fuzz target put recorders in its place.
struct RemoteControlPageHooks
{
    /// Names a dialog the loop opened; closing it by this name never closes another route.
    using DialogHandle = DriveIdleWatch::DialogHandle;

    /// The control page is the navigator's top route (no dialog, sheet or page above it).
    std::function<bool()> pageIsTop;
    /// A bottom sheet is the navigator's top route.
    std::function<bool()> sheetOnTop;
    /// Closes the control page (called only while pageIsTop()).
    std::function<void()> leavePage;
    /// Back to the vehicle page the drive was opened from ("/ThirdVehicleInfoView"), or, when
    /// there is none, only the control page closed.
    std::function<void()> backToVehiclePage;
    std::function<void(const QString &text)> toast;
    std::function<void(const QString &type, const QVariantMap &message)> record;
    /// Held press buttons release themselves on it.
    std::function<void()> publishOverTime;
    /// The time-out dialog: the reason as its title, only "确认".
    std::function<DialogHandle(const QString &reason, std::function<void()> onConfirm)> showOverTimeDialog;
    /// The idle dialog: red warning icon, the count-down sentence, "直接退出" and "继续遥控".
    DriveIdleWatch::ShowDialog showIdleDialog;
    /// Closes a dialog the loop opened, if it is still open.
    DriveIdleWatch::CloseDialog closeDialog;
};

/// The state of the cellular control panel: the drive from the first show to its end. Once the
/// link is connected it computes and publishes one command every 100 ms from the steering and
/// throttle inputs, reads every state message of the vehicle, and ends the drive when control is
/// not granted, the vehicle leaves the remote mode or is taken over, the network is too slow,
/// nobody touches the controls for 30 s, or the user quits.
///
/// Safety rules that hold on every path:
/// - from the moment the drive starts ending (driveEnding()) every command is a stop: throttle 0,
///   brake 30, steering 0, READY, remote engage off, parking brake on;
/// - the link is never closed without one stop of this drive sent just before, when the link can
///   carry it;
/// - the ticks count missed periods, so an exit due at a tick that a busy thread skipped fires at
///   the first tick after it.
class RemoteControlPanelState : public DrivePanelState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the control page")
    Q_PROPERTY(int drivingMode READ drivingMode NOTIFY changed)
    /// The network delay shown by the panel, from lastRemoteTs at the last rebuild; -1 before any.
    Q_PROPERTY(qint64 delayMs READ delayMs NOTIFY changed)
public:
    static constexpr std::chrono::milliseconds kTickPeriod{100};
    static constexpr qint64 kBrakeTicks = 30; ///< ticks 1-29 brake
    static constexpr qint64 kGrantTick = 50;  ///< control must be granted by then
    static constexpr int kIdleTicks = 300;    ///< 30 s without input
    static constexpr int kQuitTicks = 5;      ///< quitting ticks before the link closes
    static constexpr qint64 kTickDelayLimitMs = 1200;
    static constexpr qint64 kLateStateMs = 350;
    static constexpr int kLateStates = 3;
    static constexpr std::chrono::milliseconds kQuitLeaveDelay{2000};
    static constexpr std::chrono::milliseconds kOverTimeResetDelay{2000};

    /// Now in epoch milliseconds.
    using EpochClock = std::function<qint64()>;

    struct Environment
    {
        std::unique_ptr<RemoteControlTransport> transport;
        std::unique_ptr<TickClock> tickClock;
        EpochClock epochMs;
        RemoteControlPageHooks hooks;
    };

    RemoteControlPanelState(qint64 vehicleId, QString vehicleName, qint64 userId, bool keyControl,
                            Environment environment, QObject *parent = nullptr);
    ~RemoteControlPanelState() override;

    /// The hooks of the app: the navigator (with `controlPage` as the control page's route),
    /// DialogUtil, CommonUtil toasts, LogUtil and EventBus.
    [[nodiscard]] static RemoteControlPageHooks appHooks(QPointer<QObject> controlPage);

    /// The first show: topics, drive id, initial command, and the link starts connecting.
    void firstShow();

    /// One tick of the loop with its tick number (the clock calls it).
    void onTick(qint64 t);
    /// Fills and sends one command from steering `a` and throttle `b`.
    void computeCommand(qreal a, qreal b);
    /// One delivery of state messages; only the first is read.
    void readStates(const QList<QByteArray> &payloads);
    /// The time-out exit.
    void overTimeQuit(const QString &reason);

    /// The "退出" button: quitting with the toast "退出中...", the page left 2 s later at the latest.
    Q_INVOKABLE void quit();
    /// The quit function the page calls when the app leaves the foreground: inputs 0, brake,
    /// safety on, quitting; no toast.
    void quitFromPage();
    /// The panel rebuilds (a switch the user changed and then took back shows the value again).
    Q_INVOKABLE void refresh() { rebuild(); }
    /// The page is closing: the drive ends, one stop goes out, the link closes, the ticks stop.
    void shutdown(const QString &reason);

    // --- state --------------------------------------------------------------------------------
    [[nodiscard]] qint64 drivingMode() const { return m_drivingMode; }
    [[nodiscard]] qint64 delayMs() const { return m_delayMs; }
    [[nodiscard]] qint64 clientId() const { return m_clientId; }
    [[nodiscard]] qint64 tickNumber() const { return m_tick; }
    [[nodiscard]] int idleTicks() const { return m_idle.ticks(); }
    [[nodiscard]] int lateCount() const { return m_lateCount; }
    [[nodiscard]] qreal brakeLevel() const { return m_brakeLevel; }
    [[nodiscard]] qreal throttleFactor() const { return m_throttleFactor; }
    [[nodiscard]] std::optional<double> lastRemoteTs() const { return m_lastRemoteTs; }
    [[nodiscard]] bool overTimeQuitting() const { return m_overTimeQuitting; }
    [[nodiscard]] bool isEnding() const { return m_ending; }
    [[nodiscard]] bool linkClosed() const { return m_linkClosed; }
    [[nodiscard]] bool leavePending() const { return m_leavePending; }
    [[nodiscard]] const RemoteControlCommand &command() const { return m_command; }
    [[nodiscard]] const RemoteControlTopics &topics() const { return m_topics; }
    [[nodiscard]] bool tickClockActive() const { return m_clock && m_clock->isActive(); }
    /// The sequence number of the last command computed before the drive began to end; every
    /// later command is a stop (0 while the drive has not begun to end).
    [[nodiscard]] quint32 endingSequence() const { return m_endingSequence; }

    /// The text of a driving mode ("source" matters only for mode 5).
    [[nodiscard]] static QString modeText(std::optional<qint64> mode, std::optional<qint64> source);

Q_SIGNALS:
    /// The link is about to close for good, just after this drive's stop; `connected`: it could
    /// carry that stop.
    void linkClosing(bool connected);

private:
    void beginEnding(const QString &reason);
    /// Ends the drive and leaves the page: at once when the page is on top, else quitting now and
    /// leaving as soon as it is on top again.
    void leave(const QString &toast, const QString &reason);
    void leaveIfPending();
    /// One stop of this drive (unless the last command sent was one), then the link closes.
    void sendStopAndClose();
    void restartTicks();
    void cancelTimer();
    void readState(const QByteArray &payload);
    /// The panel rebuilds: the network delay read again, then a redraw.
    void rebuild();
    void redraw() override { rebuild(); }

    const qint64 m_vehicleId;
    const qint64 m_userId;
    std::unique_ptr<RemoteControlTransport> m_transport;
    std::unique_ptr<TickClock> m_clock;
    EpochClock m_epochMs;
    RemoteControlPageHooks m_hooks;
    DriveIdleWatch m_idle;

    RemoteControlCommand m_command;
    RemoteControlTopics m_topics;
    qreal m_throttleFactor = 10;
    qreal m_brakeLevel = 0;
    qint64 m_clientId = 0;
    qint64 m_drivingMode = -1;
    std::optional<double> m_lastRemoteTs;
    int m_lateCount = 0;
    bool m_overTimeQuitting = false;

    bool m_shown = false;
    qint64 m_tick = 0;
    qint64 m_delayMs = -1;
    bool m_grantChecked = false;
    bool m_safetyReset = false;
    bool m_ending = false;
    quint32 m_endingSequence = 0;
    bool m_linkClosed = false;
    bool m_lastSentWasStop = false;
    bool m_leavePending = false;
    bool m_left = false;
    QTimer m_quitLeaveTimer;
    RemoteControlPageHooks::DialogHandle m_overTimeDialog;
};

} // namespace app
