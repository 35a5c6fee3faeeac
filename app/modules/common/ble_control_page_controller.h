#pragma once

#include "data/models/vehicle_models.h"
#include "pagekit/controller.h"
#include "drive/ble_remote_control_panel.h"

#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace app {

/// What the two Bluetooth control pages share: the vehicle and return URL of the opening, the
/// Bluetooth panel of the drive, the 30 s take-over limit, the page's exit and its lifecycle.
/// Every leaving path stops the drive first (one stop frame while control is held), drops the
/// link, and navigates only while the page is the current one; only the first caller navigates.
class BleControlPageController : public pagekit::FullLifeCycleController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the Bluetooth control pages' controllers")
    Q_PROPERTY(bool controlObtained READ controlObtained NOTIFY controlObtainedChanged)
    Q_PROPERTY(app::BleRemoteControlPanelState *panel READ panel NOTIFY panelChanged)
    Q_PROPERTY(QString vehicleName READ vehicleName CONSTANT)
    /// BlueToothUtil::currState as an index of ConnectState (search, connecting, connected, disconnect).
    Q_PROPERTY(int connectState READ connectState NOTIFY connectStateChanged)
    Q_PROPERTY(QString connectText READ connectText NOTIFY connectStateChanged)
public:
    static constexpr std::chrono::seconds kTakeOverLimit{30};

    [[nodiscard]] bool controlObtained() const { return m_controlObtained; }
    [[nodiscard]] BleRemoteControlPanelState *panel() const { return m_panel; }
    [[nodiscard]] QString vehicleName() const { return m_vehicle.name.value_or(QString()); }
    [[nodiscard]] const VehicleModel &vehicle() const { return m_vehicle; }
    [[nodiscard]] QString returnScheme() const { return m_returnScheme; }
    [[nodiscard]] bool isAlive() const { return m_isAlive; }
    [[nodiscard]] int connectState() const;
    [[nodiscard]] QString connectText() const;
    /// The text of the connection view for a link state ("" when the link is down).
    [[nodiscard]] static QString connectTextFor(int state);

    /// Creates the panel and starts the drive (once; the landscape page waits for landscape).
    Q_INVOKABLE void showPanel();
    /// Leaves the page: portrait-up, the drive stopped and the link dropped, then (when the page
    /// is current) pop with a return URL or replace by the vehicle page.
    Q_INVOKABLE void exitControl();
    /// The panel's switches and the safety rule (both panels).
    Q_INVOKABLE void setKeyControl(bool on);
    Q_INVOKABLE void requestSafety(bool on);

    /// Replaces what the panel is given (tests).
    using PanelEnvironmentFactory = std::function<BleRemoteControlPanelState::Environment(BleControlPageController *)>;
    static void setPanelEnvironmentFactoryForTesting(PanelEnvironmentFactory factory);
    /// The take-over limit's length (tests).
    static void setTakeOverLimitForTesting(std::chrono::milliseconds limit);

Q_SIGNALS:
    void controlObtainedChanged();
    void panelChanged();
    void connectStateChanged();
    void panelCreated(app::BleRemoteControlPanelState *panel);

protected:
    explicit BleControlPageController(BleRemoteControlPanelState::Variant variant, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;
    void onPaused() override;
    void onInactive() override;
    void onResumed() override;

    [[nodiscard]] bool isCurrentPage() const;
    void stopDrive(const QString &reason);

    const BleRemoteControlPanelState::Variant m_variant;

private:
    void closeOwnDialogs();
    /// What going to the background does: the panel quits, its stop goes out, the link drops and
    /// the page leaves through exitControl (when it is the current page).
    void endDriveAndLeave();

    VehicleModel m_vehicle;
    QString m_returnScheme;
    bool m_controlObtained = false;
    bool m_isAlive = false;
    bool m_navigated = false;
    QPointer<BleRemoteControlPanelState> m_panel;
    QPointer<QObject> m_route;
    QPointer<QObject> m_safetyDialog;
    QTimer m_takeOverLimit;
};

} // namespace app
