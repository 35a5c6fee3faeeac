/*
 * Checks the vehicle, cabinet, tire pressure and RTC models against JSON that is partial, null or
 * of the wrong type. Parsing replaces many missing values with defaults, while construction
 * without JSON leaves the vehicle fields null. The cargo box password falls back to an application
 * setting that can come from the environment. toJson writes fewer fields than fromJson reads, so
 * the tests compare key sets as well as values. The same field may have different defaults in
 * VehicleModel and VehicleDetailModel.
 */
#include "data/models/vehicle_models.h"

#include "env/app_settings.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

// Shared by the absent-key and the explicit-null case, which must give the same result. An
// optional compared with a plain value passes only if it holds one, so a check against 0 or
// QString() also rejects null.
void expectVehicleDefaults(const VehicleModel &v)
{
    EXPECT_EQ(v.battery, 0.0);
    EXPECT_EQ(v.heading, 0.0);
    for (const OptInt &count : {v.totalOrderCount, v.maxOrderCount, v.doingOrderCount, v.loadedOrderCount,
                                v.unloadOrderCount, v.workingStateTime})
        EXPECT_EQ(count, 0);
    EXPECT_EQ(v.networkStatus, -1);
    EXPECT_EQ(v.chargeStatus, -1);
    // This default is -2, unlike the -1 of the two statuses above.
    EXPECT_EQ(v.electricStatus, -2);
    EXPECT_EQ(v.cabinetLocked, false);
    EXPECT_EQ(v.operateAble, false);
    EXPECT_EQ(v.bleName, QString());
    EXPECT_EQ(v.alertMsg, QString());
    EXPECT_EQ(v.bindCommunities, QJsonArray());
    // The expected value is asked from the setting and not written out, so the check holds
    // whatever the default is.
    EXPECT_EQ(v.pwd, AppSettings::defaultCargoBoxPassword());
    EXPECT_EQ(v.openStatus, std::nullopt);
    EXPECT_EQ(v.workingState, std::nullopt);
    EXPECT_EQ(v.isLocked, std::nullopt);
    EXPECT_EQ(v.latency, std::nullopt);
    EXPECT_EQ(v.location, std::nullopt);
    EXPECT_EQ(v.currentAtStation, std::nullopt);
    EXPECT_EQ(v.currentTarget, std::nullopt);
}

