/*
 * Runs a drive over Bluetooth: ticks send command frames out, state frames come in, and either
 * side can end the drive. firstShow starts the link, whose services callback leads to
 * connectSuccess and so to the ticks. An ending first sets m_isQuit, which turns the granted
 * frames into braking ones; leave then waits for the page to be on top, sends the stop, drops the
 * link and calls the page's exit. The grant is read from ControlUtil::controlGranted, while
 * m_controlObtained remembers that a state frame has confirmed it. Signals and hooks may destroy
 * the panel, hence the QPointer checks after them.
 */
#include "drive/ble_remote_control_panel.h"

#include "widgets/smooth_delay_display.h"
#include "drive/remote_control_page_hooks.h"
#include "pagekit/navigator.h"
#include "utils/blue_tooth_util.h"
#include "utils/common_util.h"
#include "utils/log_util.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

Q_LOGGING_CATEGORY(BlePanelLog, "app.remotecontrol.ble")

/// The link of the app: BlueToothUtil, its callbacks guarded by the panel that set them.
class AppBleDriveLink final : public BleDriveLink
{
public:
    void start(QObject *owner, const QString &bleName, Callbacks callbacks) override
    {
        BlueToothUtil::initWithSlaverDeviceName(bleName);
        BlueToothUtil::setOnData(owner, std::move(callbacks.onData));
        BlueToothUtil::setOnServicesDiscovered(owner, std::move(callbacks.onServicesDiscovered));
        BlueToothUtil::setOnDisconnect(owner, std::move(callbacks.onDisconnect));
    }
    [[nodiscard]] bool isConnect() const override { return BlueToothUtil::isConnect(); }
    void send(const ControlUtil::Frame &frame) override { BlueToothUtil::sendData(frame); }
    void disconnect() override { BlueToothUtil::disconnect(); }
};

// Cuts toward zero so that both steering directions behave alike: 55.9 gives 55 and -55.9 gives
// -55, where rounding down would give -56.
int truncated(double value)
{
    return static_cast<int>(std::trunc(value));
}

} // namespace

std::unique_ptr<BleDriveLink> BleDriveLink::app()
{
    return std::make_unique<AppBleDriveLink>();
}

BlePageHooks BlePageHooks::app(QPointer<QObject> page, std::function<void()> exit)
{
    BlePageHooks hooks;
    // The QPointer turns null when the page is destroyed; the cast then yields null and the page
    // counts as not on top.
    hooks.pageIsTop = [page] {
        auto *route = qobject_cast<pagekit::Route *>(page.data());
        return route && pagekit::Navigator::instance().topRoute() == route;
    };
    hooks.exit = std::move(exit);
    hooks.toast = [](const QString &text) { CommonUtil::showToast(text); };
    hooks.record = [](const QString &type, const QVariantMap &message) { LogUtil::recordLog(type, message); };
    hooks.showIdleDialog = &showRemoteControlIdleDialog;
    hooks.closeDialog = &closeRemoteControlDialog;
    return hooks;
}

// A link or clock missing from the environment is replaced by the app's own. m_hooks must stay
// declared before m_idle, which is built from its dialog functions. The two lambdas are the
// dialog's exits: the first for the user's choice to quit, the second for a countdown that ran
// out.
BleRemoteControlPanelState::BleRemoteControlPanelState(Variant variant, QString vehicleName, QString bleName,
                                                       bool keyControl, Environment environment, QObject *parent)
    : DrivePanelState(std::move(vehicleName), variant == Variant::Landscape && keyControl,
                      /*holdInputsWhileQuitting=*/false, parent)
    , m_variant(variant)
    , m_bleName(std::move(bleName))
    , m_link(environment.link ? std::move(environment.link) : BleDriveLink::app())
    , m_clock(environment.tickClock ? std::move(environment.tickClock) : TickClock::create())
    , m_hooks(std::move(environment.hooks))
    , m_idle(this, kIdleTicks, m_hooks.showIdleDialog, m_hooks.closeDialog,
             {[this] { quitWithToast(QStringLiteral("长时间无操作手动退出...")); },
              [this] { quitWithToast(QStringLiteral("长时间无操作自动退出...")); }})
    , m_delayKey(new SmoothDelayDisplayKey(this))
{
    // With ticks running, kQuitTicks usually leads to leave sooner, after 5 × 150 ms = 750 ms.
    // This timer serves the endings without ticks, such as a link that dropped or never came up.
    m_leaveTimer.setSingleShot(true);
    m_leaveTimer.setInterval(kLeaveDelay);
    connect(&m_leaveTimer, &QTimer::timeout, this, [this] { leave(); });
}

