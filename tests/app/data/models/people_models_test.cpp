/*
 * Parses small JSON fixtures into rider, user, butler, mission plan and work status models, then
 * checks the fields and the JSON that toJson gives back. Reading and writing aren't mirror images:
 * some fields are read but not written, one list changes its key, and defaults filled in by
 * fromJson can differ from those of a default-constructed model. Riders are also passed around as
 * shared handles, where one holder's change is seen by the others.
 */
#include "data/models/people_models.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

TEST(RiderModelTest, OnlyIdGivesTheDefaults)
{
    const RiderModel r = RiderModel::fromJson(object(R"({"id": 5})"));
    for (const OptInt &count : {r.totalOrderCount, r.doingOrderCount, r.deliveringOrderCount, r.maxOrderCount,
                                r.takingOrderCount, r.maxTransferCount, r.communityCount})
        EXPECT_EQ(count, 0);
    EXPECT_EQ(r.isPartTime, false);
    EXPECT_EQ(r.transferCount, std::nullopt);
    EXPECT_EQ(r.location, std::nullopt);
    EXPECT_EQ(r.bindCommunities, std::nullopt);

    // The zeros above come from fromJson and not from the members' initial values: a
    // default-constructed rider has no totalOrderCount, while isPartTime is false either way.
    const RiderModel empty;
    EXPECT_EQ(empty.totalOrderCount, std::nullopt);
    EXPECT_EQ(empty.isPartTime, false);
}

