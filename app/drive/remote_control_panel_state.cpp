/*
 * Runs one remote drive as a loop of 100 ms ticks, from the first show until the page is left.
 * firstShow() starts the link, whose connected callback starts the clock; a tick then turns the
 * held inputs into a command, sends it and checks the reasons to end. State messages leave their
 * results in members that the ticks read, such as m_controlObtained, m_drivingMode and
 * m_lastRemoteTs. Exits go through beginEnding(), which turns later commands into stops, and
 * sendStopAndClose(), which shuts the link for good. m_isQuit, m_linkClosed and m_left mark these
 * stages and keep them from running twice.
 */
#include "drive/remote_control_panel_state.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

Q_LOGGING_CATEGORY(PanelLog, "app.remotecontrol.panel")

using Proto = RemoteControlCommand;

/// Reads one key of a state message. Absent: true with no value. Present with the wrong type:
/// false, and the caller reads nothing more of the message.
bool readInteger(const QJsonObject &object, const QString &key, std::optional<qint64> &out)
{
    out.reset();
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return true;
    if (!value.isDouble())
        return false;
    // Whole numbers that fit in 64 bits are kept exactly by the parser; anything else (a
    // fraction, a value out of range) answers the two defaults differently.
    const qint64 a = value.toInteger(0);
    // 2.5 gives a = 0 and b = 1 and is refused; 5 gives 5 both times and is kept.
    const qint64 b = value.toInteger(1);
    if (a != b)
        return false;
    out = a;
    return true;
}

bool readNumber(const QJsonObject &object, const QString &key, std::optional<double> &out)
{
    out.reset();
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return true;
    if (!value.isDouble())
        return false;
    out = value.toDouble();
    return true;
}

bool isHeldMode(const std::optional<qint64> &mode)
{
    // An empty optional equals neither number, so a message without a mode does not count as held.
    return mode == 5 || mode == 8;
}

} // namespace

