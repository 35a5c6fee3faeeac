/*
 * Parses trip history, trip and plan JSON into models and checks the defaults for missing keys,
 * the display texts worked out while parsing, and the keys that toJson writes again. A history
 * page holds records and a trip holds a plan, each with its own list of stations, and the two
 * kinds of station write different keys. Battery and notification texts are derived on the way in
 * and left out on the way out, so written JSON can't restore them.
 */
#include "data/models/trip_history_models.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

// Numbers such as createTime and speed become 0 and the station list empty, while vehicle name and
// status stay unset and are written as null. The unset battery text gets no key at all.
TEST(RecordTest, OnlyIdGivesTheDefaults)
{
    const Record r = Record::fromJson(object(R"({"id": 1})"));
    EXPECT_EQ(r.createTime, 0);
    EXPECT_EQ(r.distanceKm, 0.0);
    EXPECT_EQ(r.driveSeconds, 0);
    EXPECT_EQ(r.speed, 0.0);
    EXPECT_TRUE(r.travelStations.isEmpty());
    EXPECT_EQ(r.vehicleName, std::nullopt);
    EXPECT_EQ(r.status, std::nullopt);
    EXPECT_EQ(r.batteryConsume, std::nullopt);
    EXPECT_EQ(r.toJson(), object(R"({"id": 1, "createTime": 0, "vehicleName": null,
                                      "status": null, "travelStations": [], "distanceKm": 0,
                                      "driveSeconds": 0, "speed": 0})"));
}

TEST(BatteryTextTest, OneDecimalForRecordsAndNoneAboveTenForStations)
{
    const struct
    {
        // Raw JSON text, so a case can hold a number, null or a quoted string. The quoted 7 isn't
        // converted to a number and gives no text.
        const char *consume;
        OptText record;
        OptText station;
    } cases[] = {
        {"7", QStringLiteral("7.0"), QStringLiteral("电耗7.0%")},
        {"25", QStringLiteral("25.0"), QStringLiteral("电耗25%")},
        {"10", QStringLiteral("10.0"), QStringLiteral("电耗10.0%")},
        {"10.04", QStringLiteral("10.0"), QStringLiteral("电耗10%")},
        {"10.5", QStringLiteral("10.5"), QStringLiteral("电耗11%")},
        {"12.34", QStringLiteral("12.3"), QStringLiteral("电耗12%")},
        {"0.25", QStringLiteral("0.3"), QStringLiteral("电耗0.3%")},
        {"3.25", QStringLiteral("3.3"), QStringLiteral("电耗3.3%")},
        {"9.96", QStringLiteral("10.0"), QStringLiteral("电耗10.0%")},
        {"99.5", QStringLiteral("99.5"), QStringLiteral("电耗100%")},
        {"0", QStringLiteral("0.0"), QStringLiteral("电耗0.0%")},
        {"null", std::nullopt, std::nullopt},
        {"\"7\"", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        const QByteArray text = QByteArray(R"({"batteryConsume": )") + c.consume + "}";
        EXPECT_EQ(Record::fromJson(object(text.constData())).batteryConsume, c.record) << c.consume;
        EXPECT_EQ(StationInfo::fromJson(object(text.constData())).batteryConsumeText, c.station) << c.consume;
    }
}

// A parsed page has an empty list when records is missing, while a default-constructed one has no
// list; both read back as an empty array from their JSON.
TEST(TravelHistoryRsTest, RecordsDefaultToEmptyAndAreAlwaysWritten)
{
    const TravelHistoryRs page = TravelHistoryRs::fromJson(object(R"({"total": 0})"));
    EXPECT_EQ(page.records, QList<Record>());
    EXPECT_EQ(page.toJson(), object(R"({"isLast": null, "total": 0, "totalDistance": null,
                                         "records": []})"));
    EXPECT_EQ(TravelHistoryRs().records, std::nullopt);
    EXPECT_EQ(TravelHistoryRs().toJson().value(QLatin1String("records")).toArray(), QJsonArray());

    const TravelHistoryRs full = TravelHistoryRs::fromJson(object(R"({
      "isLast": true, "total": 2, "totalDistance": 3.5,
      "records": [{"id": 1, "batteryConsume": 2,
                   "travelStations": [{"id": 1, "name": "a", "status": 1, "arriveTime": 5},
                                      {"id": 2}]},
                  {"id": 2}]
    })"));
    ASSERT_EQ(full.records->size(), 2);
    ASSERT_EQ(full.records->at(0).travelStations.size(), 2);
    EXPECT_EQ(full.records->at(0).travelStations.at(1).arriveTime, 0);
    const QJsonObject firstRecord = full.toJson().value(QLatin1String("records")).toArray().at(0).toObject();
    // The record was read with a batteryConsume of 2, so the key is missing because of toJson and
    // not because of the input.
    EXPECT_FALSE(firstRecord.contains(QLatin1String("batteryConsume")));
    EXPECT_EQ(firstRecord.value(QLatin1String("travelStations")).toArray().at(1).toObject(),
              object(R"({"id": 2, "name": null, "status": null, "arriveTime": 0})"));
}

// Parsing an empty object equals a default-constructed trip, unlike TravelHistoryRs, where the two
// differ in records. planInfo is written even then, with nulls and an empty list, whereas vehicle
// and points leave no key behind.
TEST(TravelInfoRsTest, PlanIsNeverNullAndVehicleOnlyWhenSent)
{
    const TravelInfoRs bare = TravelInfoRs::fromJson({});
    EXPECT_EQ(bare.vehicle, std::nullopt);
    EXPECT_TRUE(bare.planInfo.travelStations.isEmpty());
    EXPECT_EQ(bare.toJson(), object(R"({"planInfo": {"id": null, "createTime": null,
                                         "departType": null, "cancelTime": null,
                                         "travelStations": []}})"));
    EXPECT_EQ(TravelInfoRs(), bare);

    const TravelInfoRs full = TravelInfoRs::fromJson(object(R"({
      "vehicle": {"id": 3, "name": "A"}, "points": [[{"lat": 1, "lng": 2}]],
      "planInfo": {"id": 9, "departType": "手动", "departUserName": "王", "cancelTime": 7,
                   "startInfo": {"id": 1, "departTime": 100},
                   "travelStations": [{"id": 2, "smsUsers": [{"id": 5, "notifyType": 1}],
                                       "batteryConsume": null, "departUserName": "x"}]}
    })"));
    ASSERT_TRUE(full.vehicle);
    EXPECT_EQ(full.planInfo.startInfo->departTime, 100);
    const StationInfo &stop = full.planInfo.travelStations.at(0);
    EXPECT_EQ(stop.batteryConsumeText, std::nullopt);
    ASSERT_EQ(stop.smsUsers.size(), 1);
    EXPECT_EQ(stop.smsUsers.at(0).notifyTypeText, QStringLiteral("电话通知"));

    const QJsonObject json = full.toJson();
    EXPECT_EQ(json.value(QLatin1String("vehicle")).toObject(), object(R"({"id": 3, "name": "A"})"));
    EXPECT_EQ(json.value(QLatin1String("points")).toArray().size(), 1);
    const QJsonObject plan = json.value(QLatin1String("planInfo")).toObject();
    EXPECT_EQ(keys(plan), keyList({"id", "createTime", "departType", "startInfo", "cancelTime", "travelStations"}));
    // Nine keys, with none for smsUsers, batteryConsume or departUserName although the input had
    // all three. A station inside a history record writes just four.
    EXPECT_EQ(
        keys(plan.value(QLatin1String("travelStations")).toArray().at(0).toObject()),
        keyList({"id", "name", "lat", "lon", "distanceKm", "driveSeconds", "departTime", "arriveTime", "departType"}));
}