BleRemoteControlPanelState::~BleRemoteControlPanelState()
{
    // Only the ticks stop here. The stop frame belongs to sendStopAndDisconnect, which has to run
    // while the panel still exists.
    if (m_clock)
        m_clock->stop();
}

QString BleRemoteControlPanelState::modeText(int mode, bool granted)
{
    return drivingModeText(mode, granted ? QStringLiteral("蓝牙遥控") : QStringLiteral("远程接管"));
}

int BleRemoteControlPanelState::throttleFactor() const
{
    // Full throttle in portrait at the initial index 1 is 3 × 3 = 9, and at the last index 7 × 3 =
    // 21; landscape gives 10, or 30 in speed mode.
    if (m_variant == Variant::Landscape)
        return m_speedMode ? 30 : 10;
    return m_speedSteps.value(m_speedIndex, 3) * 3;
}

void BleRemoteControlPanelState::firstShow()
{
    // A page can be shown again; the link must not be started a second time.
    if (m_shown)
        return;
    m_shown = true;
    m_stateMode = QStringLiteral("UNKNOWN");
    const QPointer<BleRemoteControlPanelState> self(this);
    BleDriveLink::Callbacks callbacks;
    callbacks.onData = [self](const QList<quint8> &frame) {
        if (self)
            self->onState(frame);
    };
    callbacks.onServicesDiscovered = [self] {
        if (self)
            self->connectSuccess();
    };
    callbacks.onDisconnect = [self] {
        if (!self)
            return;
        self->m_linkDropped = true; // nothing can be sent any more
        self->cancelTimer();
        self->quitWithToast(QStringLiteral("蓝牙已断开"));
    };
    m_link->start(this, m_bleName, std::move(callbacks));
    Q_EMIT changed();
}

void BleRemoteControlPanelState::connectSuccess()
{
    if (m_linkDropped)
        return;
    if (!m_link->isConnect()) {
        quitWithToast(QStringLiteral("蓝牙不稳定,请靠近车辆"));
        return;
    }
    // Services may be reported more than once. Stopping first keeps a single run of ticks, and the
    // cleared flag gives the new run its own grant check.
    cancelTimer();
    m_timerStarted = true;
    m_grantChecked = false;
    const QPointer<BleRemoteControlPanelState> self(this);
    m_clock->start(kTickPeriod, [self](qint64 n) {
        if (self)
            self->onTick(n);
    });
}

void BleRemoteControlPanelState::cancelTimer()
{
    if (m_clock)
        m_clock->stop();
}

void BleRemoteControlPanelState::send(const ControlUtil::Frame &frame)
{
    if (!m_linkDropped)
        m_link->send(frame);
}

