/*
 * Lets the user choose a target vehicle and sends a transfer from the current vehicle to it.
 * Opening the page reads the current id and loads the vehicles; pick, confirmTransfer and
 * sendTransfer then follow in that order, and a successful post closes the page with true. The
 * pick is kept apart from the vehicle list, so reloading the list does not change it.
 */
#include "modules/record_transfer/controllers/record_transfer_controller.h"

#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "pagekit/observable.h"
#include "utils/http_util.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QJsonObject>

namespace app {

void RecordTransferController::onInit()
{
    const QVariant id = pagekit::Navigator::instance().arguments().value(QStringLiteral("currentVehicleId"));
    bool ok = false;
    // Null and unreadable ids both leave ok false and end as -1: "12" gives 12, "abc" gives -1.
    const qint64 value = id.isNull() ? -1 : id.toLongLong(&ok);
    m_currentVehicleId = ok ? value : -1;
    fetchData();
}

QVariantList RecordTransferController::vehicleRows() const
{
    QVariantList rows;
    for (const VehicleModel &vehicle : m_vehicles) {
        // The has_value test is needed because two empty optionals compare equal; without it,
        // every vehicle lacking an id would appear picked before a choice is made.
        rows.append(QVariantMap{{QStringLiteral("id"), json::toQml(vehicle.id)},
                                {QStringLiteral("name"), vehicle.name.value_or(QString())},
                                {QStringLiteral("workingState"), json::toQml(vehicle.workingState)},
                                {QStringLiteral("workingStateTime"), json::toQml(vehicle.workingStateTime)},
                                {QStringLiteral("picked"), m_picked.id.has_value() && vehicle.id == m_picked.id}});
    }
    return rows;
}

void RecordTransferController::fetchData()
{
    HttpUtil::create()->get(
        kVehiclesPath, {}, this,
        [this](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            QList<VehicleModel> vehicles = json::toModelList<VehicleModel>(
                reply->value(QStringLiteral("vehicles")).toArray());
            // Removes the source vehicle from the possible targets. A vehicle without an id never
            // equals the current one and stays.
            vehicles.removeIf([this](const VehicleModel &vehicle) { return vehicle.id == m_currentVehicleId; });
            pagekit::replace(this, m_vehicles, std::move(vehicles), &RecordTransferController::vehiclesChanged);
        },
        true);
}

void RecordTransferController::pick(int index)
{
    if (index < 0 || index >= m_vehicles.size())
        return;
    m_picked = m_vehicles.at(index);
    Q_EMIT pickChanged();
    // The rows carry the picked flag, so they must be read again although the vehicles themselves
    // are the same.
    Q_EMIT vehiclesChanged();
}

void RecordTransferController::confirmTransfer()
{
    if (!hasPick())
        return;
    DialogUtil::showDialog({.title = QStringLiteral("提示"),
                            .content = QStringLiteral("确认已经完成此次转移?"),
                            .onConfirm = pagekit::guarded(this, [this] { sendTransfer(); })});
}

void RecordTransferController::sendTransfer()
{
    // Checked again because the confirmation arrives later than the check in confirmTransfer, and
    // the id is dereferenced below.
    if (!hasPick())
        return;
    const QVariantMap body{{QStringLiteral("from"), m_currentVehicleId}, {QStringLiteral("to"), *m_picked.id}};
    HttpUtil::create()->post(kTransferPath, body, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 // Reached only on success; after a failure the page stays open
                                 // with its pick, ready for another try.
                                 closeOwnRoute(true);
                             },
                             {.useLoading = true});
}

void RecordTransferController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
