#pragma once

#include "data/models/people_models.h"
#include "data/models/trip_plan_models.h"
#include "data/models/vehicle_models.h"
#include "map_view/client/map_types.h"
#include "pagekit/controller.h"
#include "utils/staff_map_kit.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

namespace plugins::map_view {
class MapViewController;
}

namespace app {

class TimeCenterService;

/// The station vehicle detail: the vehicle from the list, its detail with cargo boxes and
/// dispatch window, its butlers, its trip plan drawn on the map (textured route segments, the
/// dotted rest of the trip, numbered stations and orders, the vehicle and its butlers), the
/// expected depart and return times, and the actions on the vehicle (on-line switch, end of the
/// dispatch window, a box's capacity and opening).
///
/// Every marker build replaces the markers of earlier builds, and its images are dropped once a
/// newer build began; every reply, timer and dialog callback ends with the page.
class VehicleDetailController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// What the header and title bar show: name, shortName, workingState, workingStateTime,
    /// working (bool), batteryText ("85.0%"), batteryIcon, dispatchStateName.
    Q_PROPERTY(QVariantMap header READ header NOTIFY detailChanged)
    /// One map per cabinet, in list order: cabinetId, cabinetIndex, title ("货箱" + index + 1),
    /// isLocked, maxOrderCount, loadedOrderCount.
    Q_PROPERTY(QVariantList cabinets READ cabinetRows NOTIFY cabinetsChanged)
    Q_PROPERTY(QVariant markers READ markersValue NOTIFY markersChanged)
    Q_PROPERTY(QVariant polylines READ polylinesValue NOTIFY polylinesChanged)
    Q_PROPERTY(bool mask READ mask NOTIFY maskChanged)
    /// Epoch seconds, 0 until loaded.
    Q_PROPERTY(qint64 departTime READ departTime NOTIFY timesChanged)
    Q_PROPERTY(qint64 returnTime READ returnTime NOTIFY timesChanged)
    /// The detail's "waitingEndTime" (0 when absent).
    Q_PROPERTY(qint64 waitingEndTime READ waitingEndTime NOTIFY detailChanged)
    /// The bars over the map, following the clock.
    Q_PROPERTY(bool departBarShown READ departBarShown NOTIFY barsChanged)
    Q_PROPERTY(bool returnBarShown READ returnBarShown NOTIFY barsChanged)
    Q_PROPERTY(bool dispatchBarShown READ dispatchBarShown NOTIFY barsChanged)
public:
    static inline const QString kTimesPath = QStringLiteral("/vehicle/vehicle_excepted_times");
    static inline const QString kButlersPath = QStringLiteral("/shop/vehicle/butlers");
    static inline const QString kDetailPath = QStringLiteral("/vehicle/detail");
    static inline const QString kPlanPath = QStringLiteral("/shop/vehicle/travel_plan");
    static inline const QString kStatusSwitchPath = QStringLiteral("/vehicle/status_switch");
    static inline const QString kFinishDispatchPath = QStringLiteral("/shop/vehicle/finish_dispatch");
    static inline const QString kCabinetConfigPath = QStringLiteral("/shop/vehicle/cabinet/update_config");
    static inline const QString kOpenCabinetPath = QStringLiteral("/cabinet/open");
    static constexpr double kFallbackLat = 39.909187;
    static constexpr double kFallbackLng = 116.397451;
    static constexpr int kMostPerCabinet = 20;
    static constexpr auto kRepublishDelay = std::chrono::seconds(10);
    static constexpr auto kReloadDelay = std::chrono::milliseconds(2);
    static constexpr QRgb kHeadingNumber = 0xFFFFFFFF;
    static constexpr QRgb kPlanNumber = 0xFFFF7100;
    static constexpr QRgb kPassedNumber = 0xFF98989A;
    static constexpr QRgb kTripLineColor = 0xFFFF9800;

    explicit VehicleDetailController(QObject *parent = nullptr);
    ~VehicleDetailController() override;

    [[nodiscard]] const VehicleModel &vehicle() const { return m_vehicle; }
    [[nodiscard]] const VehicleDetailModel &detail() const { return m_detail; }
    [[nodiscard]] const QList<RiderModelPtr> &butlers() const { return m_butlers; }
    [[nodiscard]] const QList<CabinetPtr> &cabinetList() const { return m_cabinets; }
    [[nodiscard]] const std::optional<TravelPlanResult> &plan() const { return m_plan; }
    [[nodiscard]] int currentStationIndex() const { return m_currentIndex; }
    [[nodiscard]] const QList<plugins::map_view::MapMarker> &markerList() const { return m_markers; }
    [[nodiscard]] const QMap<QString, plugins::map_view::MapPolyline> &polylineMap() const { return m_polylines; }