void BleRemoteControlPanelState::onTick(qint64 n)
{
    m_tick = n;
    const QPointer<BleRemoteControlPanelState> self(this);
    if (m_linkDropped) {
        leaveIfPending();
        if (self)
            Q_EMIT ticked(n);
        return;
    }
    ++m_seq;
    if (ControlUtil::controlGranted) {
        // Braking is the default: releasing the throttle brakes with 30 even when nobody quits,
        // and any throttle input lifts the brake. In portrait at index 1, steer -0.5 and throttle
        // 0.5 give direction -50 and throttle 4, cut from 4.5.
        const int brake = (m_isQuit || m_throttleInput == 0) ? 30 : 0;
        const int direction = m_isQuit ? 0 : truncated(m_steer * 100);
        const int throttle = m_isQuit ? 0 : truncated(m_throttleInput * throttleFactor());
        send(ControlUtil::encodeCmd(brake, m_safety, false, m_seq, direction, throttle));
        // Idle time counts only while control is held, so waiting for the grant never opens the
        // idle dialog.
        m_idle.count(m_steer, m_throttleInput);
    } else {
        send(ControlUtil::encodeCmd(30, false, true, m_seq));
    }
    // Once, at the first tick from 70 on: a busy thread may skip tick 70 itself.
    if (!m_grantChecked && n >= kGrantTick) {
        m_grantChecked = true;
        // The wait is 70 × 150 ms, about 10.5 s. The test uses m_controlObtained, so a grant
        // counts once onState has seen it.
        if (!m_controlObtained)
            quitWithToast(QStringLiteral("接管失败,当前车辆状态") + m_stateMode);
    }
    if (!self)
        return;
    if (m_isQuit) {
        ++m_quitTicks;
        // Equality makes this a single attempt. If the page is covered, leave only marks itself
        // pending, and leaveIfPending below retries at each tick.
        if (m_quitTicks == kQuitTicks)
            leave();
    }
    if (!self)
        return;
    m_idle.openDialogIfDue(m_isQuit);
    leaveIfPending();
    if (self)
        Q_EMIT ticked(n);
}

void BleRemoteControlPanelState::onState(const QList<quint8> &frame)
{
    if (frame.size() < 8)
        return;
    const int mode = frame.at(0);
    // The app's link decodes the frame before calling here, so the flag already takes this frame
    // into account.
    const bool granted = ControlUtil::controlGranted;
    const QString text = modeText(mode, granted);
    const QPointer<BleRemoteControlPanelState> self(this);
    // Runs for the first granted frame only, and switches safety on for the start of the drive.
    if (granted && !m_controlObtained) {
        m_controlObtained = true;
        m_safety = true;
        Q_EMIT changed();
        if (m_hooks.record)
            m_hooks.record(QStringLiteral("ble_state"), {{QStringLiteral("msg"), QStringLiteral("获得控制权")}});
        Q_EMIT controlObtainedChanged();
        if (!self)
            return;
    }
    // The text is compared, not the mode, because the same mode can read differently once control
    // is granted.
    if (text != m_stateMode) {
        m_currentState = mode;
        m_stateMode = text;
        Q_EMIT changed();
    }
    // Mode 4 is ignored up to and including tick 50, about 7.5 s after the ticks began; tick 51 is
    // the first that can end the drive.
    if (mode == 4 && m_timerStarted && m_tick > kOnSiteGateTick) {
        quitWithToast(QStringLiteral("现场遥控器接管"));
        if (!self)
            return;
    }
    if (mode == 5 && !granted) {
        quitWithToast(QStringLiteral("车辆已被他人接管"));
        if (!self)
            return;
    }
    const qint64 delay = ControlUtil::_currentDelayMs;
    // The delay is clamped before it is narrowed to int, so a huge value cannot wrap; -1 passes
    // unchanged.
    if (m_delayKey)
        m_delayKey->updateDelay(int(std::clamp<qint64>(delay, -1, 1'000'000)));
    // A delay of 500 ms is still accepted, 501 ends the drive. A quit already under way keeps its
    // own message and pace.
    if (delay > kDelayLimitMs && !m_quitByExit) {
        // Too far away: leave at once; from here on only stop frames go out.
        beginEnding(QStringLiteral("delay"));
        if (m_hooks.record) {
            m_hooks.record(QStringLiteral("ble_timeout"),
                           {{QStringLiteral("msg"), QStringLiteral("超时或者蓝牙断开")
                                                        + (m_controlObtained ? QStringLiteral("获得控制权")
                                                                             : QStringLiteral("未获得控制权"))}});
        }
        if (m_hooks.toast)
            m_hooks.toast(QStringLiteral("您的蓝牙延迟过大,请保持与车辆3M以内距离重新遥控"));
        leave();
    }
}