TEST(PlanInfoTest, StartInfoLeftOutCancelTimeAlwaysWritten)
{
    const QJsonObject json = PlanInfo::fromJson(object(R"({"id": 1})")).toJson();
    EXPECT_FALSE(json.contains(QLatin1String("startInfo")));
    // value() gives undefined for a key that isn't there, and isNull() is false for undefined, so
    // this proves that cancelTime was written as null.
    EXPECT_TRUE(json.value(QLatin1String("cancelTime")).isNull());
    EXPECT_TRUE(StationInfo::fromJson({}).smsUsers.isEmpty());
}

TEST(TravelTimeLineViewModelTest, StoresWhatItIsGiven)
{
    const TravelTimeLineViewModel plain(QStringLiteral("设置行程"));
    EXPECT_EQ(plain.name, QStringLiteral("设置行程"));
    EXPECT_FALSE(plain.isFirst || plain.isLast || plain.clickAble);
    EXPECT_EQ(plain.leftText1, std::nullopt);
    EXPECT_TRUE(plain.smsUsers.isEmpty());

    NotifyUser user;
    user.id = 4;
    // Members not named here keep their defaults. C++ wants the named ones in declaration order,
    // so reordering them in the type can stop this call from compiling.
    const TravelTimeLineViewModel row(QStringLiteral("站A"), {.clickAble = true,
                                                              .leftText1 = QStringLiteral("1.2km"),
                                                              .rightText1_extra = QStringLiteral("手动"),
                                                              .smsUsers = {user}});
    EXPECT_TRUE(row.clickAble);
    EXPECT_EQ(row.leftText1, QStringLiteral("1.2km"));
    EXPECT_EQ(row.rightText1_extra, QStringLiteral("手动"));
    EXPECT_EQ(row.smsUsers.size(), 1);
}

} // namespace
