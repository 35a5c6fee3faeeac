/*
 * Decides who carries one order and sends that decision to the server. onInit reads the order and
 * fetchInfo fills the rider and vehicle lists, from which the row properties are built on each
 * read. The shown tab selects which pick onDispatchClick passes to OrderAssignment, while the
 * outside courier and the return to the counter go through a confirm dialog to sendAndClose. Most
 * row and button properties share rowsChanged, so a change of list, pick or tab has to emit it.
 */
#include "modules/dispatch_order/controllers/dispatch_order_controller.h"

#include "modules/common/order_assignment.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "services/user_service.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "widgets/dialog_util.h"

#include <QJsonArray>
#include <QJsonObject>

namespace app {

namespace {

/// The names of the bound communities joined by "+", or "暂无派送区域" without any.
QString communitiesText(const OptArray &communities)
{
    QStringList names;
    if (communities) {
        for (const QJsonValue &name : *communities)
            names.append(CommonUtil::oneLine(name.toString()));
    }
    return names.isEmpty() ? QStringLiteral("暂无派送区域") : names.join(QLatin1Char('+'));
}

template <class T>
QVariantList pickRowsOf(const QList<T> &list, const OptInt &pickedId)
{
    QVariantList rows;
    rows.reserve(list.size());
    for (const T &entry : list) {
        // The has_value() test matters because two empty optionals compare equal: without it,
        // every entry lacking an id would be marked as picked while nothing is picked.
        rows.append(QVariantMap{
            {QStringLiteral("id"), json::toQml(entry.id)},
            {QStringLiteral("name"), entry.name.value_or(QString())},
            {QStringLiteral("workingState"), json::toQml(entry.workingState)},
            {QStringLiteral("workingStateTime"), json::toQml(entry.workingStateTime)},
            {QStringLiteral("totalOrderCount"), entry.totalOrderCount.value_or(0)},
            {QStringLiteral("maxOrderCount"), entry.maxOrderCount.value_or(0)},
            {QStringLiteral("communities"), communitiesText(entry.bindCommunities)},
            {QStringLiteral("picked"), pickedId.has_value() && entry.id == pickedId},
        });
    }
    return rows;
}

/// The models of the array under `key`; an empty list when it is absent.
template <class T>
QList<T> listOf(const QJsonObject &reply, const char *key)
{
    return json::readModelList<T>(reply, key).value_or(QList<T>());
}

} // namespace

void DispatchOrderController::onInit()
{
    m_tabCount = notLimited() ? 2 : 1;
    const QVariant model = pagekit::Navigator::instance().arguments().value(QStringLiteral("model"));
    // The order may arrive as a TaskModel or as a variant map, which is parsed like JSON. With
    // neither, m_order keeps its default state and the requests go out without an order id.
    if (model.canConvert<TaskModel>())
        m_order = model.value<TaskModel>();
    else if (model.canConvert<QVariantMap>())
        m_order = TaskModel::fromJson(QJsonObject::fromVariantMap(model.toMap()));
    // This signal also announces tabCount and showsBackToCounter, so it must follow both
    // assignments above.
    Q_EMIT orderChanged();
    fetchInfo();
}

QVariantList DispatchOrderController::riderRows() const
{
    return pickRowsOf(m_riders, m_pickedRider.id);
}

QVariantList DispatchOrderController::vehicleRows() const
{
    return pickRowsOf(m_vehicles, m_pickedVehicle.id);
}

QString DispatchOrderController::dispatchLabel() const
{
    // The vehicle tab has a fixed label; the rider tab names the picked rider, or uses the general
    // word when there is no pick or its name is empty.
    if (m_tabIndex == kVehiclesTab)
        return QStringLiteral("派单给车辆");
    const QString name = m_pickedRider.name.value_or(QString());
    return QStringLiteral("派单给") + (name.isEmpty() ? QStringLiteral("骑手") : name);
}

bool DispatchOrderController::hasPick() const
{
    return m_tabIndex == kVehiclesTab ? m_pickedVehicle.id.has_value() : m_pickedRider.id.has_value();
}

void DispatchOrderController::fetchInfo()
{
    QVariantMap body;
    if (m_order.id)
        body.insert(QStringLiteral("orderId"), *m_order.id);
    HttpUtil::create()->post(kCapacityPath, body, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 const QJsonObject data = *reply;
                                 m_ableExternal = json::readBool(data, "ableExternal", false);
                                 // Entries in states 1, 3, 9, 2 come out as 3, 2, 1, with 9
                                 // dropped. The sorted list is the one stored, so the row indexes
                                 // QML sees match those pickRider and pickVehicle take. The picks
                                 // are left alone, even when the new lists no longer hold them.
                                 m_riders = sortState(listOf<RiderModel>(data, "riders"));
                                 m_vehicles = sortState(listOf<VehicleModel>(data, "vehicles"));
                                 Q_EMIT capacityChanged();
                                 Q_EMIT rowsChanged();
                             },
                             {.useLoading = true});
}

