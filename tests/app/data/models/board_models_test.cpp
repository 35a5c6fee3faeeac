/*
 * Checks how the vehicle state, delivery log and ranking models are read from JSON and written
 * back. The tests feed small text fixtures to fromJson, look at single fields, then compare the
 * result of toJson with an exact object or key set. Reading and writing are not symmetric: some
 * fields are read but not written, and some absent values are written as null while others leave
 * their key out. Where a model or a part of it is written in full, a second fromJson must give an
 * equal value.
 */
#include "data/models/board_models.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

// An absent timestamp becomes 0 and arrivedShop false, while the name stays null. The timestamp is
// not written even though it has a value, and extraData has no key when it is null, unlike
// vehicleName and iconIndex.
TEST(VehicleStateModelTest, OnlyVehicleIdGivesDefaultsAndFourKeys)
{
    const VehicleStateModel v = VehicleStateModel::fromJson(object(R"({"vehicleId": 7})"));
    EXPECT_EQ(v.vehicleId, 7);
    EXPECT_EQ(v.vehicleName, std::nullopt);
    EXPECT_EQ(v.timestamp, 0);
    EXPECT_EQ(v.arrivedShop, false);
    EXPECT_EQ(v.extraData, std::nullopt);
    EXPECT_EQ(v.toJson(), object(R"({"vehicleId": 7, "vehicleName": null, "arrivedShop": false,
                                      "iconIndex": null})"));
}

TEST(VehicleStateModelTest, FullVehicleWithTransferTask)
{
    const VehicleStateModel v = VehicleStateModel::fromJson(object(R"({
      "vehicleId": 7, "vehicleName": "A-07", "timestamp": 1700000000,
      "normalTemplate": "还剩${timestamp}", "overTimeTemplate": "超时${timestamp}",
      "placeholder": null, "arrivedShop": true, "iconIndex": 2,
      "extraData": {"waitingEndTime": 1700000500,
                    "transferTask": {"id": 1, "fromVehicleId": 7, "fromVehicleName": "A-07",
                                     "fromVehicleVin": 70, "operationId": 9,
                                     "operationName": "王", "toVehicleId": 8,
                                     "toVehicleName": "A-08", "toVehicleVin": 80}}
    })"));
    EXPECT_EQ(v.normalTemplate, QStringLiteral("还剩${timestamp}"));
    EXPECT_EQ(v.placeholder, std::nullopt);
    ASSERT_TRUE(v.extraData && v.extraData->transferTask);
    EXPECT_EQ(v.extraData->transferTask->toVehicleName, QStringLiteral("A-08"));
    const QJsonObject json = v.toJson();
    // The timestamp, both templates and the placeholder are read but do not come back in the
    // output.
    EXPECT_EQ(keys(json), keyList({"vehicleId", "vehicleName", "arrivedShop", "iconIndex", "extraData"}));
    EXPECT_EQ(keys(json.value(QLatin1String("extraData")).toObject()), keyList({"waitingEndTime", "transferTask"}));
    EXPECT_EQ(keys(v.extraData->transferTask->toJson()),
              keyList({"id", "fromVehicleId", "fromVehicleName", "fromVehicleVin", "operationId", "operationName",
                       "toVehicleId", "toVehicleName", "toVehicleVin"}));
    // Only extraData is compared, because the whole vehicle would lose its timestamp and templates
    // on the way through JSON.
    EXPECT_EQ(VehicleStateModel::fromJson(json).extraData, v.extraData);
}

// The two fields of this object differ when null: waitingEndTime is written as null, transferTask
// gets no key.
TEST(ExtraDataTest, NullTransferTaskIsLeftOut)
{
    const ExtraData e = ExtraData::fromJson(object(R"({"transferTask": null})"));
    EXPECT_EQ(e.transferTask, std::nullopt);
    EXPECT_EQ(e.toJson(), object(R"({"waitingEndTime": null})"));
}

TEST(DeliveryLogTest, ListsDefaultToEmptyAndAllKeysAreWritten)
{
    const DeliveryLog l = DeliveryLog::fromJson(object(R"({"typeName": "装车", "timestamp": 5})"));
    EXPECT_EQ(l.orderTitles, QStringList());
    EXPECT_EQ(l.receiverNames, QStringList());
    const QJsonObject json = l.toJson();
    // The fixture sets two fields, yet all 15 keys are present: lists as empty arrays, the unset
    // flag as null.
    EXPECT_EQ(json.size(), 15);
    EXPECT_EQ(json.value(QLatin1String("orderTitles")).toArray(), QJsonArray());
    EXPECT_EQ(json.value(QLatin1String("receiverNames")).toArray(), QJsonArray());
    EXPECT_TRUE(json.value(QLatin1String("isManualSchedule")).isNull());

    const DeliveryLog full = DeliveryLog::fromJson(
        object(R"({"orderTitles": ["o1", "o2"], "abnormalType": "3", "isManualSchedule": true})"));
    EXPECT_EQ(full.orderTitles, QStringList({"o1", "o2"}));
    EXPECT_EQ(full.abnormalType, QStringLiteral("3"));
    EXPECT_EQ(DeliveryLog::fromJson(full.toJson()), full);
}

TEST(RankingTest, RankingAndOnTimeRate)
{
    const RankingModel r = RankingModel::fromJson(
        object(R"({"id": 1, "name": null, "ranking": 1, "taskCount": 30, "onTimeRate": 98})"));
    EXPECT_EQ(r.onTimeRate, 98.0);
    EXPECT_EQ(r.name, std::nullopt);
    EXPECT_EQ(r.toJson(), object(R"({"id": 1, "name": null, "ranking": 1, "taskCount": 30,
                                      "onTimeRate": 98})"));

    // A rate is kept as text. A text passes unchanged, so "98.50" keeps its trailing zero; a
    // number is turned into its shortest text, 100 into "100"; a bool or null gives no value.
    const struct
    {
        const char *json;
        OptText rate;
    } rates[] = {
        {R"({"rate": "98.50"})", QStringLiteral("98.50")},
        {R"({"rate": 97.5})", QStringLiteral("97.5")},
        {R"({"rate": 100})", QStringLiteral("100")},
        {R"({"rate": null})", std::nullopt},
        {R"({"rate": true})", std::nullopt},
    };
    for (const auto &c : rates)
        EXPECT_EQ(OnTimeRate::fromJson(object(c.json)).rate, c.rate) << c.json;
    EXPECT_EQ(OnTimeRate::fromJson(object(R"({"type": 1, "originName": "美团", "rate": "98.50"})")).toJson(),
              object(R"({"type": 1, "originName": "美团", "rate": "98.50"})"));
}

} // namespace
