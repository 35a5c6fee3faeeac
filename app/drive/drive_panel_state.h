#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace app {

/// What the two control loops' panels (cellular and Bluetooth) have in common: the vehicle's
/// name, the mode text from the vehicle's state, whether this drive holds control, the switches
/// (speed mode, safety, key steering), the quitting flag and the steering and throttle inputs,
/// with the signals both panels send.
///
/// Each loop keeps its own flags and rules; the base only stores them. A loop decides what a
/// switch redraws (redraw()) and whether inputs are held at zero once quitting has begun.
class DrivePanelState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the control loops' panel states")
    Q_PROPERTY(QString vehicleName READ vehicleName CONSTANT)
    Q_PROPERTY(QString stateMode READ stateMode NOTIFY changed)
    Q_PROPERTY(bool controlObtained READ controlObtained NOTIFY changed)
    Q_PROPERTY(bool speedMode READ speedMode WRITE setSpeedMode NOTIFY changed)
    Q_PROPERTY(bool safety READ safety WRITE setSafety NOTIFY changed)
    Q_PROPERTY(bool keyControl READ keyControl WRITE setKeyControl NOTIFY changed)
    Q_PROPERTY(bool isQuit READ isQuit NOTIFY changed)
    Q_PROPERTY(qreal steer READ steer WRITE setSteer NOTIFY inputsChanged)
    Q_PROPERTY(qreal throttleInput READ throttleInput WRITE setThrottleInput NOTIFY inputsChanged)
public:
    /// Steering and throttle, each clamped to −1…1 (not a number: 0).
    [[nodiscard]] qreal steer() const { return m_steer; }
    [[nodiscard]] qreal throttleInput() const { return m_throttleInput; }
    void setSteer(qreal value);
    void setThrottleInput(qreal value);
    [[nodiscard]] bool speedMode() const { return m_speedMode; }
    void setSpeedMode(bool on);
    [[nodiscard]] bool safety() const { return m_safety; }
    void setSafety(bool on);
    [[nodiscard]] bool keyControl() const { return m_keyControl; }
    /// Switching the way of steering straightens the wheels first.
    void setKeyControl(bool on);

    [[nodiscard]] QString vehicleName() const { return m_vehicleName; }
    [[nodiscard]] QString stateMode() const { return m_stateMode; }
    [[nodiscard]] bool controlObtained() const { return m_controlObtained; }
    [[nodiscard]] bool isQuit() const { return m_isQuit; }
    [[nodiscard]] int quitTicks() const { return m_quitTicks; }

    /// The text of a driving mode; mode 5 (remote control) is named by the loop.
    [[nodiscard]] static QString drivingModeText(int mode, const QString &remoteModeText);

Q_SIGNALS:
    /// The panel redraws.
    void changed();
    void inputsChanged();
    /// This drive was granted control (the cellular loop: every state message naming it).
    void controlObtainedChanged();
    /// The drive began to end (quitting, an exit, the page closing); from here on only stops.
    void driveEnding(const QString &reason);
    /// A tick ran (its number), after its command.
    void ticked(qint64 n);

protected:
    /// `holdInputsWhileQuitting`: once quitting has begun, new inputs are taken as 0.
    DrivePanelState(QString vehicleName, bool keyControl, bool holdInputsWhileQuitting, QObject *parent);

    /// What a changed switch redraws; the plain redraw by default.
    virtual void redraw() { Q_EMIT changed(); }

    const QString m_vehicleName;
    QString m_stateMode = QStringLiteral("UNKNOWN");
    bool m_controlObtained = false;
    bool m_speedMode = false;
    bool m_safety = true;
    bool m_keyControl = false;
    bool m_isQuit = false;
    int m_quitTicks = 0;
    qreal m_steer = 0;
    qreal m_throttleInput = 0;

private:
    void setInput(qreal &input, qreal value);

    const bool m_holdInputsWhileQuitting;
};

} // namespace app
