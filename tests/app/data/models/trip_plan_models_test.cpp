/*
 * Checks how the trip plan models turn JSON into fields and back. Tests parse a literal with
 * fromJson, look at the fields, and compare toJson with a complete expected object, so a missing
 * key fails as surely as an extra one. The two directions are not mirror images: a stop reads
 * smsUsers but writes smsUserIds, and several fields that are read are not written. Absent input
 * becomes a concrete default for some fields and nullopt for others, and a CurrentPlan built
 * without JSON differs from one parsed from an empty object.
 */
#include "data/models/trip_plan_models.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

TEST(TravelStationTest, OnlyIdGivesDefaultsAndSevenKeys)
{
    const TravelStation s = TravelStation::fromJson(object(R"({"id": 4})"));
    EXPECT_EQ(s.isFinish, false);
    EXPECT_EQ(s.isArrived, false);
    EXPECT_TRUE(s.smsUsers.isEmpty());
    EXPECT_EQ(s.cnt, std::nullopt);
    // The nullable fields must appear as explicit nulls here, while smsUserIds with no receivers
    // is an empty string and not null.
    EXPECT_EQ(s.toJson(), object(R"({"id": 4, "name": null, "lat": null, "lon": null,
                                      "isFinish": false, "cnt": null, "smsUserIds": ""})"));
    // For a stop, parsing an empty object gives the same value as plain construction. CurrentPlan
    // does not keep this rule.
    EXPECT_EQ(TravelStation(), TravelStation::fromJson({}));
}

TEST(TravelStationTest, ReceiversAreWrittenAsTheirIds)
{
    // Ids are joined in list order, not sorted, so 12 before 7 stays "12,7". The last row is 2^53
    // + 1, which a double cannot hold: it passes only if the id stays a 64-bit integer from
    // parsing to text.
    const struct
    {
        const char *json;
        const char *ids;
    } cases[] = {
        {R"({"smsUsers": [{"id": 3}, {"id": 8}]})", "3,8"},
        {R"({"smsUsers": [{"id": 12}, {"id": 7, "notifyType": 1}]})", "12,7"},
        {R"({"smsUsers": []})", ""},
        // A receiver without an id is left out rather than sent as "null".
        {R"({"smsUsers": [{"id": 3}, {"name": "no id"}, {"id": null}, {"id": 8}]})", "3,8"},
        {R"({"smsUsers": [{"name": "no id"}]})", ""},
        {R"({"smsUsers": [{"id": 9007199254740993}]})", "9007199254740993"},
    };
    for (const auto &c : cases) {
        const QJsonObject json = TravelStation::fromJson(object(c.json)).toJson();
        EXPECT_EQ(json.value(QLatin1String("smsUserIds")).toString(), QString::fromLatin1(c.ids)) << c.json;
        // The list that was read must not be sent back next to the id string.
        EXPECT_FALSE(json.contains(QLatin1String("smsUsers")));
    }
}

TEST(TravelStationTest, AutoReturnTimeAndArrivalAreNotWritten)
{
    const TravelStation s = TravelStation::fromJson(object(
        R"({"id": 1, "autoRtnTime": 1700000000, "estimateArriveTime": 5, "isArrived": true,
            "isFinish": true, "cnt": 3, "lat": 31.5, "lon": 121.25, "name": "站"})"));
    EXPECT_EQ(s.estimateArriveTime, 5);
    EXPECT_TRUE(s.isArrived);
    // estimateArriveTime and isArrived were parsed above, yet they and autoRtnTime are absent from
    // this object, so writing one of them would fail the comparison.
    EXPECT_EQ(s.toJson(), object(R"({"id": 1, "name": "站", "lat": 31.5, "lon": 121.25,
                                      "isFinish": true, "cnt": 3, "smsUserIds": ""})"));
}

TEST(CurrentPlanTest, ParsedFromEmptyObject)
{
    // Parsing fills in more than construction does: the stop list is an empty list and the target
    // a default object, although neither was sent. Only points stays null, which keeps "no route
    // sent" apart from an empty route.
    const CurrentPlan p = CurrentPlan::fromJson({});
    EXPECT_EQ(p.travelStations, QList<TravelStation>());
    EXPECT_EQ(p.planStart, false);
    EXPECT_EQ(p.autoRtnTime, 0);
    EXPECT_EQ(p.autoRtnFirstTime, -1);
    EXPECT_EQ(p.currentTarget, CurrentTarget());
    EXPECT_EQ(p.points, std::nullopt);
    EXPECT_EQ(p.toJson(), object(R"({"id": null, "travelStations": [], "current": null,
                                      "planStart": false, "autoRtnFirstTime": -1})"));
}

TEST(CurrentPlanTest, BuiltWithoutJsonHasNoStopList)
{
    // Without parsing, the stop list is nullopt, and toJson then drops its key altogether. The
    // null id and current are still written as null, so a null list and a null scalar are treated
    // differently.
    const CurrentPlan p;
    EXPECT_EQ(p.travelStations, std::nullopt);
    EXPECT_EQ(p.currentTarget, std::nullopt);
    EXPECT_EQ(p.autoRtnFirstTime, -1);
    EXPECT_EQ(p.toJson(), object(R"({"id": null, "current": null, "planStart": false,
                                      "autoRtnFirstTime": -1})"));
}