TEST(VehicleModelTest, OnlyIdOrNullsGiveTheDefaults)
{
    expectVehicleDefaults(VehicleModel::fromJson(object(R"({"id": 3})")));
    expectVehicleDefaults(VehicleModel::fromJson(object(R"({
      "id": 3, "battery": null, "heading": null, "totalOrderCount": null, "maxOrderCount": null,
      "doingOrderCount": null, "loadedOrderCount": null, "unloadOrderCount": null,
      "workingStateTime": null, "networkStatus": null, "chargeStatus": null,
      "electricStatus": null, "cabinetLocked": null, "operateAble": null, "bleName": null,
      "alertMsg": null, "bindCommunities": null, "pwd": null, "openStatus": null,
      "workingState": null, "isLocked": null, "latency": null, "location": null,
      "currentAtStation": null, "currentTarget": null, "startDeviceImei": null
    })")));
    // Built without JSON, every field is null, bleName included.
    const VehicleModel empty;
    EXPECT_EQ(empty.bleName, std::nullopt);
    EXPECT_EQ(empty.pwd, std::nullopt);
    EXPECT_EQ(empty.battery, std::nullopt);
}

TEST(VehicleModelTest, PasswordFallsBackToTheSetting)
{
    // The variable must take effect on the next parse, and removing it must bring the default
    // back, so the setting cannot be read once and kept. The environment belongs to the whole
    // process: without the unset, later tests would see this value.
    qputenv("BOOTVANE_DEFAULT_CARGO_BOX_PASSWORD", "123098");
    EXPECT_EQ(VehicleModel::fromJson(object(R"({"id": 1})")).pwd, QStringLiteral("123098"));
    qunsetenv("BOOTVANE_DEFAULT_CARGO_BOX_PASSWORD");
    EXPECT_EQ(VehicleModel::fromJson(object(R"({"id": 1})")).pwd, AppSettings::defaultCargoBoxPassword());
}

TEST(VehicleModelTest, PasswordOfAnyType)
{
    // Whatever its JSON type, the password ends up as text. A number loses its form, so 12.0
    // becomes "12", and a leading zero survives only when the password is sent as a string.
    const struct
    {
        const char *json;
        const char *pwd;
    } cases[] = {
        {R"({"pwd": 123456})", "123456"},
        {R"({"pwd": "012345"})", "012345"},
        {R"({"pwd": 12.0})", "12"},
        {R"({"pwd": true})", "true"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VehicleModel::fromJson(object(c.json)).pwd, QString::fromLatin1(c.pwd)) << c.json;
}

TEST(VehicleModelTest, OpenStatusMapping)
{
    // Only the whole numbers 0, 1, 11 and 12 map to a status. Other numbers give null, and so do
    // the string "1" and 1.5: nothing is converted or rounded to a nearby status.
    const struct
    {
        const char *json;
        std::optional<VehicleStatus> status;
    } cases[] = {
        {R"({"openStatus": 0})", VehicleStatus::Shutdown},
        {R"({"openStatus": 1})", VehicleStatus::Startup},
        {R"({"openStatus": 11})", VehicleStatus::StartupInProgress},
        {R"({"openStatus": 12})", VehicleStatus::ShutdownInProgress},
        {R"({"openStatus": 2})", std::nullopt},
        {R"({"openStatus": 5})", std::nullopt},
        {R"({"openStatus": "1"})", std::nullopt},
        {R"({"openStatus": 1.5})", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VehicleModel::fromJson(object(c.json)).openStatus, c.status) << c.json;
    EXPECT_EQ(vehicleStatusText(VehicleStatus::StartupInProgress), QStringLiteral("VehicleStatus.StartupInProgress"));
}

TEST(VehicleModelTest, ToJsonWritesAtMostNineKeys)
{
    // With no location its key is left out, which gives eight keys. The null workingState and
    // isLocked are still written, so location is the one optional key here.
    const QJsonObject noLocation = VehicleModel::fromJson(object(R"({"id": 3, "name": "A"})")).toJson();
    EXPECT_EQ(noLocation, object(R"({"id": 3, "name": "A", "battery": 0, "workingState": null,
                                      "totalOrderCount": 0, "doingOrderCount": 0,
                                      "isLocked": null, "bindCommunities": []})"));

    // Adds a location, which brings the count to nine. The password, bleName, heading, latency,
    // currentAtStation and currentTarget are all sent too, and none of them may add a key.
    const VehicleModel full = VehicleModel::fromJson(object(R"({
      "id": 3, "name": "A", "battery": 80.5, "workingState": 1, "isLocked": true,
      "bindCommunities": ["c1", 2], "location": {"lat": 1, "lng": 2}, "pwd": "x",
      "bleName": "BLE-3", "heading": 1.57, "latency": -1,
      "currentAtStation": {"id": 9, "smsUsers": [{"id": 1}]}, "currentTarget": {"id": 10}
    })"));
    EXPECT_EQ(full.currentAtStation->smsUsers.size(), 1);
    EXPECT_EQ(full.currentTarget->id, 10);
    // A negative latency is kept as sent, not turned into null or zero.
    EXPECT_EQ(full.latency, -1);
    const QJsonObject json = full.toJson();
    EXPECT_EQ(json.size(), 9);
    // The entries keep their own types: a string and a number come back side by side.
    EXPECT_EQ(json.value(QLatin1String("bindCommunities")).toArray(), QJsonArray({QStringLiteral("c1"), 2}));
    EXPECT_FALSE(json.contains(QLatin1String("pwd")));
}

TEST(VehicleDetailModelTest, CabinetsNullUnlessSent)
{
    // These defaults are not those of VehicleModel: there an absent battery is 0 and workingState
    // is null, here it is the other way round.
    const VehicleDetailModel bare = VehicleDetailModel::fromJson(object(R"({"id": 3})"));
    EXPECT_EQ(bare.cabinets, std::nullopt);
    EXPECT_EQ(bare.workingState, 0);
    EXPECT_EQ(bare.waitingEndTime, 0);
    EXPECT_EQ(bare.workingStateTime, 0);
    EXPECT_EQ(bare.dispatchStateName, QString());
    EXPECT_EQ(bare.battery, std::nullopt);
    // The null cabinet list has no key, and neither has dispatchStateName, although it holds an
    // empty string.
    EXPECT_EQ(keys(bare.toJson()), keyList({"battery", "doingOrderCount", "id", "name", "totalOrderCount",
                                            "workingState", "workingStateTime", "waitingEndTime"}));

    const VehicleDetailModel empty = VehicleDetailModel::fromJson(object(R"({"cabinets": [], "dispatchState": 2})"));
    // An empty list that was sent stays a list, so "no cabinets" can be told apart from "cabinets
    // not sent".
    EXPECT_EQ(empty.cabinets, QList<Cabinet>());
    EXPECT_EQ(empty.toJson().value(QLatin1String("cabinets")).toArray(), QJsonArray());
    EXPECT_EQ(VehicleDetailModel().workingState, std::nullopt);
}

TEST(CabinetTest, DefaultsKeysAndSharedHandle)
{
    const VehicleDetailModel d = VehicleDetailModel::fromJson(object(R"({
      "cabinets": [{"cabinetId": 1, "cabinetIndex": 0, "commandKey": "k", "isLocked": true,
                    "maxOrderCount": 2, "loadedOrderCount": 1},
                   {"cabinetId": 2}]
    })"));
    ASSERT_EQ(d.cabinets->size(), 2);
    // The reference points into the list of d, so it is valid only while d lives and is not
    // changed; d is const.
    const Cabinet &second = d.cabinets->at(1);
    // The two counts differ when absent: loaded falls back to 0, but the maximum stays null.
    EXPECT_EQ(second.loadedOrderCount, 0);
    EXPECT_EQ(second.maxOrderCount, std::nullopt);
    // This cabinet was sent with cabinetId alone, so the other eight keys are written even without
    // a value from the input.
    EXPECT_EQ(keys(second.toJson()), keyList({"cabinetId", "cabinetIndex", "commandKey", "deviceBind", "lockedFeedback",
                                              "unlockedFeedback", "isLocked", "maxOrderCount", "loadedOrderCount"}));

    // Copies the cabinet out of the list. The two pointers share that copy, so the edit from 2 to
    // 4 shows through both, while the list in d is not touched.
    const CabinetPtr shown = std::make_shared<Cabinet>(d.cabinets->at(0));
    const CabinetPtr editor = shown;
    editor->maxOrderCount = 4;
    EXPECT_EQ(shown->maxOrderCount, 4);
}

TEST(TirePressureAndRtcTest, DefaultsAndKeys)
{
    const TirePressure t = TirePressure::fromJson(object(R"({"tplf": 230, "tprb": "x"})"));
    EXPECT_EQ(t.tplf, 230);
    // A string where a number is expected counts as absent, not as zero.
    EXPECT_EQ(t.tprb, std::nullopt);
    // Null readings keep their keys: one usable value was sent, eight keys are written.
    EXPECT_EQ(t.toJson().size(), 8);

    const RtcInfoRs bare = RtcInfoRs::fromJson(object(R"({"appId": "a", "vehicleId": 5})"));
    // The input carries vehicleId 5 and the model still holds -1, so this field is not taken from
    // JSON. toJson does not write it either.
    EXPECT_EQ(bare.vehicleId, -1);
    EXPECT_EQ(bare.cameraList, std::nullopt);
    EXPECT_EQ(bare.toJson(), object(R"({"appId": "a", "roomName": null, "token": null})"));
    EXPECT_EQ(RtcInfoRs().vehicleId, -1);

    const RtcInfoRs full = RtcInfoRs::fromJson(object(R"({
      "roomName": "r", "token": "t",
      "cameraList": [{"type": "front", "name": "前", "flip": true}, {"type": "back"}]
    })"));
    ASSERT_EQ(full.cameraList->size(), 2);
    EXPECT_EQ(full.cameraList->at(0).flip, true);
    // flip has no default: a camera sent without it keeps null, and toJson writes that null.
    EXPECT_EQ(full.cameraList->at(1).flip, std::nullopt);
    EXPECT_EQ(full.toJson().value(QLatin1String("cameraList")).toArray().at(1).toObject(),
              object(R"({"type": "back", "name": null, "flip": null})"));
}

} // namespace
