#pragma once

#include "data/models/json_fields.h"
#include "data/models/real_time_count_model.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

namespace app {

/// The live order states: one vocabulary for the live counters, the tabs of the live board, the
/// flags an order carries from the board to its detail, and the codes the server uses.
namespace OrderStatusNamespace {
Q_NAMESPACE
QML_NAMED_ELEMENT(OrderStatus)

/// A live order state. Values are told apart by identity only; the server sees the code of
/// orderStatusCode(), never the value, and no code relies on the order of declaration.
enum class OrderStatus {
    innerPrepare,      ///< -1, being prepared in the warehouse
    pending,           ///< 0, at the counter, waiting for dispatch
    abnormal,          ///< 5, had a delivery problem
    addressAbnormal,   ///< 6, its receiver location cannot be used
    preLoad,           ///< 10, waits for a loader to take it to a vehicle
    loading,           ///< 11, waits to be loaded
    loaded,            ///< 12, loaded into its vehicle
    arriving,          ///< 13, travelling in its vehicle
    arrived,           ///< 14, arrived with its vehicle, waits for a butler
    relaying,          ///< 15, carried on by a butler
    taking,            ///< 1, waits for a rider to pick it up
    delivering,        ///< 2, on its way with a rider
    third_pending,     ///< 20, handed to the outside courier: created
    third_assigned,    ///< 21, accepted by the courier
    third_arrive_shop, ///< 22, the courier is at the station
    third_delivering,  ///< 23, on its way with the courier
};
Q_ENUM_NS(OrderStatus)
} // namespace OrderStatusNamespace

using OrderStatus = OrderStatusNamespace::OrderStatus;

/// What the app knows of one state.
struct OrderStatusInfo
{
    OrderStatus status;
    /// The server's code, in requests and in an order's taskStatus.
    int code;
    /// Text of the state's tab on the live board.
    QString tabText;
    /// Key of the state's counter in "order_count" and "/shop/order/count".
    QString counterKey;
    std::optional<bool> showRepair;
    std::optional<bool> abnormal;
};

/// One tab of the live board. An absent flag stays absent (null for QML) where it is passed on.
class OrderTabEntry
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(app::OrderStatus status MEMBER status)
    Q_PROPERTY(int statusCode MEMBER statusCode)
    Q_PROPERTY(QVariant showRepair READ showRepairQml)
    Q_PROPERTY(QVariant abnormal READ abnormalQml)
public:
    QString name;
    OrderStatus status = OrderStatus::pending;
    int statusCode = 0;
    std::optional<bool> showRepair;
    std::optional<bool> abnormal;

    [[nodiscard]] QVariant showRepairQml() const { return json::toQml(showRepair); }
    [[nodiscard]] QVariant abnormalQml() const { return json::toQml(abnormal); }
    friend bool operator==(const OrderTabEntry &, const OrderTabEntry &) = default;
};

/// One group of board tabs, in tab order; its name is also the board's title.
struct OrderGroup
{
    QString name;
    QList<OrderTabEntry> entries;
};

/// Where a state sits among the groups: the group's position in orderGroups() and the state's
/// tab within it.
struct OrderGroupPosition
{
    int group = 0;
    int index = 0;
    friend bool operator==(const OrderGroupPosition &, const OrderGroupPosition &) = default;
};

/// Names of the four groups.
namespace orderGroupName {
inline const QString kPending = QStringLiteral("待处理订单");
inline const QString kVehicle = QStringLiteral("无人车订单");
inline const QString kRider = QStringLiteral("骑手订单");
inline const QString kThird = QStringLiteral("第三方订单");
} // namespace orderGroupName

/// Every state with its code, tab text, counter key and flags.
[[nodiscard]] const QList<OrderStatusInfo> &orderStatusTable();
[[nodiscard]] const OrderStatusInfo &orderStatusInfo(OrderStatus status);
[[nodiscard]] int orderStatusCode(OrderStatus status);
/// The state of a server code; none for a code no live state uses (3, 4, 7-9, ...).
[[nodiscard]] std::optional<OrderStatus> orderStatusFromCode(qint64 code);

/// The four groups in board order: pending, vehicle, rider, outside courier.
[[nodiscard]] const QList<OrderGroup> &orderGroups();
/// The group holding a state and the state's tab index in it.
[[nodiscard]] std::optional<OrderGroupPosition> orderGroupOf(OrderStatus status);
/// The tab at `index` of group `group`; none outside the tables.
[[nodiscard]] std::optional<OrderTabEntry> orderTabEntry(int group, int index);
/// The board title for a state: the name of the group holding it ("" for none).
[[nodiscard]] QString orderGroupNameOf(OrderStatus status);

/// States whose board tab lists the orders under their vehicles (codes 10 to 14).
[[nodiscard]] bool isVehicleState(OrderStatus status);
/// States whose order cards show the butler, with the butler choice as their action.
[[nodiscard]] bool isButlerState(OrderStatus status);
/// The state whose order cards show the loader.
[[nodiscard]] bool isLoaderState(OrderStatus status);
/// States whose vehicle groups show the vehicle's transfer task.
[[nodiscard]] bool isTransferState(OrderStatus status);
/// States from which the hand-over to the outside courier can still be cancelled.
[[nodiscard]] bool isCancellableHandOverState(OrderStatus status);
/// States whose order cards have no action button on the board.
[[nodiscard]] bool hasNoBoardAction(OrderStatus status);

/// The live counter of a state in `counts` (absent when the latest update lacked it).
[[nodiscard]] OptInt liveCountOf(const RealTimeCountModel &counts, OrderStatus status);

} // namespace app

Q_DECLARE_METATYPE(app::OrderTabEntry)
