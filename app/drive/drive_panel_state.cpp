/*
 * Holds the inputs and switches of a drive panel and signals their changes. Steering and throttle
 * both pass through setInput(), which bounds the value before comparing it; the switches store
 * theirs and then call the virtual redraw(), so a loop decides what follows.
 */
#include "drive/drive_panel_state.h"

#include <algorithm>
#include <cmath>

namespace app {

DrivePanelState::DrivePanelState(QString vehicleName, bool keyControl, bool holdInputsWhileQuitting, QObject *parent)
    : QObject(parent)
    , m_vehicleName(std::move(vehicleName))
    , m_keyControl(keyControl)
    , m_holdInputsWhileQuitting(holdInputsWhileQuitting)
{
}

QString DrivePanelState::drivingModeText(int mode, const QString &remoteModeText)
{
    switch (mode) {
    case 0:
        return QStringLiteral("准备状态");
    case 1:
        return QStringLiteral("自动驾驶");
    case 2:
        return QStringLiteral("仅转向");
    case 3:
        return QStringLiteral("仅速度");
    case 4:
        return QStringLiteral("现场接管");
    case 5:
        return remoteModeText;
    case 6:
        return QStringLiteral("安全接管");
    case 7:
        return QStringLiteral("紧急模式");
    case 8:
        return QStringLiteral("手机遥控");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

void DrivePanelState::setInput(qreal &input, qreal value)
{
    // Infinity counts as no input too: 1.7 becomes 1, but an infinite value becomes 0. Testing
    // first matters because clamping would let NaN through, and NaN never equals the stored value.
    value = std::clamp<qreal>(std::isfinite(value) ? value : 0, -1, 1);
    if (m_holdInputsWhileQuitting && m_isQuit)
        value = 0;
    if (value == input)
        return;
    input = value;
    Q_EMIT inputsChanged();
}

void DrivePanelState::setSteer(qreal value)
{
    setInput(m_steer, value);
}

void DrivePanelState::setThrottleInput(qreal value)
{
    setInput(m_throttleInput, value);
}

void DrivePanelState::setSpeedMode(bool on)
{
    if (on == m_speedMode)
        return;
    m_speedMode = on;
    redraw();
}

void DrivePanelState::setSafety(bool on)
{
    if (on == m_safety)
        return;
    m_safety = on;
    redraw();
}

void DrivePanelState::setKeyControl(bool on)
{
    // Done before the comparison, so choosing the current way of steering again also straightens
    // the wheels and signals it.
    m_steer = 0;
    Q_EMIT inputsChanged();
    if (on == m_keyControl)
        return;
    m_keyControl = on;
    redraw();
}

} // namespace app