    [[nodiscard]] QVariantMap header() const;
    [[nodiscard]] QVariantList cabinetRows() const;
    [[nodiscard]] QVariant markersValue() const { return QVariant::fromValue(m_markers); }
    [[nodiscard]] QVariant polylinesValue() const { return QVariant::fromValue(m_polylines); }
    [[nodiscard]] bool mask() const { return m_mask.masked(); }
    [[nodiscard]] qint64 departTime() const { return m_departTime; }
    [[nodiscard]] qint64 returnTime() const { return m_returnTime; }
    [[nodiscard]] qint64 waitingEndTime() const { return m_detail.waitingEndTime.value_or(0); }
    [[nodiscard]] bool departBarShown() const { return m_bars.depart; }
    [[nodiscard]] bool returnBarShown() const { return m_bars.back; }
    [[nodiscard]] bool dispatchBarShown() const { return m_bars.dispatch; }

    /// The part of a name after its last "-" (the whole name without one).
    [[nodiscard]] static QString shortName(const QString &name);
    /// The battery picture for a level: ⌊⌊level⌋ / 30⌋ 0 low, 1 middle, else full.
    [[nodiscard]] static QString batteryIcon(double level);
    /// The camera for a detail location (shifted above the sheet), or the fallback point.
    [[nodiscard]] plugins::map_view::CameraPosition cameraFor(const std::optional<Location> &location) const;

    // --- loads ------------------------------------------------------------------------------
    Q_INVOKABLE void fetchExceptedTime();
    /// The butlers, then the detail, then (with "cabinets") the plan. `done` runs once the
    /// detail step has ended, whatever it gave.
    void fetchDetail(std::function<void()> done = {});
    Q_INVOKABLE void reloadDetail() { fetchDetail(); }
    Q_INVOKABLE void fetchTravelPlan();
    /// The refresh button: the detail and the times.
    Q_INVOKABLE void refresh();
    /// A depart or return countdown reached 0: detail, times and plan.
    Q_INVOKABLE void countdownFinished();
    /// The map view reported its creation with its controller (a MapViewController).
    Q_INVOKABLE void onMapCreated(QObject *mapController);

    // --- actions ----------------------------------------------------------------------------
    /// The title bar's "上线"/"下线".
    Q_INVOKABLE void toggleVehicleWorkingState();
    /// The check box of the status dialog.
    Q_INVOKABLE void setDealOrders(bool on) { m_dealOrders = on; }
    Q_INVOKABLE void finishDispatch();
    /// The capacity stepper of the cabinet at `row` of the list.
    Q_INVOKABLE void addMaxTakeCount(int row);
    Q_INVOKABLE void reduceMaxTakeCount(int row);
    /// "开启" of a box: confirm, then open it (`cabinetIndex` as the server sent it).
    Q_INVOKABLE void openCabinet(int cabinetIndex);
    Q_INVOKABLE void back() const;

    /// The device pixel ratio the bitmaps are drawn at (the screen's unless set).
    [[nodiscard]] qreal pixelRatio() const;
    void setPixelRatio(qreal r) { m_pixelRatio = r; }
    void setImageTaskRunner(staffmap::ImageTaskRunner runner) { m_runImage = std::move(runner); }
    /// Shows the records the list passed (tests that make the controller themselves).
    void setVehicle(const VehicleModel &vehicle);

Q_SIGNALS:
    void detailChanged();
    void cabinetsChanged();
    void markersChanged();
    void polylinesChanged();
    void maskChanged();
    void timesChanged();
    void barsChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    struct Bars
    {
        bool depart = false;
        bool back = false;
        bool dispatch = false;
        bool operator==(const Bars &) const = default;
    };

    [[nodiscard]] bool isLive() const { return !isClosed(); }
    [[nodiscard]] qint64 vehicleId() const { return m_vehicle.id.value_or(0); }
    [[nodiscard]] bool working() const { return m_vehicle.workingState.value_or(1) != 0; }
    void updateBars();
    void takeDetail(const QJsonObject &data);
    void updateCamera();
    void addPolylines();
    void addMarkers();
    void addMarker(int build, plugins::map_view::MapMarker marker);
    void changeCapacity(int row, int delta);
    /// After a page-shown overlay: status 0 reloads 2 ms later and hides the overlay when the
    /// detail has loaded; anything else hides it at once.
    void reloadAfterAction(bool ok);
    void postOverlaid(const QString &path, const QVariantMap &body);

    VehicleModel m_vehicle;
    VehicleDetailModel m_detail;
    QList<RiderModelPtr> m_butlers;
    QList<CabinetPtr> m_cabinets;
    std::optional<TravelPlanResult> m_plan;
    int m_currentIndex = -1;
    qint64 m_departTime = 0;
    qint64 m_returnTime = 0;
    QList<plugins::map_view::MapMarker> m_markers;
    QMap<QString, plugins::map_view::MapPolyline> m_polylines;
    QPointer<plugins::map_view::MapViewController> m_map;
    QPointer<TimeCenterService> m_clock;
    staffmap::MapMask m_mask;
    staffmap::LoadGeneration m_builds;
    staffmap::ImageTaskRunner m_runImage;
    std::optional<qreal> m_pixelRatio;
    QTimer m_republish;
    Bars m_bars;
    bool m_dealOrders = false;
};

} // namespace app