// Twenty keys go in and fifteen come back. deliveringOrderCount, takingOrderCount,
// maxTransferCount, transferCount and location are read but not written, so passing a rider
// through JSON loses them.
TEST(RiderModelTest, ToJsonLeavesOutTheUnwrittenFields)
{
    const RiderModel r = RiderModel::fromJson(object(R"({
      "id": 5, "name": "张三", "mobile": "1", "userType": 2, "shopId": 3, "shopName": "S",
      "workingState": 4, "workingStateTime": 100, "totalOrderCount": 9, "doingOrderCount": 2,
      "deliveringOrderCount": 1, "maxOrderCount": 10, "waitingEndTime": 200,
      "bindCommunities": ["A", "B"], "maxTransferCount": 3, "transferCount": 1,
      "isPartTime": true, "takingOrderCount": 1, "communityCount": 2,
      "location": {"lat": 1, "lng": 2}
    })"));
    EXPECT_EQ(r.location->lat, 1.0);
    const QJsonObject json = r.toJson();
    EXPECT_EQ(keys(json), keyList({"id", "name", "mobile", "userType", "shopId", "shopName", "workingState",
                                   "workingStateTime", "totalOrderCount", "doingOrderCount", "maxOrderCount",
                                   "waitingEndTime", "bindCommunities", "isPartTime", "communityCount"}));
    EXPECT_EQ(json.value(QLatin1String("bindCommunities")).toArray(),
              QJsonArray({QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(RiderModelTest, SharedHandleShowsChangesToEveryHolder)
{
    const RiderModelPtr listEntry = std::make_shared<RiderModel>(
        RiderModel::fromJson(object(R"({"id": 5, "maxOrderCount": 3})")));
    // Copies the handle and not the rider, so both names point to one object. The const applies to
    // the handle alone, which is why fields can still be assigned through it.
    const RiderModelPtr detailPage = listEntry;
    detailPage->maxOrderCount = 8;
    detailPage->isPartTime = true;
    EXPECT_EQ(listEntry->maxOrderCount, 8);
    EXPECT_TRUE(listEntry->isPartTime);
    const QVariant argument = QVariant::fromValue(listEntry);
    EXPECT_EQ(argument.value<RiderModelPtr>().get(), listEntry.get());
}

// RiderModel turns six of these seven missing counts into 0, but here they stay unset.
// communityCount does get a 0, and only through fromJson, as the default-constructed object shows.
TEST(UserDetailTest, NoDefaultsButCommunityCount)
{
    const UserDetail d = UserDetail::fromJson(object(R"({"id": 5})"));
    for (const OptInt &count : {d.totalOrderCount, d.doingOrderCount, d.deliveringOrderCount, d.maxOrderCount,
                                d.takingOrderCount, d.maxTransferCount, d.transferCount})
        EXPECT_EQ(count, std::nullopt);
    EXPECT_EQ(d.isPartTime, std::nullopt);
    EXPECT_EQ(d.communityCount, 0);
    EXPECT_EQ(UserDetail().communityCount, std::nullopt);
}

// The list changes its key between reading and writing, so toJson's output doesn't restore it:
// parsing that JSON again leaves stations unset.
TEST(UserDetailTest, StationsAreReadFromStationsAndWrittenUnderStation)
{
    const UserDetail d = UserDetail::fromJson(object(R"({
      "id": 5, "innerShop": {"id": 1, "name": "店"},
      "stations": [{"id": 1, "name": "a", "location": {"lat": 1, "lng": 2}}, {"id": 2}],
      "tasks": [{"id": 11, "serial": "x"}, {"id": 12}]
    })"));
    ASSERT_EQ(d.stations->size(), 2);
    EXPECT_EQ(d.stations->at(1).id, 2);
    ASSERT_EQ(d.tasks->size(), 2);
    EXPECT_EQ(d.tasks->at(0).serial, QStringLiteral("x"));
    EXPECT_EQ(d.tasks->at(1).community, QString());

    const QJsonObject json = d.toJson();
    EXPECT_FALSE(json.contains(QLatin1String("stations")));
    EXPECT_FALSE(json.contains(QLatin1String("tasks")));
    // The second station came with an id alone: its missing name is written as null, its missing
    // location is left out.
    EXPECT_EQ(json.value(QLatin1String("station")).toArray(),
              QJsonArray({object(R"({"id": 1, "name": "a", "location": {"lat": 1, "lng": 2}})"),
                          object(R"({"id": 2, "name": null})")}));
    EXPECT_EQ(json.value(QLatin1String("innerShop")).toObject(), object(R"({"id": 1, "name": "店"})"));
    EXPECT_EQ(UserDetail::fromJson(json).stations, std::nullopt);

    // station and innerShop get no key when they weren't sent, yet the total of 18 shows that
    // other fields are written although only the id was given.
    const QJsonObject bare = UserDetail::fromJson(object(R"({"id": 5})")).toJson();
    EXPECT_FALSE(bare.contains(QLatin1String("station")));
    EXPECT_FALSE(bare.contains(QLatin1String("innerShop")));
    EXPECT_EQ(bare.size(), 18);
}

// Both types read and write the same three keys. An unknown key such as extra is dropped, and a
// missing one is written as null, so an empty input still gives all three.
TEST(PeopleModelsTest, ButlersAndTransferObjects)
{
    const char *fixture = R"({"id": 3, "name": "李", "workingState": 1, "extra": true})";
    const QJsonObject expected = object(R"({"id": 3, "name": "李", "workingState": 1})");
    EXPECT_EQ(Butlers::fromJson(object(fixture)).toJson(), expected);
    EXPECT_EQ(TransferObject::fromJson(object(fixture)).toJson(), expected);
    EXPECT_EQ(Butlers::fromJson({}).toJson(), object(R"({"id": null, "name": null, "workingState": null})"));
}

// distance is read but not written, while keys that weren't sent, such as title and orderId, still
// appear in the output.
TEST(MissionPlanTest, DefaultsAndKeys)
{
    const MissionPlan m = MissionPlan::fromJson(object(R"({"lat": 31.2, "lon": 121.5, "missionPlanType": "PICK"})"));
    EXPECT_EQ(m.scheduleType, 1);
    EXPECT_EQ(m.distance, 0);
    EXPECT_EQ(m.isButlerAutoDispatch, true);
    EXPECT_EQ(m.lon, 121.5);
    const QJsonObject json = m.toJson();
    EXPECT_FALSE(json.contains(QLatin1String("distance")));
    EXPECT_EQ(keys(json), keyList({"lat", "lon", "title", "address", "time", "stationId", "orderId", "missionPlanType",
                                   "scheduleType", "isButlerAutoDispatch"}));

    // A sent value wins over the default even when it is false, which matters for
    // isButlerAutoDispatch because its default is true.
    const MissionPlan set = MissionPlan::fromJson(
        object(R"({"scheduleType": 4, "distance": 850, "isButlerAutoDispatch": false})"));
    EXPECT_EQ(set.scheduleType, 4);
    EXPECT_EQ(set.distance, 850);
    EXPECT_EQ(set.isButlerAutoDispatch, false);
}

// The text is derived from status while parsing and isn't written back. A null or missing status
// must not be taken for 0, or it would get the text that belongs to 0.
TEST(WorkStatusLogTest, StatusTexts)
{
    const struct
    {
        const char *json;
        OptText text;
    } cases[] = {
        {R"({"status": 1, "timestamp": 5})", QStringLiteral("上线")},
        {R"({"status": 0})", QStringLiteral("下线")},
        {R"({"status": 2})", std::nullopt},
        {R"({"status": null})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WorkStatusLog::fromJson(object(c.json)).statusText, c.text) << c.json;
    EXPECT_EQ(WorkStatusLog::fromJson(object(R"({"status": 1, "timestamp": 5})")).toJson(),
              object(R"({"status": 1, "timestamp": 5})"));
}

} // namespace