// A clock the caller leaves out is replaced by a real one. m_idle is built from functions in
// m_hooks, so m_hooks must stay declared before it.
RemoteControlPanelState::RemoteControlPanelState(qint64 vehicleId, QString vehicleName, qint64 userId, bool keyControl,
                                                 Environment environment, QObject *parent)
    : DrivePanelState(std::move(vehicleName), keyControl, /*holdInputsWhileQuitting=*/true, parent)
    , m_vehicleId(vehicleId)
    , m_userId(userId)
    , m_transport(std::move(environment.transport))
    , m_clock(environment.tickClock ? std::move(environment.tickClock) : TickClock::create())
    , m_epochMs(environment.epochMs ? std::move(environment.epochMs)
                                    : [] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_hooks(std::move(environment.hooks))
    // Either answer of the idle dialog that ends the drive quits as the "退出" button does.
    , m_idle(this, kIdleTicks, m_hooks.showIdleDialog, m_hooks.closeDialog, {[this] { quit(); }, [this] { quit(); }})
{
    m_quitLeaveTimer.setSingleShot(true);
    m_quitLeaveTimer.setInterval(kQuitLeaveDelay);
    connect(&m_quitLeaveTimer, &QTimer::timeout, this, [this] { leave({}, QStringLiteral("quit")); });
}

RemoteControlPanelState::~RemoteControlPanelState()
{
    // Removed without a shutdown (the page's own path always calls it): still no drive may go on.
    if (m_shown && !m_linkClosed && m_transport)
        shutdown(QStringLiteral("panel removed"));
    if (m_clock)
        m_clock->stop();
}

QString RemoteControlPanelState::modeText(std::optional<qint64> mode, std::optional<qint64> source)
{
    if (!mode || *mode < 0 || *mode > 8)
        return QStringLiteral("UNKNOWN");
    return drivingModeText(int(*mode), source == 1 ? QStringLiteral("手机遥控") : QStringLiteral("远程接管"));
}

void RemoteControlPanelState::firstShow()
{
    if (m_shown || !m_transport)
        return;
    m_shown = true;
    m_topics = m_transport->topics();
    // Tells this drive from others when the vehicle reports remote_client_id: at 1700000000000 ms,
    // user 42 gets 1700000000042. It must be set before the link starts, as readState() compares
    // against it.
    m_clientId = m_epochMs() + m_userId;
    m_stateMode = QStringLiteral("UNKNOWN");
    m_command = initialRemoteControlCommand(m_clientId);

    const QPointer<RemoteControlPanelState> self(this);
    RemoteControlTransport::Callbacks callbacks;
    callbacks.connected = [self] {
        if (self)
            self->restartTicks();
    };
    callbacks.lost = [self] {
        // Without ticks nothing is sent and neither the delay nor the quitting ticks are counted;
        // quit() then depends on m_quitLeaveTimer to leave the page.
        if (self)
            self->cancelTimer();
    };
    callbacks.states = [self](const QList<QByteArray> &payloads) {
        if (self)
            self->readStates(payloads);
    };
    // Not awaited: the ticks start once the link is connected.
    m_transport->start(m_userId, std::move(callbacks));
    rebuild();
}

void RemoteControlPanelState::restartTicks()
{
    // A connection reported after the final close must not bring the ticks back.
    if (m_linkClosed)
        return;
    // Each connection counts its ticks from 0 again, with its own brake phase and grant check.
    m_grantChecked = false;
    // Safety is therefore switched on again at tick 50 of each connection, even if the user had
    // turned it off. m_controlObtained is left alone, so a grant from before the reconnection
    // still passes the grant check.
    m_safetyReset = false;
    const QPointer<RemoteControlPanelState> self(this);
    m_clock->start(kTickPeriod, [self](qint64 t) {
        if (self)
            self->onTick(t);
    });
}

void RemoteControlPanelState::cancelTimer()
{
    if (m_clock)
        m_clock->stop();
}

void RemoteControlPanelState::onTick(qint64 t)
{
    m_tick = t;
    const QPointer<RemoteControlPanelState> self(this);
    // The hooks called during a tick can remove the page and this panel with it, so ticked() is
    // emitted only if the object still exists. The same reason puts the self test before m_left
    // further down.
    const auto finish = [&] {
        if (self)
            Q_EMIT ticked(t);
    };
    if (m_linkClosed) {
        // Only a leave that waited for the page to be on top again is left to do.
        leaveIfPending();
        finish();
        return;
    }

    m_brakeLevel = 0;
    if (t < kBrakeTicks) {
        m_brakeLevel = 1;
        computeCommand(0, 0);
    } else {
        // With no timestamp received yet, last is 0 and the delay becomes the whole epoch time, so
        // a vehicle that has reported none by tick 30 counts as timed out. Otherwise, a clock at
        // 100000 ms and a last timestamp of 98.5 s give 1500 ms, over the limit of 1200.
        const double last = m_lastRemoteTs.value_or(0);
        const qint64 delay = std::llround(std::fabs(double(m_epochMs()) / 1000.0 - last) * 1000.0);
        if (delay > kTickDelayLimitMs) {
            overTimeQuit(QStringLiteral("您的网络延迟太高") + QString::number(delay) + QStringLiteral("ms"));
            // overTimeQuit() may return without ending anything, for instance under an open sheet;
            // the tick then sends its command as usual.
            if (m_linkClosed) {
                finish();
                return;
            }
        }
        computeCommand(m_steer, m_throttleInput);
        m_idle.count(m_steer, m_throttleInput);
    }

    // Range checks, each once: a tick a busy thread skipped must not skip the check with it.
    if (!m_grantChecked && t >= kGrantTick) {
        m_grantChecked = true;
        if (!m_controlObtained)
            leave(QStringLiteral("接管失败,当前车辆状态") + m_stateMode, QStringLiteral("no grant"));
    }
    if (!self || m_left) {
        finish();
        return;
    }
    // Quitting releases the vehicle, which then reports mode 0: that is no exit of its own.
    if (m_drivingMode == 0 && t > kGrantTick && !m_isQuit)
        leave(QStringLiteral("车辆主动退出接管模式"), QStringLiteral("mode 0"));
    if (!self || m_left) {
        finish();
        return;
    }
    // Runs after the grant check, so a drive that has just left the page does not reach it.
    if (!m_safetyReset && t >= kGrantTick) {
        m_safetyReset = true;
        m_safety = true;
        rebuild();
    }
    m_idle.openDialogIfDue(m_ending);
    if (m_isQuit) {
        ++m_quitTicks;
        // The command of this tick has already gone out, so the fifth quitting tick follows five
        // attempts to send a stop. If leave() could leave at once it has closed the link and the
        // call below does nothing; if it has to wait, the call closes the link and later ticks
        // only watch for the page.
        if (m_quitTicks == kQuitTicks) {
            // Leaving closes the link after its stop; a leave that has to wait keeps the ticks.
            leave({}, QStringLiteral("quit"));
            if (self)
                sendStopAndClose();
        }
    }
    if (self && !m_left)
        leaveIfPending();
    finish();
}

void RemoteControlPanelState::computeCommand(qreal a, qreal b)
{
    if (m_linkClosed || !m_transport)
        return;
    if (m_isQuit) {
        // A drive that is ending only brakes, whatever the held buttons or the wheel say.
        a = 0;
        b = 0;
        m_brakeLevel = 1;
    }
    // m_command is kept between calls, so whatever is not set below, such as the gear, carries
    // over from the previous command.
    if (!advanceSequenceNum(m_command)) {
        qCWarning(PanelLog) << "sequence number exhausted; command not sent";
        return;
    }
    auto *header = m_command.mutable_header();
    // The sign is turned and the range scaled: a = 0.5 gives -50. Values within 0.05 of the centre
    // are sent as 0.
    m_command.set_steeringtarget(a * -100);
    header->set_timestampsec(double(m_epochMs()) / 1000.0);
    m_command.set_source(Proto::MOBILE_PHONE);
    if (-0.05 < a && a < 0.05)
        m_command.set_steeringtarget(0);
    // Near the centre the gear keeps its last value; it changes only once b passes 0.1 to either
    // side.
    if (-0.1 < b && b < 0.1) {
        m_command.set_parkingbrake(false);
    } else if (b < -0.1) {
        m_command.set_parkingbrake(false);
        m_command.set_gearlocation(Proto::GEAR_REVERSE);
    } else if (b > 0.1) {
        // Forward throttle lifts the brake. A quitting drive cannot get here, since b was set to 0
        // above.
        m_brakeLevel = 0;
        m_command.set_parkingbrake(false);
        m_command.set_gearlocation(Proto::GEAR_DRIVE);
    }
    m_throttleFactor = m_speedMode ? 30 : 10;
    m_command.set_brake(0);
    // b = 0.5 gives 15 in speed mode and 5 otherwise; b = 0.07 without speed mode gives 0.7, which
    // is cut to 0.
    double throttle = std::fabs(b) * m_throttleFactor;
    if (throttle < 0.8)
        throttle = 0;
    m_command.set_throttle(throttle);
    // The brake wins over the throttle: level 1 sends throttle 0 and brake 30.
    if (m_brakeLevel > 0.05) {
        m_command.set_throttle(0);
        m_command.set_brake(m_brakeLevel * 30);
    }
    m_command.set_enablesafety(m_controlObtained ? m_safety : false);
    if (m_isQuit) {
        m_command.set_drivingmode(Proto::READY);
        m_command.set_autodriveswitch(false);
        m_command.set_enableremoteengage(false);
        m_command.set_parkingbrake(true);
    } else {
        m_command.set_drivingmode(Proto::COMPLETE_AUTO_DRIVE);
        m_command.set_autodriveswitch(false);
        m_command.set_enableremoteengage(true);
        m_command.set_parkingbrake(false);
    }
    // A refused command (not connected) is lost; the tick goes on regardless.
    const bool sent = m_transport->send(encodeRemoteControlCommand(m_command));
    // Lets sendStopAndClose() skip a second stop. A stop the transport refused does not count, so
    // it is tried again there.
    m_lastSentWasStop = sent && m_isQuit;
}

void RemoteControlPanelState::readStates(const QList<QByteArray> &payloads)
{
    if (payloads.isEmpty() || m_linkClosed)
        return;
    readState(payloads.first());
}

void RemoteControlPanelState::readState(const QByteArray &payload)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(payload);
    // A payload that is not valid UTF-8 is dropped whole, before any member changes.
    if (utf8.hasError())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject state = document.object();
    const QPointer<RemoteControlPanelState> self(this);

    std::optional<qint64> mode;
    std::optional<qint64> source;
    // Keys are read in a fixed order, and one of the wrong type ends the reading there; what
    // earlier keys have already changed stays changed.
    if (!readInteger(state, QStringLiteral("driving_mode"), mode))
        return;
    if (mode == 5 && !readInteger(state, QStringLiteral("source"), source))
        return;
    const QString modeName = modeText(mode, source);

    std::optional<double> remoteTs;
    if (!readNumber(state, QStringLiteral("remote_cmd_timestamp"), remoteTs))
        return;
    std::optional<qint64> remoteClient;
    bool remoteClientRead = false;
    const auto readRemoteClient = [&] {
        if (!remoteClientRead)
            remoteClientRead = readInteger(state, QStringLiteral("remote_client_id"), remoteClient);
        return remoteClientRead;
    };

    if (remoteTs && *remoteTs > 0) {
        const double delay = std::fabs(double(m_epochMs()) - *remoteTs * 1000.0);
        if (!readRemoteClient())
            return;
        // Only states that answer this drive in mode 5 or 8 are counted, and one on time clears
        // the count: delays of 400, 360, 300 and 500 ms give 1, 2, 0 and 1. Exactly 350 ms is not
        // late.
        if (remoteClient && *remoteClient != -1 && *remoteClient == m_clientId && isHeldMode(mode)) {
            if (delay > kLateStateMs)
                ++m_lateCount;
            else
                m_lateCount = 0;
            if (m_lateCount >= kLateStates) {
                // Held at the limit because overTimeQuit() may decline while a sheet is open; the
                // next late state then tries again.
                m_lateCount = kLateStates;
                overTimeQuit(QStringLiteral("您的网络延迟太高连续三次超过350ms"));
                if (!self || m_linkClosed)
                    return;
            }
        }
        m_lastRemoteTs = *remoteTs;
        rebuild();
    }
    // The mode is stored only when its text changes. A first message with mode 12 reads UNKNOWN,
    // as at the start, and leaves m_drivingMode at -1.
    if (modeName != m_stateMode) {
        m_drivingMode = mode.value_or(-1);
        m_stateMode = modeName;
        rebuild();
    }
    if (!readRemoteClient())
        return;
    if (remoteClient && *remoteClient != -1 && *remoteClient != m_clientId && isHeldMode(mode)) {
        leave(QStringLiteral("车辆已被他人接管"), QStringLiteral("taken over"));
        return;
    }
    if (remoteClient && *remoteClient == m_clientId) {
        const bool first = !m_controlObtained;
        m_controlObtained = true;
        if (first)
            rebuild();
        // Emitted for each state that names this drive, not just the first. A receiver may remove
        // the panel, hence the check after it.
        Q_EMIT controlObtainedChanged();
        if (!self)
            return;
    }
    if (mode == 4 && m_tick > kGrantTick) {
        leave(QStringLiteral("车辆状态异常, 当前模式:") + modeName, QStringLiteral("mode 4"));
        return;
    }
    std::optional<qint64> gear;
    std::optional<double> vehicleTime;
    if (!readInteger(state, QStringLiteral("gear_location"), gear))
        return;
    (void)readNumber(state, QStringLiteral("timestamp_sec"), vehicleTime);
}

