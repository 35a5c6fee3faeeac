/*
 * Presents orders to QML as a flat list and as groups under their vehicles. Rows store whole order
 * or vehicle state values, and the texts for display are derived from them in data(), so nothing
 * derived can go stale. The grouped model filters one order list by vehicle name and hands each
 * share to a child OrderListModel, which it exposes through a role. Changes to the rows run
 * between Qt's begin and end calls, and countChanged follows only after the rows are consistent
 * again.
 */
#include "data/view_models/order_list_model.h"

namespace app {

namespace {

QVariant textOrNull(const OptText &text)
{
    return json::toQml(text);
}

} // namespace

OrderListModel::OrderListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int OrderListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent asks for the children of a row. The answer must be 0, or a view that walks
    // children would find the whole list again under each row.
    return parent.isValid() ? 0 : int(m_orders.size());
}

QHash<int, QByteArray> OrderListModel::roleNames() const
{
    // Delegates bind to these names. A new role needs its entry here as well as its case in
    // data().
    return {
        {TaskRole, "task"},
        {IdRole, "orderId"},
        {TitleRole, "title"},
        {VehicleNameRole, "vehicleName"},
        {VehicleShortNameRole, "vehicleShortName"},
        {TaskStatusRole, "taskStatus"},
        {OriginTypeRole, "originType"},
        {CommunityRole, "community"},
        {AbnormalCategoryRole, "abnormalCategory"},
        {LoaderNameRole, "loaderName"},
        {LoaderMobileRole, "loaderMobile"},
        {ButlerNameRole, "butlerName"},
        {ButlerMobileRole, "butlerMobile"},
        {RiderNameRole, "riderName"},
        {RiderMobileRole, "riderMobile"},
        {PlanArriveTimeRole, "planArriveTime"},
        {VehicleArriveTimeRole, "vehicleArriveTime"},
        {PackageTagRole, "packageTag"},
        {CabinetCodeRole, "cabinetCode"},
    };
}

QVariant OrderListModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a reset may point past the new end; it gets an invalid QVariant
    // instead of an out-of-range access.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_orders.size())
        return {};
    const TaskModel &order = m_orders.at(index.row());
    switch (role) {
    case TaskRole:
        // The variant holds a copy, so an order already handed to QML does not change with a later
        // reset.
        return QVariant::fromValue(order);
    case IdRole:
        return json::toQml(order.id);
    case TitleRole:
        return order.title.value_or(QString());
    case VehicleNameRole:
        return textOrNull(order.vehicleName);
    case VehicleShortNameRole:
        return shortVehicleName(order.vehicleName.value_or(QString()));
    case TaskStatusRole:
        return json::toQml(order.taskStatus);
    case OriginTypeRole:
        return json::toQml(order.originType);
    case CommunityRole:
        return order.community.value_or(QString());
    case AbnormalCategoryRole:
        return json::toQml(order.abnormalCategory);
    case LoaderNameRole:
        return textOrNull(order.loaderName);
    case LoaderMobileRole:
        return textOrNull(order.loaderMobile);
    case ButlerNameRole:
        return textOrNull(order.butlerName);
    case ButlerMobileRole:
        return textOrNull(order.butlerMobile);
    case RiderNameRole:
        return textOrNull(order.riderName);
    case RiderMobileRole:
        return textOrNull(order.riderMobile);
    case PlanArriveTimeRole:
        // An absent time reads as 0, so 0 has to be understood as no time.
        return qint64(order.planArriveTime.value_or(0));
    case VehicleArriveTimeRole:
        return qint64(order.vehicleArriveTime.value_or(0));
    case PackageTagRole:
        return packageTag(order);
    case CabinetCodeRole:
        return cabinetCodeText(order);
    default:
        return {};
    }
}

TaskModel OrderListModel::at(int row) const
{
    return row >= 0 && row < m_orders.size() ? m_orders.at(row) : TaskModel{};
}

QVariant OrderListModel::task(int row) const
{
    return QVariant::fromValue(at(row));
}

void OrderListModel::reset(QList<TaskModel> orders)
{
    // Taken before the move, since countChanged reports only a different number of rows. Replacing
    // 5 orders by 5 others emits the model reset alone.
    const int before = count();
    beginResetModel();
    m_orders = std::move(orders);
    endResetModel();
    if (before != count())
        Q_EMIT countChanged();
}

void OrderListModel::append(const QList<TaskModel> &orders)
{
    // An empty page must stop here: with 10 rows it would announce rows 10 to 9, a range
    // beginInsertRows does not accept.
    if (orders.isEmpty())
        return;
    const int first = count();
    // The last row is inclusive: 10 orders added to 20 are announced as rows 20 to 29.
    beginInsertRows({}, first, first + int(orders.size()) - 1);
    m_orders.append(orders);
    endInsertRows();
    Q_EMIT countChanged();
}

