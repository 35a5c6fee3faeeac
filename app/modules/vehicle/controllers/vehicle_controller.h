#pragma once

#include "data/models/vehicle_models.h"
#include "modules/common/station_list_controller.h"

#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the station's vehicle list, in two inner tabs: working and resting, each
/// regrouped by working state.
class VehicleController : public StationListController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    static inline const QString kPath = QStringLiteral("/shop/vehicles");

    explicit VehicleController(QObject *parent = nullptr);

    /// Loads the list of the current status; the loading view shows unless `isPullRefresh`.
    void fetchData(bool isPullRefresh = true) { load(isPullRefresh); }
    /// Regrouped by working state 2, 6, 3, 4, 5, 1, 0; other states (9) and none are dropped.
    [[nodiscard]] static QList<VehicleModel> sortState(const QList<VehicleModel> &vehicles);
    /// Opens the vehicle detail with {"vehicle"}, with a fresh detail controller; nothing
    /// happens when it closes.
    void jumpDetail(const VehicleModel &vehicle);

    /// The records of the list of `status`.
    [[nodiscard]] QList<VehicleModel> vehicles(int status) const;

    /// What a vehicle's row shows: shortName, workingState, workingStateTime, batteryImage,
    /// batteryText, unloadOrderCount, loadedOrderCount, maxOrderCount.
    [[nodiscard]] static QVariantMap vehicleRow(const VehicleModel &vehicle);

protected:
    [[nodiscard]] QVariant parseRecord(const QJsonObject &json) const override;
    [[nodiscard]] QVariantList arrange(const QVariantList &records) const override;
    [[nodiscard]] QVariantMap rowOf(const QVariant &record) const override;
    void openRecord(const QVariant &record) override;
};

} // namespace app