void RemoteControlPanelState::overTimeQuit(const QString &reason)
{
    if ((m_hooks.sheetOnTop && m_hooks.sheetOnTop()) || m_overTimeQuitting)
        return;
    m_overTimeQuitting = true;
    beginEnding(reason);
    sendStopAndClose();
    // Needed besides the close above, which keeps the ticks running when a leave is pending.
    cancelTimer();
    if (m_hooks.publishOverTime)
        m_hooks.publishOverTime();
    if (m_hooks.record) {
        m_hooks.record(QStringLiteral("net_control_timeout"),
                       {{QStringLiteral("local_time"), double(m_epochMs()) / 1000.0},
                        {QStringLiteral("last_ts"), m_lastRemoteTs ? QVariant(*m_lastRemoteTs) : QVariant()},
                        {QStringLiteral("reason"), reason}});
    }
    if (!m_hooks.showOverTimeDialog)
        return;
    const QPointer<RemoteControlPanelState> self(this);
    m_overTimeDialog = m_hooks.showOverTimeDialog(reason, [self] {
        if (!self)
            return;
        QTimer::singleShot(kOverTimeResetDelay, self, [self] {
            if (self)
                self->m_overTimeQuitting = false;
        });
        const auto dialog = self->m_overTimeDialog;
        auto hooks = self->m_hooks; // the page may go, and this panel with it
        // Set before the hooks run, so that a quit timer still pending finds the panel left and
        // does nothing.
        self->m_left = true;
        if (hooks.closeDialog)
            hooks.closeDialog(dialog);
        if (hooks.backToVehiclePage)
            hooks.backToVehiclePage();
    });
}

