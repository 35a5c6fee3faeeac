/*
 * Describes the live order states in one static table and answers lookups from it. orderGroups()
 * builds the board's tabs by copying table rows, so codes, texts and flags are written down once;
 * orderGroupOf() turns a state into a position and orderTabEntry() turns a position into a tab.
 * The predicates and liveCountOf() test the state itself without consulting the table, so a new
 * state has to be considered there too.
 */
#include "data/models/order_status.h"

#include <algorithm>

namespace app {

namespace {

using S = OrderStatus;
// A third value beside true and false. It is copied unchanged into the tab entries, so it must not
// be collapsed to false.
constexpr std::optional<bool> kAbsent = std::nullopt;

} // namespace

const QList<OrderStatusInfo> &orderStatusTable()
{
    // Columns follow the member order of OrderStatusInfo; the last two have the same type, so
    // swapping showRepair and abnormal would still compile. Tab texts repeat (codes 10 and 1 share
    // one, 2 and 23 another), so a text does not identify a state; codes and counter keys do.
    static const QList<OrderStatusInfo> table{
        {S::innerPrepare, -1, QStringLiteral("仓内准备"), QStringLiteral("preparing"), true, kAbsent},
        {S::pending, 0, QStringLiteral("台面订单"), QStringLiteral("pending"), true, kAbsent},
        {S::abnormal, 5, QStringLiteral("配送异常"), QStringLiteral("abnormal"), true, true},
        {S::addressAbnormal, 6, QStringLiteral("位置异常"), QStringLiteral("abnormalAddress"), false, false},
        {S::preLoad, 10, QStringLiteral("待取货"), QStringLiteral("loader_taking"), true, kAbsent},
        {S::loading, 11, QStringLiteral("待装车"), QStringLiteral("loading"), true, kAbsent},
        {S::loaded, 12, QStringLiteral("已装车"), QStringLiteral("loaded"), false, kAbsent},
        {S::arriving, 13, QStringLiteral("在途中"), QStringLiteral("arriving"), false, kAbsent},
        {S::arrived, 14, QStringLiteral("待接力"), QStringLiteral("arrived"), true, kAbsent},
        {S::relaying, 15, QStringLiteral("接力中"), QStringLiteral("relaying"), false, kAbsent},
        {S::taking, 1, QStringLiteral("待取货"), QStringLiteral("taking"), true, kAbsent},
        {S::delivering, 2, QStringLiteral("配送中"), QStringLiteral("delivering"), kAbsent, kAbsent},
        {S::third_pending, 20, QStringLiteral("待接单"), QStringLiteral("externalCreated"), kAbsent, kAbsent},
        {S::third_assigned, 21, QStringLiteral("已接单"), QStringLiteral("externalAccepted"), kAbsent, kAbsent},
        {S::third_arrive_shop, 22, QStringLiteral("已到店"), QStringLiteral("externalArrived"), kAbsent, kAbsent},
        {S::third_delivering, 23, QStringLiteral("配送中"), QStringLiteral("externalDelivering"), kAbsent, kAbsent},
    };
    return table;
}

const OrderStatusInfo &orderStatusInfo(OrderStatus status)
{
    // The returned reference points into this static list and stays valid after the call. The
    // search result is dereferenced without a test for the end, so a new enum value needs its row
    // first.
    const auto &table = orderStatusTable();
    // Every value has its row, so the search always ends on one.
    return *std::find_if(table.cbegin(), table.cend(),
                         [status](const OrderStatusInfo &info) { return info.status == status; });
}

int orderStatusCode(OrderStatus status)
{
    return orderStatusInfo(status).code;
}

// Compares the full 64-bit number, so a huge value cannot wrap onto a valid code. 14 gives arrived
// and 3 gives nothing; -1 is a real code (innerPrepare) and cannot stand for "no state".
std::optional<OrderStatus> orderStatusFromCode(qint64 code)
{
    for (const OrderStatusInfo &info : orderStatusTable()) {
        if (info.code == code)
            return info.status;
    }
    return std::nullopt;
}

const QList<OrderGroup> &orderGroups()
{
    // The lambda runs once, on the first call, and builds the state table through
    // orderStatusInfo() if needed. The table must therefore not depend on the groups.
    static const QList<OrderGroup> groups = [] {
        const auto group = [](const QString &name, std::initializer_list<OrderStatus> states) {
            OrderGroup made{name, {}};
            for (OrderStatus state : states) {
                const OrderStatusInfo &info = orderStatusInfo(state);
                made.entries.append({info.tabText, state, info.code, info.showRepair, info.abnormal});
            }
            return made;
        };
        // This order defines the positions used by orderGroupOf() and orderTabEntry(): groups 0 to
        // 3, tabs from 0 as listed. Moving a state changes the positions callers get.
        return QList<OrderGroup>{
            group(orderGroupName::kPending, {S::innerPrepare, S::pending, S::abnormal, S::addressAbnormal}),
            group(orderGroupName::kVehicle, {S::preLoad, S::loading, S::loaded, S::arriving, S::arrived, S::relaying}),
            group(orderGroupName::kRider, {S::taking, S::delivering}),
            group(orderGroupName::kThird,
                  {S::third_pending, S::third_assigned, S::third_arrive_shop, S::third_delivering}),
        };
    }();
    return groups;
}

// For example, loaded gives {1, 2}, the third tab of the second group, and orderTabEntry(1, 2)
// leads back to loaded.
std::optional<OrderGroupPosition> orderGroupOf(OrderStatus status)
{
    const auto &groups = orderGroups();
    for (int g = 0; g < groups.size(); ++g) {
        const auto &entries = groups.at(g).entries;
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).status == status)
                return OrderGroupPosition{g, i};
        }
    }
    return std::nullopt;
}

