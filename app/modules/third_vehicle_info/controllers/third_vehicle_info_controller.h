#pragma once

#include "data/models/trip_plan_models.h"
#include "data/models/vehicle_models.h"
#include "map_view/client/map_types.h"
#include "map_view/client/map_view_controller.h"
#include "modules/third_vehicle_info/controllers/third_vehicle_info_display.h"
#include "pagekit/controller.h"
#include "utils/http_util.h"
#include "widgets/vehicle_sheets.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <optional>

namespace app {

/// Controller of the vehicle manager's vehicle page: the vehicle, its trip and state from the
/// server, kept fresh by a 5 s poll (skipped while paused) and, while the vehicle is switching
/// on or off, one extra load 2 s after a load; the derived start-up step; and what the map
/// shows: the vehicle rotated by its heading, the trip's target, the departure bubbles and
/// the route. The app in the background pauses the poll (the same flag the camera page sets).
/// Its commands and their chooser sheets are in third_vehicle_info_commands.cpp; what the view
/// shows is worked out by ThirdVehicleInfoDisplay.
class ThirdVehicleInfoController : public pagekit::FullLifeCycleController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QString alertMsg READ alertMsg NOTIFY dataChanged)
    Q_PROPERTY(bool cameraAble READ cameraAble NOTIFY dataChanged)
    Q_PROPERTY(int startUpStatus READ startUpStatusCode NOTIFY dataChanged)
    Q_PROPERTY(int lastArrivedIndex READ lastArrivedIndex NOTIFY dataChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(QList<plugins::map_view::MapMarker> markers READ markers NOTIFY markersChanged)
    Q_PROPERTY(QMap<QString, plugins::map_view::MapPolyline> polylines READ polylines NOTIFY polylinesChanged)
    /// "name - shopName".
    Q_PROPERTY(QString title READ title NOTIFY vehicleChanged)
    /// The strip over the map (ThirdVehicleInfoDisplay::headerStrip).
    Q_PROPERTY(app::VehicleHeaderStrip header READ header NOTIFY dataChanged)
    /// The four action buttons in order.
    Q_PROPERTY(QList<app::VehicleActionButton> buttons READ buttons NOTIFY dataChanged)
    Q_PROPERTY(app::VehicleStateCard stateCard READ stateCard NOTIFY dataChanged)
    Q_PROPERTY(app::VehicleTrip trip READ trip NOTIFY tripChanged)
    /// What the sheet's size depends on besides the trip, set by the view: the bottom safe-area
    /// inset, the design-unit scale and the page height.
    Q_PROPERTY(double sheetBottomInset READ sheetBottomInset WRITE setSheetBottomInset NOTIFY sheetExtentChanged)
    Q_PROPERTY(double sheetUnit READ sheetUnit WRITE setSheetUnit NOTIFY sheetExtentChanged)
    Q_PROPERTY(double sheetPageHeight READ sheetPageHeight WRITE setSheetPageHeight NOTIFY sheetExtentChanged)
    /// The sheet's shares of the page for the current plan's stops, the expanded flag and the
    /// three values above.
    Q_PROPERTY(app::VehicleSheetExtents sheetExtent READ sheetExtent NOTIFY sheetExtentChanged)
public:
    static inline const QString kInfoPath = QStringLiteral("/veh_manager/get_vehicle_info");
    static constexpr double kCameraZoom = 15;

    struct Timing
    {
        std::chrono::milliseconds poll{5000};
        std::chrono::milliseconds repoll{2000};
    };
    /// Replaces the poll and re-poll intervals of controllers made from now on (tests).
    static void setTimingForTesting(const Timing &timing);

    explicit ThirdVehicleInfoController(QObject *parent = nullptr);
    ~ThirdVehicleInfoController() override;

    // --- state ------------------------------------------------------------------------------
    [[nodiscard]] const VehicleModel &vehicle() const { return m_vehicle.vehicle(); }
    [[nodiscard]] VehicleObservable *vehicleObservable() { return &m_vehicle; }
    [[nodiscard]] QString alertMsg() const { return m_alertMsg; }
    [[nodiscard]] bool cameraAble() const { return m_cameraAble; }
    [[nodiscard]] qint64 autoRtnFirstTime() const { return m_autoRtnFirstTime; }
    [[nodiscard]] const TravelStation &shopStation() const { return m_shopStation; }
    [[nodiscard]] const TravelStation &standingStation() const { return m_standingStation; }
    [[nodiscard]] const QList<DepartPoint> &departPoints() const { return m_departPoints; }
    [[nodiscard]] const QList<TravelStation> &allStations() const { return m_allStations; }
    [[nodiscard]] const CurrentPlan &currentPlan() const { return m_currentPlan; }
    [[nodiscard]] const TravelStation &quickStation() const { return m_quickStation; }
    [[nodiscard]] StartUpStatus startUpStatus() const { return m_startUpStatus; }
    [[nodiscard]] int startUpStatusCode() const { return int(m_startUpStatus); }
    [[nodiscard]] int lastArrivedIndex() const { return m_lastArrivedIndex; }
    [[nodiscard]] bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    [[nodiscard]] QList<plugins::map_view::MapMarker> markers() const { return m_markers; }
    [[nodiscard]] QMap<QString, plugins::map_view::MapPolyline> polylines() const { return m_polylines; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] std::optional<plugins::map_view::MapLocation> ownPosition() const { return m_ownPosition; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isPolling() const { return m_poll != nullptr; }
    [[nodiscard]] bool isRepollPending() const { return m_repoll.isActive(); }
    [[nodiscard]] bool chooserOpen() const { return m_chooserOpen; }
    [[nodiscard]] plugins::map_view::MapViewController *mapController() const { return m_map; }

    // --- loading and the map ----------------------------------------------------------------
    /// The map view exists: keep its controller, load with the overlay and start the 5 s poll.
    Q_INVOKABLE void onMapCreated(plugins::map_view::MapViewController *map);
    /// A report of the phone's own position from the map.
    Q_INVOKABLE void onLocationChanged(const QVariant &location);
    /// One load of the vehicle's page data (with the loading overlay when asked).
    void getData(bool useLoading = true);
    /// Applies one successful reply of the vehicle-info request (what getData does with it).
    void applyReply(const QJsonObject &reply, bool useLoading);
    /// Leaves the page (the back arrow).
    void back();

    // --- commands (third_vehicle_info_commands.cpp) ----------------------------------------
    static inline const QString kOpenPath = QStringLiteral("/veh_manager/vehicle_open");
    static inline const QString kClosePath = QStringLiteral("/veh_manager/vehicle_close");
    static inline const QString kCabinetPath = QStringLiteral("/veh_manager/open_cabinet");
    static inline const QString kCheckPath = QStringLiteral("/veh_manager/check_operate_able");
    static inline const QString kCancelPlanPath = QStringLiteral("/veh_manager/cancel_travel_plan");

    /// Runs what the view's control `key` stands for: the action buttons ("power", "tyre",
    /// "cabinet", "control", ThirdVehicleInfoDisplay::buttons), the title bar ("back", "camera")
    /// and the sheet ("refresh": a load with the overlay; "route": the trip-plan editor;
    /// "cancelTrip": startPlan; "toggle": the stop list). An unknown key does nothing.
    Q_INVOKABLE void runAction(const QString &key);

    /// Switches the vehicle on (off) after confirmation; off-line power: a toast only.
    void changeVehiclePowerStatus();
    /// The cargo-box chooser: "查看密码" or "远程解锁".
    void cabinetOpen();
    /// The remote-control chooser: "5G遥控" or "蓝牙".
    void goControl();
    /// The chooser's tile `index` (0 cellular, 1 Bluetooth) was chosen.
    void controlChosen(int index, bool longPress);
    /// The cargo-box chooser's tile `index` (0 password, 1 unlock) was chosen.
    void cabinetChosen(int index);
    /// Asks the server whether remote control may start (type "bluetooth", or by the phone's
    /// position without a type); `then` runs on status 0 while the page is open.
    void checkOperationAble(std::function<void()> then, const QString &type = {});
    /// The camera page, while the vehicle is on or ready; the poll pauses meanwhile.
    void goCamera();
    /// The tyre page.
    void goTyre();
    /// A started trip: asks, then cancels it; otherwise the trip-plan editor.
    void startPlan();
    /// The trip-plan editor with the page's plan and stations; a load with the overlay after it.
    void goMultiStationTaskEdit();
    void toggleExpanded() { setExpanded(!m_expanded); }

    // --- what the view shows (ThirdVehicleInfoDisplay) -------------------------------------
    [[nodiscard]] VehicleHeaderStrip header() const;
    [[nodiscard]] QList<VehicleActionButton> buttons() const;
    [[nodiscard]] VehicleStateCard stateCard() const;
    [[nodiscard]] VehicleTrip trip() const;
    [[nodiscard]] VehicleSheetExtents sheetExtent() const { return m_sheetExtent; }
    [[nodiscard]] double sheetBottomInset() const { return m_sheetBottomInset; }
    void setSheetBottomInset(double inset);
    [[nodiscard]] double sheetUnit() const { return m_sheetUnit; }
    void setSheetUnit(double unit);
    [[nodiscard]] double sheetPageHeight() const { return m_sheetPageHeight; }
    void setSheetPageHeight(double height);

Q_SIGNALS:
    void vehicleChanged();
    void dataChanged();
    void tripChanged();
    void expandedChanged();
    void sheetExtentChanged();
    void markersChanged();
    void polylinesChanged();
    /// A load applied a reply (tests and the view).
    void loaded();

protected:
    void onInit() override;
    void onClose() override;
    /// Paused sets the pause flag, resumed clears it.
    void onPaused() override;
    void onResumed() override;

private:
    void pollTick();
    /// Recomputes the sheet's extent and tells the view when it changed.
    void updateSheetExtent();
    void scheduleRepoll();
    void moveCameraToVehicle();
    void addMarker();
    void addPolylines();
    /// Marks the chooser open until the sheet just pushed is gone, however it closes.
    void trackChooser();
    /// Runs a power or cargo-box request: overlay, POST with the client's overlay, then on
    /// status 0 `after` 2 ms later followed by removing the overlay.
    void postCommand(const QString &path, std::function<void()> after);

    VehicleObservable m_vehicle;
    QString m_alertMsg;
    bool m_cameraAble = false;
    qint64 m_autoRtnFirstTime = -1;
    TravelStation m_shopStation;
    TravelStation m_standingStation;
    QList<DepartPoint> m_departPoints;
    QList<TravelStation> m_allStations;
    CurrentPlan m_currentPlan;
    TravelStation m_quickStation;
    StartUpStatus m_startUpStatus = StartUpStatus::starting;
    int m_lastArrivedIndex = -1;
    bool m_expanded = false;
    double m_sheetBottomInset = 0;
    double m_sheetUnit = 1;
    double m_sheetPageHeight = 1;
    VehicleSheetExtents m_sheetExtent;
    QList<plugins::map_view::MapMarker> m_markers;
    QMap<QString, plugins::map_view::MapPolyline> m_polylines;
    std::optional<plugins::map_view::MapLocation> m_ownPosition;
    QPointer<plugins::map_view::MapViewController> m_map;
    QTimer *m_poll = nullptr;
    QTimer m_repoll;
    bool m_paused = false;
    bool m_loaded = false; ///< the vehicle's data (stations, plan, shop) arrived at least once
    bool m_chooserOpen = false;
    /// The waiting or progress sheet this page opened after a power request, while it is open.
    QPointer<pagekit::Route> m_powerSheet;
    Timing m_timing;
};

} // namespace app
