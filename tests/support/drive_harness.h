#pragma once

// The drive-safety harness: the real control page against the mosquitto broker and the station
// simulator's vehicle, faults injected while a drive runs, and the three safety invariants
// checked on the vehicle's own trace:
//   1. stop before disconnect: every clean disconnect of the phone follows a stop of the same
//      drive, and no will message appears;
//   2. no throttle once the drive began to end, whatever the inputs do meanwhile;
//   3. an exit due at a tick that a stall covered happens at the first tick after the stall.
#include "drive/remote_control_panel_state.h"
#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "modules/common/ble_control_page_controller.h"
#include "support/mosquitto_broker.h"
#include "support/page_scene.h"
#include "support/station_sim_process.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

namespace pagekit {
class Route;
}

namespace app {
class ThirdVehicleInfoController;
}

namespace testing_support {
class RecordingMapView;
}

namespace toolkit {
enum class AppLifecycleState;
class PluginRegistrar;
}

namespace drivetest {

using namespace std::chrono_literals;

/// Upper bound of any wait (not a performance figure).
inline constexpr int kWaitMs = 10000;

class DriveHarness : public QObject
{
    Q_OBJECT
public:
    DriveHarness();
    ~DriveHarness() override;

    /// Broker, simulator with its vehicles on the broker, the app's services with the fixture
    /// vehicle manager logged in, the route table, and a landscape window showing the navigator
    /// with the vehicle page of `vehicleId` at the bottom. Empty on success, else what failed.
    QString start(qint64 vehicleId = 301);

    /// Logs the station's vehicle manager (13800000002) in at the simulator, so that the app's
    /// requests carry a live session (links, notifications, the vehicle page). Empty on success.
    QString logIn();
    /// Puts the app's own vehicle page for `vehicleId` in place of the page on top (its map on a
    /// stand-in, the phone's position known); returns its controller.
    app::ThirdVehicleInfoController *openVehiclePage(qint64 vehicleId);

    /// Pushes the cellular control page for the vehicle as the vehicle page does; returns its
    /// panel once created (null when none came).
    app::RemoteControlPanelState *openCellular();
    /// Follows the cellular page on top, opened by the app (the vehicle page's control sheet): its
    /// panel once created. The harness then records that drive.
    app::RemoteControlPanelState *attachCellularPage();
    [[nodiscard]] app::RemoteControlPanelState *panel() const { return m_panel; }
    [[nodiscard]] app::VehicleControlController *controller() const { return m_controller; }

    /// Pushes a Bluetooth control page (landscape or portrait) for the vehicle as the vehicle
    /// page does (the vehicle's advertised name included); returns its panel once created.
    app::BleRemoteControlPanelState *openBluetooth(bool landscape);
    /// Follows the Bluetooth page on top, opened by the app (a link): its panel once created.
    /// The harness then records that drive, and forgets the Bluetooth drive it recorded before.
    app::BleRemoteControlPanelState *attachBluetoothPage();
    [[nodiscard]] app::BleRemoteControlPanelState *blePanel() const { return m_blePanel; }
    [[nodiscard]] app::BleControlPageController *bleController() const { return m_bleController; }
    /// BLE knobs of the vehicle (ble-vehicle).
    QJsonValue bleKnobs(const QVariantMap &knobs);
    /// The Bluetooth frames of this drive's link that reached the vehicle, in order, each with
    /// "fullSeq" (the tick counter, unwrapped from the frame's sequence byte).
    QList<QJsonObject> bleFrames();
    /// Clean disconnects of this drive's link in the vehicle's trace.
    int bleCleanDisconnects();
    [[nodiscard]] int bleStopsBeforeDrop() const { return m_bleStopsBeforeDrop; }
    [[nodiscard]] int bleDrops() const { return m_bleDrops; }

    bool waitGranted();
    bool waitTick(qint64 tick);
    bool waitEnding();
    /// The link closed and the control page is gone.
    bool waitDriveOver();