void RemoteControlPanelState::quit()
{
    if (m_left)
        return;
    const bool wasQuitting = m_isQuit;
    if (m_hooks.toast)
        m_hooks.toast(QStringLiteral("退出中..."));
    beginEnding(QStringLiteral("quit"));
    // Pressing again does not push the exit back: presses at 0 s and 1.5 s still leave at 2 s. If
    // the timer has already fired and the page had to wait, a new press starts it again.
    if (!wasQuitting || !m_quitLeaveTimer.isActive())
        m_quitLeaveTimer.start();
}

void RemoteControlPanelState::quitFromPage()
{
    // Repeated here because beginEnding() returns at once when the drive is already ending.
    m_steer = 0;
    m_throttleInput = 0;
    m_brakeLevel = 1;
    m_safety = true;
    beginEnding(QStringLiteral("background"));
    Q_EMIT inputsChanged();
    rebuild();
}

void RemoteControlPanelState::shutdown(const QString &reason)
{
    // Set first, so that nothing triggered by the ending tries to leave the page again; with the
    // pending leave cleared as well, closing the link also stops the ticks.
    m_left = true;
    m_leavePending = false;
    m_quitLeaveTimer.stop();
    if (m_shown) {
        beginEnding(reason);
        sendStopAndClose();
    }
    cancelTimer();
    m_idle.closeDialog();
    if (m_hooks.closeDialog)
        m_hooks.closeDialog(m_overTimeDialog);
}