void BleRemoteControlPanelState::quitWithToast(const QString &message)
{
    m_quitByExit = true;
    beginEnding(message);
    if (m_hooks.toast)
        m_hooks.toast(message);
    if (m_hooks.record)
        m_hooks.record(QStringLiteral("ble_toast"), {{QStringLiteral("msg"), message}});
    // Further messages do not restart a running timer, so repeated quits cannot postpone the
    // leave.
    if (!m_leaveTimer.isActive() && !m_left)
        m_leaveTimer.start();
}

// No timer is started here: the following ticks send the braking frames and call leave after
// kQuitTicks.
void BleRemoteControlPanelState::quitFromPage()
{
    m_steer = 0;
    m_throttleInput = 0;
    m_safety = true;
    m_quitByExit = true;
    beginEnding(QStringLiteral("background"));
    Q_EMIT inputsChanged();
}

void BleRemoteControlPanelState::beginEnding(const QString &reason)
{
    m_isQuit = true;
    // Only the first reason is announced, and m_endingSeq keeps the number from that moment; later
    // calls merely confirm m_isQuit.
    if (m_ending)
        return;
    m_ending = true;
    m_endingSeq = m_seq;
    qCInfo(BlePanelLog).noquote() << "Bluetooth drive ending:" << reason;
    Q_EMIT driveEnding(reason);
}

void BleRemoteControlPanelState::leave()
{
    if (m_left)
        return;
    if (!m_hooks.pageIsTop || !m_hooks.pageIsTop()) {
        // A dialog or another page is above: quitting goes on until the page is on top again.
        m_leavePending = true;
        return;
    }
    // Set before the exit runs, so an exit that leads back here returns at once.
    m_left = true;
    m_leavePending = false;
    m_leaveTimer.stop();
    // The stop goes before the exit, which may destroy the page and this panel with it.
    sendStopAndDisconnect();
    if (m_hooks.exit)
        m_hooks.exit();
}

void BleRemoteControlPanelState::leaveIfPending()
{
    if (m_leavePending && !m_left && m_hooks.pageIsTop && m_hooks.pageIsTop())
        leave();
}

void BleRemoteControlPanelState::sendStopAndDisconnect()
{
    // Repeated from leave because the page may call this directly; neither the timer nor a pending
    // leave may then call the exit again.
    m_left = true;
    m_leavePending = false;
    m_leaveTimer.stop();
    cancelTimer();
    m_idle.closeDialog();
    // A link that is already gone can carry no stop, so a second call ends here without another
    // linkDropping.
    if (m_linkDropped)
        return;
    beginEnding(QStringLiteral("leaving"));
    bool stopSent = false;
    if (ControlUtil::controlGranted && m_link->isConnect()) {
        // The vehicle brakes before the link goes.
        send(ControlUtil::encodeCmd(30, m_safety, false, ++m_seq, 0, 0));
        stopSent = true;
    }
    Q_EMIT linkDropping(stopSent);
    // Set after the stop frame, since send() refuses everything from here on, and before the
    // disconnect, so nothing can follow it.
    m_linkDropped = true;
    m_link->disconnect();
}

void BleRemoteControlPanelState::setJoystick(qreal x, qreal y)
{
    // Pushing sideways also drives: x = 0.8 with y = 0.1 gives throttle 0.4, and with y = -0.1 it
    // gives -0.4. At y = 0 the throttle is positive.
    const qreal half = std::fabs(x) / 2;
    setSteer(x);
    setThrottleInput(y >= 0 ? std::max(y, half) : std::min(y, -half));
}

void BleRemoteControlPanelState::setSpeedIndex(int index)
{
    // Out-of-range indexes go to the nearest step: 9 becomes 3 and -1 becomes 0.
    index = std::clamp(index, 0, int(m_speedSteps.size()) - 1);
    if (index == m_speedIndex)
        return;
    m_speedIndex = index;
    Q_EMIT changed();
}

} // namespace app
