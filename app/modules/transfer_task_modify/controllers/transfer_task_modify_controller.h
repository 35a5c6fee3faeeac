#pragma once

#include "data/models/board_models.h"
#include "data/models/people_models.h"
#include "pagekit/controller.h"

#include <QList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// Controller of the transfer-task edit page "修改转移任务": two tabs, "骑手" (who moves the
/// orders) and "车辆" (the target vehicle), each with its own pick; "确认" changes the task by
/// the shown tab's pick.
class TransferTaskModifyController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    /// [{id, name, workingState, picked}] of the operators and of the vehicles.
    Q_PROPERTY(QVariantList butlerRows READ butlerRows NOTIFY butlersChanged)
    Q_PROPERTY(QVariantList vehicleRows READ vehicleRows NOTIFY vehiclesChanged)
public:
    static inline const QString kVehiclesPath = QStringLiteral("/shop/transfer_task/assign_available_vehicles");
    static inline const QString kOperatorsPath = QStringLiteral("/shop/transfer_task/assign_available_operators");
    static inline const QString kManualPath = QStringLiteral("/shop/transfer_task/manual");
    static constexpr int kOperatorsTab = 0;
    static constexpr int kVehiclesTab = 1;

    using Controller::Controller;

    [[nodiscard]] int tabIndex() const { return m_tabIndex; }
    [[nodiscard]] QList<TransferObject> butlerList() const { return m_butlerList; }
    [[nodiscard]] QList<TransferObject> vehicleList() const { return m_vehicleList; }
    [[nodiscard]] QVariantList butlerRows() const { return rowsOf(m_butlerList, m_pickedOperator); }
    [[nodiscard]] QVariantList vehicleRows() const { return rowsOf(m_vehicleList, m_pickedVehicle); }
    [[nodiscard]] TransferObject pickedOperator() const { return m_pickedOperator; }
    [[nodiscard]] TransferObject pickedVehicle() const { return m_pickedVehicle; }
    [[nodiscard]] TransferTask transferTask() const { return m_transferTask; }

    void fetchAvailableOperators();
    void fetchAvailableVehicles();
    /// The tab area shows page `index`: loads that page's list (again).
    Q_INVOKABLE void onPageChanged(int index);
    Q_INVOKABLE void pickOperator(int index);
    Q_INVOKABLE void pickVehicle(int index);
    /// Asks, then changes the task by the shown tab's pick; nothing while that tab has no pick.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void tabIndexChanged();
    void butlersChanged();
    void vehiclesChanged();

protected:
    void onInit() override;

private:
    static QVariantList rowsOf(const QList<TransferObject> &list, const TransferObject &picked);
    void fetch(const QString &path, const QString &key, QList<TransferObject> TransferTaskModifyController::*list,
               void (TransferTaskModifyController::*changed)());
    void send(const QVariantMap &body);

    int m_tabIndex = kOperatorsTab;
    QList<TransferObject> m_butlerList;
    QList<TransferObject> m_vehicleList;
    TransferObject m_pickedOperator;
    TransferObject m_pickedVehicle;
    TransferTask m_transferTask;
};

} // namespace app
