/*
 * Checks that a stored user survives a trip through JSON unchanged, and which counters of the
 * real-time count model start at zero and which stay null. Missing counters are not treated alike,
 * and parsing sets one more of them to zero than construction does.
 */
#include "data/models/real_time_count_model.h"
#include "data/models/user_model.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

TEST(UserModelTest, StoredUserReadsBackUnchanged)
{
    const UserModel user = UserModel::fromJson(object(R"({
      "id": 9, "name": "n", "mobile": "m", "userType": 7, "token": "t", "shopId": 3,
      "shopName": "s", "workingState": 1, "isLimited": true, "extra": 1
    })"));
    EXPECT_EQ(user.userType, 7);
    EXPECT_EQ(user.isLimited, true);
    EXPECT_EQ(UserModel::fromJson(user.toJson()), user);

    const UserModel empty;
    EXPECT_EQ(empty.toJson(), object(R"({"id": null, "name": null, "mobile": null,
                                          "userType": null, "token": null, "shopId": null,
                                          "shopName": null, "workingState": null,
                                          "isLimited": null})"));
    // Explicit nulls must read back as null, not as defaults, or an empty user would change when
    // stored.
    EXPECT_EQ(UserModel::fromJson(empty.toJson()), empty);
}

TEST(RealTimeCountModelTest, ThreeCountersDefaultToZero)
{
    const RealTimeCountModel c = RealTimeCountModel::fromJson(object(R"({"pending": 4})"));
    EXPECT_EQ(c.pending, 4);
    EXPECT_EQ(c.abnormalAddress, 0);
    EXPECT_EQ(c.loaderTaking, 0);
    EXPECT_EQ(c.preparing, 0);
    EXPECT_EQ(c.abnormal, std::nullopt);
    EXPECT_EQ(c.externalDelivering, std::nullopt);

    const QJsonObject json = c.toJson();
    EXPECT_EQ(json.size(), 16);
    // The -1 fallback makes a null or missing key fail, where a fallback of 0 would hide it.
    EXPECT_EQ(json.value(QLatin1String("loader_taking")).toInteger(-1), 0);
    // isNull is false for a missing key, so this also proves that the key is written.
    EXPECT_TRUE(json.value(QLatin1String("abnormal")).isNull());
    EXPECT_FALSE(json.contains(QLatin1String("loaderTaking")));

    EXPECT_EQ(RealTimeCountModel::fromJson(object(R"({"loader_taking": 6})")).loaderTaking, 6);
}

TEST(RealTimeCountModelTest, InitialAndZeroModels)
{
    // preparing is null here, although parsing an object without it gives 0.
    const RealTimeCountModel initial;
    EXPECT_EQ(initial.abnormalAddress, 0);
    EXPECT_EQ(initial.loaderTaking, 0);
    EXPECT_EQ(initial.preparing, std::nullopt);
    EXPECT_EQ(initial.pending, std::nullopt);

    const QJsonObject zero = RealTimeCountModel::zero().toJson();
    EXPECT_EQ(zero.size(), 16);
    // toInteger gives -1 for a null, so each of the 16 values must be a real zero.
    for (const QJsonValue &value : zero)
        EXPECT_EQ(value.toInteger(-1), 0);
}

} // namespace