void RemoteControlPanelState::beginEnding(const QString &reason)
{
    if (m_ending)
        return;
    m_ending = true;
    m_isQuit = true;
    m_steer = 0;
    m_throttleInput = 0;
    m_brakeLevel = 1;
    // Taken before any stop is numbered, so it marks the last command that could still drive. Only
    // the first call gets this far, so the first reason is the one reported.
    m_endingSequence = m_command.has_header() ? m_command.header().sequencenum() : 0;
    qCInfo(PanelLog).noquote() << "drive" << m_clientId << "ending:" << reason;
    Q_EMIT driveEnding(reason);
    Q_EMIT inputsChanged();
    rebuild();
}

void RemoteControlPanelState::leave(const QString &toast, const QString &reason)
{
    if (m_left)
        return;
    if (!toast.isEmpty() && !m_leavePending && m_hooks.toast)
        m_hooks.toast(toast);
    beginEnding(reason);
    // Without a pageIsTop hook the page is treated as covered, and the leave stays pending.
    if (m_hooks.pageIsTop && m_hooks.pageIsTop()) {
        m_left = true;
        m_leavePending = false;
        // The page's removal shuts the panel down; the stop goes out first in any case.
        sendStopAndClose();
        if (m_hooks.leavePage)
            m_hooks.leavePage();
        return;
    }
    // A dialog or another page is above: quitting goes on (stops only) until the page is on top.
    m_leavePending = true;
}

void RemoteControlPanelState::leaveIfPending()
{
    if (m_leavePending && !m_left && m_hooks.pageIsTop && m_hooks.pageIsTop())
        leave({}, QStringLiteral("pending leave"));
}

void RemoteControlPanelState::sendStopAndClose()
{
    if (m_linkClosed || !m_transport)
        return;
    beginEnding(QStringLiteral("link closing"));
    if (!m_lastSentWasStop)
        computeCommand(0, 0);
    // Must come before close(), after which the transport reports itself as not connected.
    Q_EMIT linkClosing(m_transport->isConnected());
    m_linkClosed = true;
    m_transport->close();
    // A leave still waiting for the page keeps the ticks; otherwise they stop with the link.
    if (!m_leavePending)
        cancelTimer();
}

void RemoteControlPanelState::rebuild()
{
    m_delayMs = m_lastRemoteTs ? std::llround(std::fabs(double(m_epochMs()) - *m_lastRemoteTs * 1000.0)) : -1;
    Q_EMIT changed();
}

} // namespace app
