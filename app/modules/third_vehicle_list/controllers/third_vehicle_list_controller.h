#pragma once

#include "data/models/vehicle_models.h"
#include "modules/common/tenant_vehicles.h"
#include "pagekit/controller.h"
#include "utils/http_util.h"
#include "widgets/list_loads.h"
#include "widgets/state_container.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the vehicle manager's first tab: every vehicle of the manager's shop, loaded
/// when the home starts, on each pull and whenever the vehicle page opened from a row is gone.
class ThirdVehicleListController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// Always success: the list keeps what it had when a load fails and never shows an error.
    Q_PROPERTY(app::load_state::LoadState loadState READ loadState CONSTANT)
    /// One map per vehicle, in the server's order, with what its card shows (see rowOf).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY vehiclesChanged)
    Q_PROPERTY(int count READ count NOTIFY vehiclesChanged)
    /// The user's shop, "我的门店" when the user has none.
    Q_PROPERTY(QString shopName READ shopName CONSTANT)
    /// Every load of the list, followed by its pull-to-refresh list.
    Q_PROPERTY(app::ListLoads *loads READ loads CONSTANT)
public:
    static inline const QString kPath = TenantVehicles::kPath;

    explicit ThirdVehicleListController(QObject *parent = nullptr);

    [[nodiscard]] LoadState loadState() const { return LoadState::success; }
    [[nodiscard]] QList<VehicleModel> vehicles() const { return m_vehicles; }
    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] int count() const { return int(m_vehicles.size()); }
    [[nodiscard]] QString shopName() const { return m_shopName; }
    [[nodiscard]] ListLoads *loads() const { return m_loads; }

    /// GET the shop's vehicles; a reply with status 0 and a "vehicles" list replaces them, any
    /// other outcome keeps them (the load failed).
    void getData(bool useLoading = false);
    /// Pull-to-refresh: a load without the overlay; the pull ends with it.
    Q_INVOKABLE void refresh() { getData(false); }
    /// Opens the vehicle page of row `index` (see jumpDetail).
    Q_INVOKABLE void openRow(int index);
    /// Opens the overview map of the shop's vehicles, not awaited.
    Q_INVOKABLE void openOverviewMap();
    /// Opens the vehicle page with {"vehicle"} and a fresh page controller, and reloads the list
    /// (without the overlay) once that page is gone, popped or replaced.
    void jumpDetail(const VehicleModel &vehicle);

    /// The update check by package name: an offered version other than the running one opens
    /// the app-update dialog over whatever page is on top. Counted per run.
    void checkUpdate();
    [[nodiscard]] int updateChecks() const { return m_updateChecks; }

    /// A card in alert: an alert message, and the vehicle not switched off.
    [[nodiscard]] static bool isAlert(const VehicleModel &vehicle);
    /// The heading line of a target: "正在前往 【n】", "预计HH:mm到达 【n】" or "车辆已到达 【n】".
    [[nodiscard]] static QString targetText(const TravelStation &target);
    /// What a card shows: shortName, alert, alertMsg, openStatus (null when unknown),
    /// batteryImage, charging, batteryText, showStateLine, workingState, targetText,
    /// standingText, noInfo.
    [[nodiscard]] static QVariantMap rowOf(const VehicleModel &vehicle);

Q_SIGNALS:
    void vehiclesChanged();

protected:
    /// Loads with the overlay, then starts the update check without waiting for the list.
    void onReady() override;

private:
    QList<VehicleModel> m_vehicles;
    QString m_shopName;
    int m_updateChecks = 0;
    ListLoads *m_loads = new ListLoads(this);
};

} // namespace app