void DispatchOrderController::onPageChanged(int index)
{
    if (index == m_tabIndex || index < 0 || index >= m_tabCount)
        return; // not a change of the shown page
    fetchInfo();
    m_tabIndex = index;
    Q_EMIT tabIndexChanged();
    // The rows themselves have not changed, but hasPick and dispatchLabel depend on the tab and
    // are notified through this signal.
    Q_EMIT rowsChanged();
}

void DispatchOrderController::pickRider(int index)
{
    if (index < 0 || index >= m_riders.size())
        return;
    // The pick is a copy of the model, not an index, so it stays valid when a later reply replaces
    // or reorders the list.
    m_pickedRider = m_riders.at(index);
    Q_EMIT rowsChanged();
}

void DispatchOrderController::pickVehicle(int index)
{
    if (index < 0 || index >= m_vehicles.size())
        return;
    m_pickedVehicle = m_vehicles.at(index);
    Q_EMIT rowsChanged();
}

void DispatchOrderController::onDispatchClick()
{
    if (!hasPick())
        return;
    // hasPick() has checked the id of the same tab that is read here, so the dereference below
    // never meets an empty optional.
    const bool vehicle = m_tabIndex == kVehiclesTab;
    const qint64 id = vehicle ? *m_pickedVehicle.id : *m_pickedRider.id;
    const QString name = (vehicle ? m_pickedVehicle.name : m_pickedRider.name).value_or(QString());
    OrderAssignment::start(this, m_order, vehicle ? OrderAssignment::kVehicleType : OrderAssignment::kRiderType, id,
                           name);
}

void DispatchOrderController::dispatchOthers()
{
    DialogUtil::showDialog(
        {.title = QStringLiteral("提示"),
         .content = QStringLiteral("确定要将") + CommonUtil::oneLine(m_order.title) + QStringLiteral("派给蜂鸟?"),
         .onConfirm = pagekit::guarded(this, [this] {
             sendAndClose(kDispatchPath, {{QStringLiteral("type"), 2}, {QStringLiteral("extraValue"), 0}});
         })});
}

void DispatchOrderController::backAutoDispatch()
{
    if (!showsBackToCounter())
        return;
    // The tick is cleared before the dialog opens, so each opening starts unticked. The dialog
    // content receives this controller, and the confirm callback reads the flag only when it runs,
    // so it sends the final state of the box as 1 or 0.
    m_notAutoDispatch = false;
    DialogUtil::showDialog(
        {.title = QStringLiteral("确认要将 ") + CommonUtil::oneLine(m_order.title) + QStringLiteral(" 派回台面？"),
         .contentWidget =
             DialogWidget{QUrl(QStringLiteral("qrc:/qt/qml/App/modules/dispatch_order/views/BackToCounterContent.qml")),
                          {{QStringLiteral("controller"), QVariant::fromValue(this)}}},
         .onConfirm = pagekit::guarded(this, [this] {
             sendAndClose(kReSchedulePath, {{QStringLiteral("notAutoDispatchTo"), m_notAutoDispatch ? 1 : 0}});
         })});
}

void DispatchOrderController::setNotAutoDispatch(bool value)
{
    m_notAutoDispatch = value;
}

// The body is taken by value so that the order id can be added without touching the caller's map.
void DispatchOrderController::sendAndClose(const QString &path, QVariantMap body)
{
    if (m_order.id)
        body.insert(QStringLiteral("orderId"), *m_order.id);
    HttpUtil::create()->post(path, body, this,
                             [this](const HttpUtil::Reply &reply) {
                                 // On failure the page stays open with its picks unchanged, so the
                                 // action can be repeated.
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 closeOwnRoute(true);
                             },
                             {.useLoading = true});
}

void DispatchOrderController::back()
{
    // Unlike a successful dispatch, this closes the page without passing true.
    closeOwnRoute();
}

} // namespace app
