#pragma once

#include "data/models/board_models.h"
#include "data/models/order_models.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace app {

/// A list of orders for QML: one row per TaskModel, each role computed from the order when it
/// is read. A first page resets the rows, a next page inserts rows at the end, so only the
/// rows that changed are redrawn.
class OrderListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the pages that list orders")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        TaskRole = Qt::UserRole + 1,
        IdRole,
        TitleRole,
        VehicleNameRole,
        VehicleShortNameRole,
        TaskStatusRole,
        OriginTypeRole,
        CommunityRole,
        AbnormalCategoryRole,
        LoaderNameRole,
        LoaderMobileRole,
        ButlerNameRole,
        ButlerMobileRole,
        RiderNameRole,
        RiderMobileRole,
        PlanArriveTimeRole,
        VehicleArriveTimeRole,
        /// "包裹 N箱 M单" of a package order with cargo figures and an extension; "" otherwise.
        PackageTagRole,
        /// "开箱码 CODE" of an order whose extension holds a cabinet code; "" otherwise.
        CabinetCodeRole,
    };
    Q_ENUM(Role)

    explicit OrderListModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_orders.size()); }
    [[nodiscard]] const QList<TaskModel> &orders() const { return m_orders; }
    /// The order of row `row` (an empty order outside the list).
    [[nodiscard]] TaskModel at(int row) const;
    Q_INVOKABLE [[nodiscard]] QVariant task(int row) const;

    /// Replaces every row.
    void reset(QList<TaskModel> orders);
    /// Adds rows at the end.
    void append(const QList<TaskModel> &orders);

    /// The part of a vehicle name after its last "-" (the whole name when it has none).
    [[nodiscard]] static QString shortVehicleName(const QString &vehicleName);
    /// The package tag of a package order ("" when it lacks cargo figures or an extension).
    [[nodiscard]] static QString packageTag(const TaskModel &order);
    /// The cabinet code line of an order ("" when it has no extension or no code in it).
    [[nodiscard]] static QString cabinetCodeText(const TaskModel &order);

Q_SIGNALS:
    void countChanged();

private:
    QList<TaskModel> m_orders;
};

/// The orders of a vehicle tab under their vehicles: one row per vehicle that has orders in the
/// list, in the order of the vehicles' states; each row exposes its own OrderListModel.
class VehicleGroupModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the live board")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        VehicleStateRole = Qt::UserRole + 1,
        VehicleIdRole,
        VehicleNameRole,
        /// The short name followed by "车".
        HeaderNameRole,
        HasTransferTaskRole,
        TransferTaskRole,
        OperationNameRole,
        /// The short name of the transfer's target vehicle followed by "车".
        TransferTargetRole,
        OrdersRole,
    };
    Q_ENUM(Role)

    /// A vehicle's state under its name (the name may be absent).
    using Entry = std::pair<OptText, VehicleStateModel>;

    explicit VehicleGroupModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_groups.size()); }
    [[nodiscard]] VehicleStateModel stateAt(int row) const;
    [[nodiscard]] OrderListModel *ordersAt(int row) const;

    /// Rebuilds the groups: for each entry of `states` in order, the orders of `orders` whose
    /// vehicleName equals the entry's name, in list order; an entry without orders is left out.
    void rebuild(const QList<Entry> &states, const QList<TaskModel> &orders);
    void clear();

Q_SIGNALS:
    void countChanged();

private:
    struct Group
    {
        VehicleStateModel state;
        OrderListModel *orders = nullptr;
    };
    QList<Group> m_groups;
};

} // namespace app
