#pragma once

#include "data/models/vehicle_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the transfer record page "转移车辆": the station master picks the vehicle that
/// took over the orders of vehicle "currentVehicleId" and confirms that the move was done.
class RecordTransferController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    /// [{id, name, workingState, workingStateTime, picked}] in the reply's order.
    Q_PROPERTY(QVariantList vehicleRows READ vehicleRows NOTIFY vehiclesChanged)
    Q_PROPERTY(bool hasPick READ hasPick NOTIFY pickChanged)
public:
    static inline const QString kVehiclesPath = QStringLiteral("/shop/transfer_task/assign_available_vehicles");
    static inline const QString kTransferPath = QStringLiteral("/task/transfer_vehicle");

    using Controller::Controller;

    [[nodiscard]] qint64 currentVehicleId() const { return m_currentVehicleId; }
    [[nodiscard]] QList<VehicleModel> vehicles() const { return m_vehicles; }
    [[nodiscard]] QVariantList vehicleRows() const;
    [[nodiscard]] VehicleModel picked() const { return m_picked; }
    [[nodiscard]] bool hasPick() const { return m_picked.id.has_value(); }

    /// Loads the vehicles that can take the orders (the opened vehicle left out).
    void fetchData();
    /// Picks the vehicle of row `index`.
    Q_INVOKABLE void pick(int index);
    /// With a vehicle picked: asks "确认已经完成此次转移?" and on "确认" records the transfer;
    /// the page closes with true when the server took it. Without a pick: nothing.
    Q_INVOKABLE void confirmTransfer();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void vehiclesChanged();
    void pickChanged();

protected:
    void onInit() override;

private:
    void sendTransfer();

    qint64 m_currentVehicleId = -1;
    QList<VehicleModel> m_vehicles;
    VehicleModel m_picked;
};

} // namespace app
