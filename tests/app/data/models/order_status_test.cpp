// The live order states: one row per state with its code, tab text, counter key, group, tab
// index, flags and derived sets, and the look-ups between them.
#include "data/models/order_status.h"

#include "support/qstring_printer.h"

#include <QJsonObject>
#include <QMetaEnum>
#include <QSet>
#include <gtest/gtest.h>

using app::OrderStatus;

namespace {

constexpr std::optional<bool> kAbsent = std::nullopt;

// One bit per derived set, so a row can belong to several at once: arriving carries 1 | 2 | 8 =
// 11, which puts it in the vehicle, butler and transfer sets but not the loader one. A row with 0
// belongs to none.
enum Set : unsigned { kVehicle = 1, kButler = 2, kLoader = 4, kTransfer = 8, kCancellable = 16, kNoAction = 32 };

struct Row
{
    OrderStatus status;
    int code;
    // Doesn't identify a state by itself: two texts occur in two groups each, one under codes 10
    // and 1, the other under codes 2 and 23.
    const char *tab;
    const char *counter;
    const char *group;
    // Position of the group in orderGroups(); index below restarts at 0 within each group.
    int groupIndex;
    int index;
    std::optional<bool> showRepair;
    std::optional<bool> abnormal;
    unsigned sets;
};

const Row kRows[] = {
    {OrderStatus::innerPrepare, -1, "仓内准备", "preparing", "待处理订单", 0, 0, true, kAbsent, kNoAction},
    {OrderStatus::pending, 0, "台面订单", "pending", "待处理订单", 0, 1, true, kAbsent, 0},
    {OrderStatus::abnormal, 5, "配送异常", "abnormal", "待处理订单", 0, 2, true, true, 0},
    {OrderStatus::addressAbnormal, 6, "位置异常", "abnormalAddress", "待处理订单", 0, 3, false, false, 0},
    {OrderStatus::preLoad, 10, "待取货", "loader_taking", "无人车订单", 1, 0, true, kAbsent, kVehicle},
    {OrderStatus::loading, 11, "待装车", "loading", "无人车订单", 1, 1, true, kAbsent, kVehicle | kLoader},
    {OrderStatus::loaded, 12, "已装车", "loaded", "无人车订单", 1, 2, false, kAbsent, kVehicle | kButler},
    {OrderStatus::arriving, 13, "在途中", "arriving", "无人车订单", 1, 3, false, kAbsent,
     kVehicle | kButler | kTransfer},
    {OrderStatus::arrived, 14, "待接力", "arrived", "无人车订单", 1, 4, true, kAbsent, kVehicle | kButler | kTransfer},
    {OrderStatus::relaying, 15, "接力中", "relaying", "无人车订单", 1, 5, false, kAbsent, kButler},
    {OrderStatus::taking, 1, "待取货", "taking", "骑手订单", 2, 0, true, kAbsent, 0},
    {OrderStatus::delivering, 2, "配送中", "delivering", "骑手订单", 2, 1, kAbsent, kAbsent, 0},
    {OrderStatus::third_pending, 20, "待接单", "externalCreated", "第三方订单", 3, 0, kAbsent, kAbsent,
     kCancellable | kNoAction},
    {OrderStatus::third_assigned, 21, "已接单", "externalAccepted", "第三方订单", 3, 1, kAbsent, kAbsent,
     kCancellable | kNoAction},
    {OrderStatus::third_arrive_shop, 22, "已到店", "externalArrived", "第三方订单", 3, 2, kAbsent, kAbsent, kNoAction},
    {OrderStatus::third_delivering, 23, "配送中", "externalDelivering", "第三方订单", 3, 3, kAbsent, kAbsent,
     kNoAction},
};

} // namespace