    // --- faults --------------------------------------------------------------------------------
    void killBroker();
    QString restartBroker();
    /// Keeps the UI thread busy for `length`, starting half a period before tick `tick`.
    void stallOver(qint64 tick, std::chrono::milliseconds length = 200ms);
    /// The same, over the `callbacks`-th tick callback from now: ticks a busy machine skipped
    /// raise the tick number but are no callback, and the quitting ticks count callbacks.
    void stallOverCallback(int callbacks, std::chrono::milliseconds length = 200ms);
    void setLifecycle(toolkit::AppLifecycleState state);
    /// A dialog of someone else above the page; closed with closeForeignDialog().
    void openForeignDialog();
    void closeForeignDialog();
    void closePage();
    /// rc-vehicle with the knobs.
    QJsonValue vehicleKnobs(const QVariantMap &knobs);

    // --- readings ------------------------------------------------------------------------------
    /// The vehicle's trace since start() (will messages included).
    QJsonArray trace();
    /// The commands of this drive that reached the vehicle, in order.
    QList<QJsonObject> driveCommands();
    [[nodiscard]] static bool isStop(const QJsonObject &fields);

    [[nodiscard]] std::optional<QString> endingReason() const { return m_endingReason; }
    [[nodiscard]] qint64 endingTick() const { return m_endingTick; }
    [[nodiscard]] qint64 closingTick() const { return m_closingTick; }
    [[nodiscard]] qint64 firstTickAfterStall() const { return m_firstTickAfterStall; }
    [[nodiscard]] int cleanDisconnects() const { return m_cleanDisconnects; }

    // --- the command beat ------------------------------------------------------------------------
    /// Now on the clock of the vehicle's trace (epoch milliseconds).
    [[nodiscard]] static qint64 nowMs();
    /// When each command (cellular) or frame (Bluetooth) of this drive reached the vehicle (epoch
    /// milliseconds), in order.
    QList<qint64> commandArrivals();
    /// The longest interval between two successive commands of this drive that overlaps
    /// [fromMs, toMs] (0 with fewer than two commands).
    qint64 longestCommandGap(qint64 fromMs, qint64 toMs);

    /// The three invariants on the trace (after a short settle); empty when they hold.
    QStringList checkInvariants();
    /// The same for a Bluetooth drive.
    QStringList checkBleInvariants();

    [[nodiscard]] StationSimProcess &sim() { return m_sim; }
    [[nodiscard]] MosquittoBroker &broker() { return m_broker; }
    [[nodiscard]] qint64 vehicleId() const { return m_vehicleId; }

private:
    void attach(app::RemoteControlPanelState *panel);
    void attachBle(app::BleRemoteControlPanelState *panel);
    /// A new drive is followed: what was recorded of the one before is forgotten.
    void forgetDrive();
    /// Places the stall of stallOver() after tick t - 1 and records the first tick after it.
    void onTick(qint64 t);
    [[nodiscard]] QString bleClientId();

    std::unique_ptr<testing_support::RecordingMapView> m_mapView;
    QString m_bleClient;
    qint64 m_bleVehicleId = 0;
    int m_bleSince = 0;
    MosquittoBroker m_broker;
    StationSimProcess m_sim;
    QTemporaryDir m_storage;
    apptest::PageScene m_scene;
    qint64 m_vehicleId = 301;
    int m_traceStart = 0;
    QPointer<app::RemoteControlPanelState> m_panel;
    QPointer<app::VehicleControlController> m_controller;
    QPointer<app::BleRemoteControlPanelState> m_blePanel;
    QPointer<app::BleControlPageController> m_bleController;
    std::unique_ptr<toolkit::PluginRegistrar> m_bleRegistrar;
    std::unique_ptr<toolkit::PluginRegistrar> m_lockRegistrar;
    int m_bleStopsBeforeDrop = 0;
    int m_bleDrops = 0;
    bool m_bleHeldAtDrop = false;
    QPointer<pagekit::Route> m_foreignDialog;
    qint64 m_clientId = 0;

    std::optional<QString> m_endingReason;
    quint32 m_endingSequence = 0;
    qint64 m_endingTick = -1;
    qint64 m_closingTick = -1;
    int m_cleanDisconnects = 0;
    qint64 m_stallTick = -1;
    int m_stallCallbacksLeft = 0;
    std::chrono::milliseconds m_stallLength{0};
    bool m_stallDone = false;
    qint64 m_firstTickAfterStall = -1;
    bool m_linkClosed = false;
};

} // namespace drivetest
