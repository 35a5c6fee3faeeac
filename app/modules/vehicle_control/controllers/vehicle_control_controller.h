#pragma once

#include "data/models/vehicle_models.h"
#include "drive/remote_control_panel_state.h"
#include "pagekit/controller.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace mqtt {
class MqttClient;
}

namespace app {

/// The cellular control page: owns the MQTT client of the drive and the panel that drives with
/// it. The panel exists only while the screen is in landscape. Losing the foreground ends the
/// drive: the panel quits, one stop goes out, the link closes and the page leaves.
class VehicleControlController : public pagekit::FullLifeCycleController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(bool controlObtained READ controlObtained NOTIFY controlObtainedChanged)
    Q_PROPERTY(app::RemoteControlPanelState *panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(QString vehicleName READ vehicleName CONSTANT)
public:
    explicit VehicleControlController(QObject *parent = nullptr);
    ~VehicleControlController() override;

    [[nodiscard]] bool controlObtained() const { return m_controlObtained; }
    [[nodiscard]] RemoteControlPanelState *panel() const { return m_panel; }
    [[nodiscard]] QString vehicleName() const { return m_vehicle.name.value_or(QString()); }
    [[nodiscard]] const VehicleModel &vehicle() const { return m_vehicle; }
    [[nodiscard]] qint64 vehicleId() const { return m_vehicleId; }
    [[nodiscard]] mqtt::MqttClient *client() const { return m_client.get(); }

    /// The screen turned: in landscape the panel is created and its drive starts (once); out of
    /// landscape the panel is removed and its drive ends.
    Q_INVOKABLE void setLandscape(bool landscape);
    /// The panel's quit function (nothing before the panel exists).
    void quitPanel();

    /// The "按键\n转向" switch: straightens the steering and stores the choice for the next panel.
    Q_INVOKABLE void setKeyControl(bool on);
    /// The "安全\n保护" switch: on at once; off only after the warning dialog's "已知晓".
    Q_INVOKABLE void requestSafety(bool on);

    /// Replaces what the panel is given (tests that run it on their own clock or link).
    using PanelEnvironmentFactory = std::function<RemoteControlPanelState::Environment(VehicleControlController *)>;
    static void setPanelEnvironmentFactoryForTesting(PanelEnvironmentFactory factory);

Q_SIGNALS:
    void controlObtainedChanged();
    void panelChanged();
    /// A panel was created (tests hook the harness onto it).
    void panelCreated(app::RemoteControlPanelState *panel);

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;
    void onPaused() override;
    void onInactive() override;
    void onResumed() override;

private:
    void removePanel(const QString &reason);
    /// Closes the page when it is the navigator's top route.
    void leavePage();
    /// Automatic reconnection off and disconnected, after the panel's stop.
    void endLink(const QString &reason);
    /// What losing the foreground does: the panel quits, its stop goes out, the link closes and
    /// the page leaves.
    void endDriveAndLeave(const QString &reason);

    std::unique_ptr<mqtt::MqttClient> m_client;
    VehicleModel m_vehicle;
    qint64 m_vehicleId = 0;
    bool m_controlObtained = false;
    QPointer<RemoteControlPanelState> m_panel;
    QPointer<QObject> m_route;
    QPointer<QObject> m_safetyDialog;
    bool m_panelDone = false;
    bool m_closed = false;
};

} // namespace app
