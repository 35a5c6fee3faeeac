#pragma once

#include "data/models/trip_history_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the trip filter: departure range, vehicle and status, handed back to the trip
/// records by "确定" or "重置"; closing otherwise returns nothing.
class TravelRecordFilterController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QString startDate READ startDate NOTIFY changed)
    Q_PROPERTY(QString endDate READ endDate NOTIFY changed)
    Q_PROPERTY(int status READ status NOTIFY changed)
    /// [{id, name}] of the vehicles offered; it changes only when they load, so the chips stay
    /// while the selection moves between them.
    Q_PROPERTY(QVariantList vehicleChips READ vehicleChips NOTIFY vehiclesChanged)
    /// The selected vehicle's id (undefined when none is chosen).
    Q_PROPERTY(QVariant selectedVehicleId READ selectedVehicleId NOTIFY changed)
public:
    static inline const QString kVehiclesPath = QStringLiteral("/veh_manager/get_history_vehicles");

    explicit TravelRecordFilterController(QObject *parent = nullptr);

    [[nodiscard]] QString startDate() const { return m_startDate; }
    [[nodiscard]] QString endDate() const { return m_endDate; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] Vehicle selectedVehicle() const { return m_selectedVehicle; }
    [[nodiscard]] QList<Vehicle> vehicles() const { return m_vehicles; }
    [[nodiscard]] QVariantList vehicleChips() const;
    [[nodiscard]] QVariant selectedVehicleId() const;
    /// The result map: {"startT", "endT", "selectedVehicle", "sStatus"}.
    [[nodiscard]] QVariantMap result() const;

    void getData();
    Q_INVOKABLE void datePick();
    void applyRange(const QDate &start, const QDate &end);
    /// A vehicle chip: selects it, or clears the selection when it is the selected one.
    Q_INVOKABLE void tapVehicle(int index);
    /// A status chip: -1 any, 0 running, 1 finished, 2 cancelled.
    Q_INVOKABLE void tapStatus(int status);
    Q_INVOKABLE void confirm();
    /// This month, the vehicle the page was opened with, any status; then closes with them.
    Q_INVOKABLE void reset();
    /// The close icon and the back arrow: no result.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    void vehiclesChanged();

protected:
    void onInit() override;

private:
    Vehicle m_selectedVehicle;
    Vehicle m_openedWith;
    int m_status = -1;
    QList<Vehicle> m_vehicles;
    QString m_startDate;
    QString m_endDate;
};

} // namespace app