std::optional<OrderTabEntry> orderTabEntry(int group, int index)
{
    const auto &groups = orderGroups();
    // at() requires an index within the list, so both ends are checked before each access. The
    // rider group (2) has two tabs: index 1 is delivering, index 2 gives nothing.
    if (group < 0 || group >= groups.size())
        return std::nullopt;
    const auto &entries = groups.at(group).entries;
    if (index < 0 || index >= entries.size())
        return std::nullopt;
    return entries.at(index);
}

// Matches groups by name, not position, so reordering orderGroups() does not affect the result.
QString orderGroupNameOf(OrderStatus status)
{
    // The groups are disjoint: the first that holds the state is the only one.
    for (const QString &name :
         {orderGroupName::kThird, orderGroupName::kRider, orderGroupName::kVehicle, orderGroupName::kPending}) {
        for (const OrderGroup &group : orderGroups()) {
            if (group.name != name)
                continue;
            for (const OrderTabEntry &entry : group.entries) {
                if (entry.status == status)
                    return name;
            }
        }
    }
    return {};
}

// Narrower than the vehicle group: relaying (15) has its tab there but is not a vehicle state, so
// group membership cannot replace this test.
bool isVehicleState(OrderStatus status)
{
    switch (status) {
    case S::preLoad:
    case S::loading:
    case S::loaded:
    case S::arriving:
    case S::arrived:
        return true;
    default:
        return false;
    }
}

// Overlaps isVehicleState() in loaded, arriving and arrived, so both tests can hold for one state.
bool isButlerState(OrderStatus status)
{
    switch (status) {
    case S::loaded:
    case S::arriving:
    case S::arrived:
    case S::relaying:
        return true;
    default:
        return false;
    }
}

bool isLoaderState(OrderStatus status)
{
    return status == S::loading;
}

bool isTransferState(OrderStatus status)
{
    return status == S::arriving || status == S::arrived;
}

bool isCancellableHandOverState(OrderStatus status)
{
    return status == S::third_pending || status == S::third_assigned;
}

bool hasNoBoardAction(OrderStatus status)
{
    switch (status) {
    case S::innerPrepare:
    case S::third_pending:
    case S::third_assigned:
    case S::third_arrive_shop:
    case S::third_delivering:
        return true;
    default:
        return false;
    }
}

// The switch has no default branch, so a compiler that checks enum switches can report a state
// added without its counter.
OptInt liveCountOf(const RealTimeCountModel &counts, OrderStatus status)
{
    switch (status) {
    case S::innerPrepare:
        return counts.preparing;
    case S::pending:
        return counts.pending;
    case S::abnormal:
        return counts.abnormal;
    case S::addressAbnormal:
        return counts.abnormalAddress;
    // preLoad and taking show the same tab text but have separate counters, loaderTaking and
    // taking.
    case S::preLoad:
        return counts.loaderTaking;
    case S::loading:
        return counts.loading;
    case S::loaded:
        return counts.loaded;
    case S::arriving:
        return counts.arriving;
    case S::arrived:
        return counts.arrived;
    case S::relaying:
        return counts.relaying;
    case S::taking:
        return counts.taking;
    case S::delivering:
        return counts.delivering;
    case S::third_pending:
        return counts.externalCreated;
    case S::third_assigned:
        return counts.externalAccepted;
    case S::third_arrive_shop:
        return counts.externalArrived;
    case S::third_delivering:
        return counts.externalDelivering;
    }
    // Reached only by a value outside the enum, as the cases cover all its states.
    return std::nullopt;
}

} // namespace app