TEST(CurrentPlanTest, FullPlanAndSharedEdits)
{
    const CurrentPlan parsed = CurrentPlan::fromJson(object(R"({
      "id": 77, "current": 1, "planStart": true, "autoRtnTime": 1700000000,
      "autoRtnFirstTime": 1699990000, "estimateArriveTime": 1700000300,
      "points": [[{"lat": 1, "lng": 2}, {"lat": 1.5, "lng": 2.5}], []],
      "currentTarget": {"id": 5, "name": "t", "isArrived": true},
      "travelStations": [{"id": 5, "smsUsers": [{"id": 1}]}, {"id": 6}]
    })"));
    // A fatal check, so that a shorter list ends the test before the edit of index 1 below.
    ASSERT_EQ(parsed.travelStations->size(), 2);
    EXPECT_EQ(parsed.points->size(), 2);
    EXPECT_EQ(parsed.currentTarget->isArrived, true);
    EXPECT_EQ(parsed.currentTarget->isFinish, std::nullopt);

    // make_shared copies the parsed plan once, and the second pointer refers to that same copy. An
    // edit through editor is therefore seen through page: two stops become one. The const on the
    // pointers does not protect the plan they point to.
    const CurrentPlanPtr page = std::make_shared<CurrentPlan>(parsed);
    const CurrentPlanPtr editor = page;
    (*editor->travelStations)[1].cnt = 4;
    editor->travelStations->removeLast();
    EXPECT_EQ(page->travelStations->size(), 1);

    const QJsonObject json = parsed.toJson();
    // points, currentTarget, autoRtnTime and estimateArriveTime were all sent in the input, but a
    // full plan still writes just these five keys.
    EXPECT_EQ(keys(json), keyList({"id", "travelStations", "current", "planStart", "autoRtnFirstTime"}));
    EXPECT_EQ(json.value(QLatin1String("travelStations"))
                  .toArray()
                  .at(0)
                  .toObject()
                  .value(QLatin1String("smsUserIds"))
                  .toString(),
              QStringLiteral("1"));
}

TEST(CurrentTargetTest, IsFinishIsNullWhenAbsent)
{
    // The two flags differ when absent: parsing leaves isFinish null but turns isArrived into
    // false. Only a target built without JSON has a null isArrived.
    const CurrentTarget t = CurrentTarget::fromJson(object(R"({"id": 1})"));
    EXPECT_EQ(t.isFinish, std::nullopt);
    EXPECT_EQ(t.isArrived, false);
    EXPECT_EQ(CurrentTarget().isArrived, std::nullopt);
    // isArrived holds a value here and still gets no key.
    EXPECT_EQ(t.toJson(), object(R"({"id": 1, "name": null, "lat": null, "lon": null,
                                      "isFinish": null, "cnt": null})"));
}

TEST(TripPlanModelsTest, RecentLineDepartPointAndPlanResult)
{
    EXPECT_EQ(RecentLine::fromJson(object(R"({"id": 1})")).stations, std::nullopt);
    EXPECT_EQ(RecentLine::fromJson(object(R"({"stations": [{"id": 1}, {"id": 2}]})")).stations->size(), 2);

    EXPECT_EQ(DepartPoint::fromJson(object(R"({"id": 1, "remark": "门口", "lat": 1})")).toJson(),
              object(R"({"id": 1, "remark": "门口", "lat": 1, "lon": null})"));

    const TravelPlanResult bare = TravelPlanResult::fromJson(object(R"({"id": 1})"));
    EXPECT_EQ(bare.stations, std::nullopt);
    EXPECT_EQ(bare.orders, std::nullopt);
    EXPECT_EQ(bare.points, std::nullopt);
    // The absent lists lose their keys, while the absent scalars are written as null.
    EXPECT_EQ(bare.toJson(), object(R"({"id": 1, "vehicleId": null, "currentStation": null,
                                         "status": null})"));

    const TravelPlanResult full = TravelPlanResult::fromJson(object(R"({
      "id": 1, "vehicleId": 2, "currentStation": 10, "status": 1, "points": [[]],
      "stations": [{"id": 10, "name": "a", "latitude": 31, "longitude": 121,
                    "orders": [{"id": 100, "title": "o", "deliveryStatus": 2}]},
                   {"id": 11}],
      "orders": [{"id": 100, "latitude": 31.5, "longitude": 121.5}]
    })"));
    ASSERT_EQ(full.stations->size(), 2);
    EXPECT_EQ(full.stations->at(0).orders->at(0).deliveryStatus, 2);
    // Orders are optional per station: the first one has a list, the second keeps null instead of
    // an empty list.
    EXPECT_EQ(full.stations->at(1).orders, std::nullopt);
    const QJsonObject json = full.toJson();
    // points was sent as a list holding one empty list, so this shows that the key is dropped even
    // when there is a value.
    EXPECT_FALSE(json.contains(QLatin1String("points")));
    // The null orders list of station 11 is left out, but its name and coordinates are written as
    // null.
    EXPECT_EQ(json.value(QLatin1String("stations")).toArray().at(1).toObject(),
              object(R"({"id": 11, "name": null, "latitude": null, "longitude": null})"));
    EXPECT_EQ(json.value(QLatin1String("orders")).toArray().at(0).toObject(),
              object(R"({"id": 100, "title": null, "deliveryStatus": null, "latitude": 31.5,
                         "longitude": 121.5})"));
}

} // namespace
