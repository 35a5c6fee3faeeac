/*
 * Checks the community, shop, group and shift models against JSON fixtures. Reading keeps the
 * difference between an absent list and an empty one, and writing preserves it by leaving out the
 * key or writing an empty array. Shift entries can be read in two ways: fromJson fills a missing
 * number with a default, whereas tryFromJson reports failure, and a failing entry makes the shift
 * that holds it fail too.
 */
#include "data/models/community_models.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

// The three types share one shape. The unknown key "extra" is dropped, and absent fields are
// written as null instead of being left out.
TEST(CommunityModelsTest, NamedModelsWriteIdAndName)
{
    const QJsonObject fixture = object(R"({"id": 4, "name": "花园", "extra": 1})");
    const QJsonObject expected = object(R"({"id": 4, "name": "花园"})");
    EXPECT_EQ(Community::fromJson(fixture).toJson(), expected);
    EXPECT_EQ(Communities::fromJson(fixture).toJson(), expected);
    EXPECT_EQ(InnerShopModel::fromJson(fixture).toJson(), expected);
    EXPECT_EQ(InnerShopModel::fromJson({}).toJson(), object(R"({"id": null, "name": null})"));
}

// An explicit null for a list counts as absent: it reads as null and its key is not written again.
// An empty array stays an empty list. The name behaves differently and is written as null.
TEST(CommunityGroupTest, AbsentListsStayNullEmptyListsAreWritten)
{
    const CommunityGroupListItem bare = CommunityGroupListItem::fromJson(
        object(R"({"id": 1, "name": "g", "communities": null})"));
    EXPECT_EQ(bare.butlers, std::nullopt);
    EXPECT_EQ(bare.communities, std::nullopt);
    EXPECT_EQ(bare.toJson(), object(R"({"id": 1, "name": "g"})"));

    const CommunityGroupListItem empty = CommunityGroupListItem::fromJson(object(R"({"id": 1, "butlers": []})"));
    EXPECT_EQ(empty.butlers, QList<Butlers>());
    EXPECT_EQ(empty.toJson(), object(R"({"id": 1, "name": null, "butlers": []})"));

    const CommunityGroupListItem full = CommunityGroupListItem::fromJson(object(R"({
      "id": 1, "name": "g",
      "butlers": [{"id": 7, "name": "b1", "workingState": 1}, {"id": 8}],
      "communities": [{"id": 2, "name": "c"}]
    })"));
    ASSERT_EQ(full.butlers->size(), 2);
    EXPECT_EQ(full.butlers->at(1).id, 8);
    EXPECT_EQ(CommunityGroupListItem::fromJson(full.toJson()), full);
}

// The list of arranged users is left out of the output when absent, while the other unset fields
// appear as null and the flag as false.
TEST(ArrangeItemTest, DefaultsAndKeys)
{
    const ArrangeItem a = ArrangeItem::fromJson(object(R"({"arrangeId": null, "name": "早班"})"));
    EXPECT_EQ(a.innerShopArrangeEnabled, false);
    EXPECT_EQ(a.arrangedUsers, std::nullopt);
    EXPECT_EQ(a.toJson(), object(R"({"arrangeId": null, "name": "早班", "date": null,
                                      "beginAt": null, "endAt": null,
                                      "innerShopArrangeEnabled": false})"));

    const ArrangeItem full = ArrangeItem::fromJson(object(R"({
      "arrangeId": 3, "date": "2024-05-01", "beginAt": "08:00", "endAt": "12:00",
      "innerShopArrangeEnabled": true,
      "arrangedUsers": [{"userId": 1, "name": "a", "isPartTime": false, "onlineSecondsOfDay": 60},
                        {"userId": 2, "onlineSecondsOfDay": 59.9}]
    })"));
    ASSERT_EQ(full.arrangedUsers->size(), 2);
    EXPECT_EQ(full.arrangedUsers->at(0).onlineSecondsOfDay, 60);
    // Fractions are cut off, not rounded: 59.9 becomes 59, and 59 is also what is written back.
    EXPECT_EQ(full.arrangedUsers->at(1).onlineSecondsOfDay, 59);
    EXPECT_EQ(full.arrangedUsers->at(1).isPartTime, std::nullopt);
    EXPECT_EQ(full.toJson().value(QLatin1String("arrangedUsers")).toArray().at(1).toObject(),
              object(R"({"userId": 2, "name": null, "isPartTime": null, "onlineSecondsOfDay": 59})"));
}

TEST(ArrangeItemTest, AnEntryWithoutOnlineSecondsCannotBeParsed)
{
    EXPECT_FALSE(ArrangedUser::tryFromJson(object(R"({"userId": 1})")));
    EXPECT_FALSE(ArrangedUser::tryFromJson(object(R"({"onlineSecondsOfDay": "60"})")));
    // 1e2 is a whole number in JSON, so it is accepted as 100; the quoted "60" above is a text and
    // is refused.
    EXPECT_EQ(ArrangedUser::tryFromJson(object(R"({"onlineSecondsOfDay": 1e2})"))->onlineSecondsOfDay, 100);
    // The plain fromJson does not fail on the same input but falls back to 0.
    EXPECT_EQ(ArrangedUser::fromJson(object(R"({"userId": 1})")).onlineSecondsOfDay, 0);

    // One bad entry is enough: the second user has no seconds, so the whole item fails although
    // the first is fine. Having no list at all is no failure.
    EXPECT_FALSE(ArrangeItem::tryFromJson(object(R"({"arrangedUsers": [{"onlineSecondsOfDay": 1}, {"userId": 2}]})")));
    EXPECT_TRUE(ArrangeItem::tryFromJson(object(R"({"arrangedUsers": [{"onlineSecondsOfDay": 1}]})")));
    EXPECT_TRUE(ArrangeItem::tryFromJson(object(R"({"name": "no people"})")));
}

} // namespace