TEST(OrderStatus, EveryStateHasItsCodeTabCounterGroupFlagsAndSets)
{
    // Stops here when the live table has gained or lost a state, since the loops run over kRows
    // and wouldn't notice a state without a row.
    ASSERT_EQ(app::orderStatusTable().size(), std::size(kRows));
    // Each counter distinct: fill every key with its row's position and read it back by state.
    QJsonObject counts;
    // Row i stores 100 + i, so innerPrepare must read back 100 and third_delivering 115. If two
    // rows shared a key, the later insert would overwrite the earlier one and the first row's
    // count would come back wrong.
    for (int i = 0; i < int(std::size(kRows)); ++i)
        counts.insert(QLatin1String(kRows[i].counter), 100 + i);
    const auto model = app::RealTimeCountModel::fromJson(counts);

    for (int i = 0; i < int(std::size(kRows)); ++i) {
        const Row &row = kRows[i];
        SCOPED_TRACE(row.tab);
        const app::OrderStatusInfo &info = app::orderStatusInfo(row.status);
        EXPECT_EQ(info.code, row.code);
        EXPECT_EQ(app::orderStatusCode(row.status), row.code);
        EXPECT_EQ(app::orderStatusFromCode(row.code), row.status);
        EXPECT_EQ(info.tabText, QString::fromUtf8(row.tab));
        EXPECT_EQ(info.counterKey, QString::fromLatin1(row.counter));
        EXPECT_EQ(app::liveCountOf(model, row.status), 100 + i);

        const auto position = app::orderGroupOf(row.status);
        ASSERT_TRUE(position.has_value());
        EXPECT_EQ(*position, (app::OrderGroupPosition{row.groupIndex, row.index}));
        EXPECT_EQ(app::orderGroups().at(row.groupIndex).name, QString::fromUtf8(row.group));
        EXPECT_EQ(app::orderGroupNameOf(row.status), QString::fromUtf8(row.group));

        const auto entry = app::orderTabEntry(row.groupIndex, row.index);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->name, QString::fromUtf8(row.tab));
        EXPECT_EQ(entry->status, row.status);
        EXPECT_EQ(entry->statusCode, row.code);
        // Absent stays absent; false is a value of its own.
        EXPECT_EQ(entry->showRepair, row.showRepair);
        EXPECT_EQ(entry->abnormal, row.abnormal);
        // QML gets null only for an absent flag: loaded has showRepair false and must give a
        // non-null value, delivering has no flag and must give null.
        EXPECT_EQ(entry->showRepairQml().isNull(), !row.showRepair.has_value());
        EXPECT_EQ(entry->abnormalQml().isNull(), !row.abnormal.has_value());

        // Masking leaves the bit's own value, so bool() is needed to compare it with the
        // predicate: loading has sets 5, where 5 & 4 = 4 becomes true and 5 & 2 = 0 becomes false.
        EXPECT_EQ(app::isVehicleState(row.status), bool(row.sets & kVehicle));
        EXPECT_EQ(app::isButlerState(row.status), bool(row.sets & kButler));
        EXPECT_EQ(app::isLoaderState(row.status), bool(row.sets & kLoader));
        EXPECT_EQ(app::isTransferState(row.status), bool(row.sets & kTransfer));
        EXPECT_EQ(app::isCancellableHandOverState(row.status), bool(row.sets & kCancellable));
        EXPECT_EQ(app::hasNoBoardAction(row.status), bool(row.sets & kNoAction));
    }
}

// Starts from the groups, where the test above starts from the states. The positions tried last
// lie just outside: a group before the first and after the last, index 4 of four entries, index 2
// of two, and a negative index in a valid group.
TEST(OrderStatus, GroupsHoldEveryStateOnceInTabOrder)
{
    const auto &groups = app::orderGroups();
    ASSERT_EQ(groups.size(), 4);
    const int sizes[] = {4, 6, 2, 4};
    QSet<int> seen;
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(groups.at(g).entries.size(), sizes[g]);
        for (const app::OrderTabEntry &entry : groups.at(g).entries) {
            EXPECT_FALSE(seen.contains(int(entry.status)));
            seen.insert(int(entry.status));
        }
    }
    // With no duplicate found above, 4 + 6 + 2 + 4 = 16 entries must be 16 different states.
    EXPECT_EQ(seen.size(), 16);
    // Outside the tables there is no entry.
    for (const auto &[group, index] : {std::pair{-1, 0}, {4, 0}, {0, 4}, {2, 2}, {1, -1}})
        EXPECT_FALSE(app::orderTabEntry(group, index).has_value()) << group << "," << index;
}

// The codes have gaps, so a range check alone wouldn't do: 3 and 4 lie between delivering and
// abnormal, 16 and 19 border the gap between relaying and third_pending, and -2 and 24 sit just
// outside the two ends.
TEST(OrderStatus, CodesOfNoLiveStateMapToNone)
{
    for (const qint64 code : {3, 4, 7, 8, 9, 16, 19, 24, -2, 1000})
        EXPECT_FALSE(app::orderStatusFromCode(code).has_value()) << code;
}

TEST(OrderStatus, AStateTravelsInAVariantAndNamesItsValue)
{
    const QVariant value = QVariant::fromValue(OrderStatus::third_arrive_shop);
    EXPECT_EQ(value.value<OrderStatus>(), OrderStatus::third_arrive_shop);
    // Needs the enum to be registered with Qt's meta-object system. A new enumerator changes the
    // key count below and needs a row in kRows too.
    const QMetaEnum meta = QMetaEnum::fromType<OrderStatus>();
    EXPECT_STREQ(meta.valueToKey(int(OrderStatus::addressAbnormal)), "addressAbnormal");
    EXPECT_EQ(meta.keyCount(), 16);
}