QString OrderListModel::shortVehicleName(const QString &vehicleName)
{
    const qsizetype dash = vehicleName.lastIndexOf(QLatin1Char('-'));
    // "A-12-305" gives "305", and a name that ends in a dash gives an empty string.
    return dash < 0 ? vehicleName : vehicleName.mid(dash + 1);
}

QString OrderListModel::packageTag(const TaskModel &order)
{
    // The cargo figures only decide whether there is a tag; the numbers printed come from the
    // extension. A packageCount of 3 with no orderCount reads "包裹 3箱 0单".
    if (!order.cargoNum || !order.cargoWeight || !order.extension)
        return {};
    return QStringLiteral("包裹 %1箱 %2单")
        .arg(order.extension->packageCount.value_or(0))
        .arg(order.extension->orderCount.value_or(0));
}

QString OrderListModel::cabinetCodeText(const TaskModel &order)
{
    if (!order.extension || !order.extension->openCabinetCode)
        return {};
    return QStringLiteral("开箱码 ") + *order.extension->openCabinetCode;
}

// --- VehicleGroupModel ---------------------------------------------------------------------------

VehicleGroupModel::VehicleGroupModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int VehicleGroupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_groups.size());
}

QHash<int, QByteArray> VehicleGroupModel::roleNames() const
{
    return {
        {VehicleStateRole, "vehicleState"},
        {VehicleIdRole, "vehicleId"},
        {VehicleNameRole, "vehicleName"},
        {HeaderNameRole, "headerName"},
        {HasTransferTaskRole, "hasTransferTask"},
        {TransferTaskRole, "transferTask"},
        {OperationNameRole, "operationName"},
        {TransferTargetRole, "transferTarget"},
        {OrdersRole, "orders"},
    };
}

QVariant VehicleGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_groups.size())
        return {};
    const Group &group = m_groups.at(index.row());
    const VehicleStateModel &state = group.state;
    // Missing extra data and a missing transfer task both end up as an empty optional, so the
    // transfer roles below have one thing to test.
    const std::optional<TransferTask> task = state.extraData ? state.extraData->transferTask : std::nullopt;
    switch (role) {
    case VehicleStateRole:
        return QVariant::fromValue(state);
    case VehicleIdRole:
        return state.vehicleId;
    case VehicleNameRole:
        return json::toQml(state.vehicleName);
    case HeaderNameRole:
        // A vehicle without a name gets the suffix "车" alone.
        return OrderListModel::shortVehicleName(state.vehicleName.value_or(QString())) + QStringLiteral("车");
    case HasTransferTaskRole:
        return task.has_value();
    case TransferTaskRole:
        // A nullptr variant reaches QML as null, which a binding can test.
        return task ? QVariant::fromValue(*task) : QVariant::fromValue(nullptr);
    case OperationNameRole:
        return task ? task->operationName.value_or(QString()) : QString();
    case TransferTargetRole:
        return task ? OrderListModel::shortVehicleName(task->toVehicleName.value_or(QString())) + QStringLiteral("车")
                    : QString();
    case OrdersRole:
        // The list remains owned by this model, its QObject parent; QML only borrows it.
        return QVariant::fromValue(static_cast<QObject *>(group.orders));
    default:
        return {};
    }
}

VehicleStateModel VehicleGroupModel::stateAt(int row) const
{
    return row >= 0 && row < m_groups.size() ? m_groups.at(row).state : VehicleStateModel{};
}

OrderListModel *VehicleGroupModel::ordersAt(int row) const
{
    // The pointer is good until the next rebuild or clear, which schedules the list for deletion,
    // so callers should not keep it.
    return row >= 0 && row < m_groups.size() ? m_groups.at(row).orders : nullptr;
}

void VehicleGroupModel::rebuild(const QList<Entry> &states, const QList<TaskModel> &orders)
{
    const int before = count();
    beginResetModel();
    // Delegates may still use the old lists while the reset is being announced, so deletion waits
    // for the event loop.
    for (Group &group : m_groups)
        group.orders->deleteLater();
    m_groups.clear();
    for (const Entry &entry : states) {
        QList<TaskModel> own;
        for (const TaskModel &order : orders) {
            // Two absent names compare equal, so orders without a vehicle name fall under an entry
            // without one. An order whose name matches no entry appears in no group.
            if (order.vehicleName == entry.first)
                own.append(order);
        }
        if (own.isEmpty())
            continue; // the header belongs to a first order: a vehicle without one is not shown
        auto *list = new OrderListModel(this);
        // Filled before the group is added, so a view never meets the list empty.
        list->reset(std::move(own));
        m_groups.append({entry.second, list});
    }
    endResetModel();
    // This compares the number of groups, not of orders; a rebuild that only moves orders between
    // the same vehicles is announced by the model reset.
    if (before != count())
        Q_EMIT countChanged();
}

void VehicleGroupModel::clear()
{
    rebuild({}, {});
}

} // namespace app
