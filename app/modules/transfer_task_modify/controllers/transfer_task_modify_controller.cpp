/*
 * Reassigns a transfer task to another operator or another target vehicle. The task arrives in the
 * navigation arguments, while the two candidate lists come from the server through one shared
 * fetch, started by initialisation or a tab change. Each tab keeps its own pick as a copy of a
 * list entry, and the rows for QML are computed from list and pick. Confirming combines the shown
 * tab's pick with the task's other values, asks in a dialog and posts the result; success closes
 * the route.
 */
#include "modules/transfer_task_modify/controllers/transfer_task_modify_controller.h"

#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QJsonObject>

namespace app {

namespace {

// An absent id becomes an invalid QVariant, so the request body holds no made-up number such as 0
// for it.
QVariant wireValue(const OptInt &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

void TransferTaskModifyController::onInit()
{
    // The page starts on the operators tab, so only that list is loaded here; the vehicles wait
    // for a tab change.
    fetchAvailableOperators();
    // The typed task is tried first, then a map parsed as JSON; with neither, the task keeps its
    // default value.
    const QVariant task = pagekit::Navigator::instance().arguments().value(QStringLiteral("transferTask"));
    if (task.canConvert<TransferTask>())
        m_transferTask = task.value<TransferTask>();
    else if (task.canConvert<QVariantMap>())
        m_transferTask = TransferTask::fromJson(QJsonObject::fromVariantMap(task.toMap()));
}

QVariantList TransferTaskModifyController::rowsOf(const QList<TransferObject> &list, const TransferObject &picked)
{
    QVariantList rows;
    for (const TransferObject &entry : list) {
        // Rows are matched by id, so the mark survives a reload of the list. The has_value() test
        // is needed because two absent ids compare equal, which would mark rows without an id
        // while nothing is picked.
        rows.append(QVariantMap{{QStringLiteral("id"), json::toQml(entry.id)},
                                {QStringLiteral("name"), entry.name.value_or(QString())},
                                {QStringLiteral("workingState"), json::toQml(entry.workingState)},
                                {QStringLiteral("picked"), picked.id.has_value() && entry.id == picked.id}});
    }
    return rows;
}

void TransferTaskModifyController::fetch(const QString &path, const QString &key,
                                         QList<TransferObject> TransferTaskModifyController::*list,
                                         void (TransferTaskModifyController::*changed)())
{
    HttpUtil::create()->get(
        path, {}, this,
        [this, key, list, changed](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            auto entries = json::readModelList<TransferObject>(*reply, key.toLatin1().constData());
            if (!entries)
                return; // a reply without its list leaves the list
            // The list must be in place before the signal, since QML reads the rows again when it
            // fires.
            this->*list = std::move(*entries);
            (this->*changed)();
        },
        true);
}

void TransferTaskModifyController::fetchAvailableOperators()
{
    fetch(kOperatorsPath, QStringLiteral("butlers"), &TransferTaskModifyController::m_butlerList,
          &TransferTaskModifyController::butlersChanged);
}

void TransferTaskModifyController::fetchAvailableVehicles()
{
    fetch(kVehiclesPath, QStringLiteral("vehicles"), &TransferTaskModifyController::m_vehicleList,
          &TransferTaskModifyController::vehiclesChanged);
}

void TransferTaskModifyController::onPageChanged(int index)
{
    if (index == m_tabIndex)
        return; // the same page is still shown
    m_tabIndex = index;
    Q_EMIT tabIndexChanged();
    // As in confirm(), any index other than the operators tab counts as the vehicles tab.
    if (index != kOperatorsTab)
        fetchAvailableVehicles();
    else
        fetchAvailableOperators();
}

void TransferTaskModifyController::pickOperator(int index)
{
    if (index < 0 || index >= m_butlerList.size())
        return;
    m_pickedOperator = m_butlerList.at(index);
    // The picked flag is part of the rows, so a new pick is announced through the list's own
    // signal.
    Q_EMIT butlersChanged();
}

void TransferTaskModifyController::pickVehicle(int index)
{
    if (index < 0 || index >= m_vehicleList.size())
        return;
    m_pickedVehicle = m_vehicleList.at(index);
    Q_EMIT vehiclesChanged();
}

void TransferTaskModifyController::confirm()
{
    const QVariant from = wireValue(m_transferTask.fromVehicleId);
    if (m_tabIndex != kOperatorsTab) {
        if (!m_pickedVehicle.id)
            return;
        // The side not shown keeps the task's value: picking vehicle 12 for a task from vehicle 3
        // with operator 7 sends from 3, to 12, operator 7.
        const QVariantMap body{{QStringLiteral("from"), from},
                               {QStringLiteral("to"), *m_pickedVehicle.id},
                               {QStringLiteral("operator"), wireValue(m_transferTask.operationId)}};
        // The body is captured by copy, so what is posted is what the dialog asked about, even if
        // the pick changes meanwhile.
        DialogUtil::showDialog(
            {.title = QStringLiteral("修改转移车辆"),
             .content = QStringLiteral("确认要订单转移任务目标车辆更改为") + QString::number(*m_pickedVehicle.id),
             .onConfirm = pagekit::guarded(this, [this, body] { send(body); })});
        return;
    }
    if (!m_pickedOperator.id)
        return;
    const QVariantMap body{{QStringLiteral("from"), from},
                           {QStringLiteral("to"), wireValue(m_transferTask.toVehicleId)},
                           {QStringLiteral("operator"), *m_pickedOperator.id}};
    DialogUtil::showDialog(
        {.title = QStringLiteral("修改转移任务操作人"),
         .content = QStringLiteral("确认要转移任务修改给") + CommonUtil::oneLine(m_pickedOperator.name),
         .onConfirm = pagekit::guarded(this, [this, body] { send(body); })});
}

void TransferTaskModifyController::send(const QVariantMap &body)
{
    HttpUtil::create()->post(kManualPath, body, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 // A failed post returns above, leaving the page open with its
                                 // picks for another try.
                                 closeOwnRoute(true);
                             },
                             {.useLoading = true});
}

void TransferTaskModifyController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
