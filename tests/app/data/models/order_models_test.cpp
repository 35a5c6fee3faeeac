/*
 * Checks the order models: the task as listed, the detailed order with its goods and abnormal
 * reports, and the locations in them. Each test reads a JSON fixture, looks at the fields, and
 * often compares what toJson writes. Three states are kept apart throughout: a field given in
 * JSON, one filled with a default because the JSON lacked it or had the wrong type, and one left
 * null because the object was built without JSON. The output covers only part of what is read, so
 * a model does not always survive a round trip.
 */
#include "data/models/order_models.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

// Sets every field with a value unlike its default, so a field that is not read shows up. The
// extension has two entries with different packageCount values, and originTypeName decides which
// one counts.
constexpr const char *kFullOrder = R"({
  "id": 101, "serial": "S-1", "title": "T", "contactNumber": "139", "pickAddress": "P",
  "pickLocation": {"lat": 31.1, "lng": 121.2}, "deliveryAddress": "D",
  "deliveryLocation": {"lat": 31.3, "lng": 121.4}, "receiverName": "R", "receiverMobile": "138",
  "community": "C", "taskType": 1, "taskStatus": 14, "stationId": 5, "vehicleName": "V-07",
  "cabinetIndex": 2, "planFinishTime": 1700000000, "planArriveTime": 1700000100,
  "vehicleArriveTime": 1700000200, "userOrderTime": 1699999000, "remark": "rm",
  "pickCode": "pc", "cargoSpace": "cs", "orderFinishTime": 1700000300, "butlerName": "bn",
  "butlerMobile": "bm", "loaderName": "ln", "loaderMobile": "lm", "riderName": "rn",
  "riderMobile": "rmb", "cargoNum": 3, "cargoWeight": 1.25, "abnormalCategory": 1,
  "isInner": true, "deliveryType": 2, "scheduleType": 3, "notAutoDispatchTo": 4,
  "preDispatchType": 1, "isPackaged": true, "distance": 12.5, "originType": 1010,
  "originTypeName": "A",
  "extension": {"A": {"packageCount": 3, "openCabinetCode": "9911"}, "B": {"packageCount": 5}}
})";

// Covers texts, integers, fractions, bools and nested objects.
TEST(TaskModelTest, ReadsEveryField)
{
    const TaskModel t = TaskModel::fromJson(object(kFullOrder));
    EXPECT_EQ(t.id, 101);
    EXPECT_EQ(t.serial, QStringLiteral("S-1"));
    EXPECT_EQ(t.pickLocation->lat, 31.1);
    EXPECT_EQ(t.deliveryLocation->lng, 121.4);
    EXPECT_EQ(t.taskStatus, 14);
    EXPECT_EQ(t.planArriveTime, 1700000100);
    EXPECT_EQ(t.cargoWeight, 1.25);
    EXPECT_EQ(t.isInner, true);
    EXPECT_EQ(t.isPackaged, true);
    EXPECT_EQ(t.distance, 12.5);
    EXPECT_EQ(t.originType, 1010);
    ASSERT_TRUE(t.extension);
    // originTypeName is "A", so the entry under "A" with 3 packages is taken and not the one under
    // "B" with 5.
    EXPECT_EQ(t.extension->packageCount, 3);
    EXPECT_EQ(t.extension->openCabinetCode, QStringLiteral("9911"));
    EXPECT_EQ(t.extension->orderCount, std::nullopt);
    EXPECT_EQ(t.extension->plannedLeaveTime, std::nullopt);
}

TEST(TaskModelTest, AbsentAndNullKeysGiveTheDefaults)
{
    // An absent key and an explicit null must lead to the same result, so both fixtures run
    // through the same checks.
    const char *fixtures[] = {
        R"({"id": 1})",
        R"({"id": 1, "community": null, "isInner": null, "notAutoDispatchTo": null,
            "preDispatchType": null, "isPackaged": null, "distance": null,
            "planArriveTime": null, "vehicleArriveTime": null, "serial": null})",
    };
    for (const char *fixture : fixtures) {
        const TaskModel t = TaskModel::fromJson(object(fixture));
        // Only some fields have a default; serial, the locations and the extension below stay
        // null.
        EXPECT_EQ(t.community, QString());
        EXPECT_EQ(t.isInner, false);
        EXPECT_EQ(t.notAutoDispatchTo, 0);
        EXPECT_EQ(t.preDispatchType, 0);
        EXPECT_EQ(t.isPackaged, false);
        EXPECT_EQ(t.distance, 0.0);
        EXPECT_EQ(t.planArriveTime, 0);
        EXPECT_EQ(t.vehicleArriveTime, 0);
        EXPECT_EQ(t.serial, std::nullopt);
        EXPECT_EQ(t.pickLocation, std::nullopt);
        EXPECT_EQ(t.extension, std::nullopt);
    }
    // Built without JSON, every field is null.
    const TaskModel empty;
    // The defaults belong to reading JSON and not to the type, so a default-constructed task has
    // null where the tasks above have an empty text, false or 0.
    EXPECT_EQ(empty.community, std::nullopt);
    EXPECT_EQ(empty.isInner, std::nullopt);
    EXPECT_EQ(empty.distance, std::nullopt);
}

TEST(TaskModelTest, ExtensionNeedsBothKeysAndAnObjectEntry)
{
    // In turn: no origin name, no extension, a null name, a null extension, no entry under that
    // name, and an entry that is null or a number. In the last one the name is the number 5, which
    // is not converted to the key "5".
    const char *withoutExtension[] = {
        R"({"extension": {"A": {"packageCount": 3}}})",
        R"({"originTypeName": "A"})",
        R"({"originTypeName": null, "extension": {"A": {"packageCount": 3}}})",
        R"({"originTypeName": "A", "extension": null})",
        R"({"originTypeName": "A", "extension": {"B": {"packageCount": 3}}})",
        R"({"originTypeName": "A", "extension": {"A": null}})",
        R"({"originTypeName": "A", "extension": {"A": 7}})",
        R"({"originTypeName": 5, "extension": {"5": {}}})",
    };
    for (const char *fixture : withoutExtension)
        EXPECT_EQ(TaskModel::fromJson(object(fixture)).extension, std::nullopt) << fixture;

    // Origin names need not be ASCII.
    const TaskModel t = TaskModel::fromJson(
        object(R"({"originTypeName": "美团", "extension": {"美团": {"orderCount": 2}}})"));
    ASSERT_TRUE(t.extension);
    EXPECT_EQ(t.extension->orderCount, 2);
}

// Seven keys of the fixture are read but not written: planArriveTime, vehicleArriveTime,
// notAutoDispatchTo, isPackaged, originType, originTypeName and extension. A field added to the
// output must be added to this list too, since the key sets have to match exactly.
TEST(TaskModelTest, ToJsonWritesTheMarkedKeys)
{
    const QJsonObject full = TaskModel::fromJson(object(kFullOrder)).toJson();
    EXPECT_EQ(keys(full), keyList({"id",
                                   "serial",
                                   "contactNumber",
                                   "pickAddress",
                                   "pickLocation",
                                   "deliveryAddress",
                                   "deliveryLocation",
                                   "receiverName",
                                   "receiverMobile",
                                   "taskType",
                                   "taskStatus",
                                   "vehicleName",
                                   "cabinetIndex",
                                   "planFinishTime",
                                   "userOrderTime",
                                   "remark",
                                   "pickCode",
                                   "title",
                                   "cargoSpace",
                                   "orderFinishTime",
                                   "butlerName",
                                   "butlerMobile",
                                   "loaderName",
                                   "loaderMobile",
                                   "riderName",
                                   "riderMobile",
                                   "cargoNum",
                                   "cargoWeight",
                                   "abnormalCategory",
                                   "isInner",
                                   "community",
                                   "deliveryType",
                                   "scheduleType",
                                   "stationId",
                                   "preDispatchType",
                                   "distance"}));
    EXPECT_EQ(full.value(QLatin1String("pickLocation")).toObject(), object(R"({"lat": 31.1, "lng": 121.2})"));

    const QJsonObject sparse = TaskModel::fromJson(object(R"({"id": 1})")).toJson();
    // A location that is null gets no key, whereas a null text such as serial is written as null.
    EXPECT_FALSE(sparse.contains(QLatin1String("pickLocation")));
    EXPECT_FALSE(sparse.contains(QLatin1String("deliveryLocation")));
    EXPECT_TRUE(sparse.value(QLatin1String("serial")).isNull());
    // toString returns its argument for a value that is not a text. An empty result instead of "x"
    // therefore proves that the key holds an empty text, not a null and not nothing.
    EXPECT_EQ(sparse.value(QLatin1String("community")).toString(QStringLiteral("x")), QString());
}

TEST(TaskModelTest, RoundTripKeepsTheWrittenFields)
{
    const TaskModel original = TaskModel::fromJson(object(kFullOrder));
    const TaskModel again = TaskModel::fromJson(original.toJson());
    // The JSON is compared and not the models, because the fields that are not written make the
    // two models differ.
    EXPECT_EQ(again.toJson(), original.toJson());
    // Fields that toJson leaves out come back with their defaults.
    EXPECT_EQ(again.planArriveTime, 0);
    // Neither the extension nor the origin name is written, so the second reading has nothing to
    // choose an entry with.
    EXPECT_EQ(again.extension, std::nullopt);
    EXPECT_EQ(again.originType, std::nullopt);
}

// A wrong type counts as an absent key: fields with a default get it, the others stay null.
// Nothing is converted, so the text "101" is no id, and 2.5 is not cut to an integer for cargoNum.
TEST(TaskModelTest, WrongTypesGiveNoValue)
{
    const TaskModel t = TaskModel::fromJson(object(
        R"({"id": "101", "serial": 5, "cargoNum": 2.5, "cargoWeight": "1", "isInner": "yes",
            "pickLocation": [1, 2], "community": 3, "distance": "far"})"));
    EXPECT_EQ(t.id, std::nullopt);
    EXPECT_EQ(t.serial, std::nullopt);
    EXPECT_EQ(t.cargoNum, std::nullopt);
    EXPECT_EQ(t.cargoWeight, std::nullopt);
    EXPECT_EQ(t.isInner, false);
    EXPECT_EQ(t.pickLocation, std::nullopt);
    EXPECT_EQ(t.community, QString());
    EXPECT_EQ(t.distance, 0.0);
}

// A location that exists writes both coordinates even when they are null; leaving out the key is
// up to the object that holds the location. Unknown keys such as "x" are dropped.
TEST(LocationTest, WritesBothKeysNullIncluded)
{
    EXPECT_EQ(Location::fromJson({}).toJson(), object(R"({"lat": null, "lng": null})"));
    EXPECT_EQ(PickLocation().toJson(), object(R"({"lat": null, "lng": null})"));
    EXPECT_EQ(DeliveryLocation::fromJson(object(R"({"lat": 1, "lng": 2.5, "x": 0})")).toJson(),
              object(R"({"lat": 1, "lng": 2.5})"));
}

TEST(OrderDetailTest, SignedTypeLabels)
{
    // signedType arrives as a code but the field holds its label. Codes 0 to 3 have one; -1 and 4,
    // just outside that range, give none, and neither does the code given as a text.
    const struct
    {
        const char *json;
        OptText label;
    } cases[] = {
        {R"({"signedType": 0})", QStringLiteral("本人签收")},
        {R"({"signedType": 1})", QStringLiteral("指定位置签收")},
        {R"({"signedType": 2})", QStringLiteral("家人/邻居代收")},
        {R"({"signedType": 3})", QStringLiteral("其他")},
        {R"({"signedType": 4})", std::nullopt},
        {R"({"signedType": -1})", std::nullopt},
        {R"({"signedType": "2"})", std::nullopt},
        {R"({"signedType": null})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OrderDetail::fromJson(object(c.json)).signedType, c.label) << c.json;
}

// After reading JSON the three lists are empty and not null, so callers can go through them
// without a check.
TEST(OrderDetailTest, ListsDefaultToEmptyAndOnlyAbnormalListIsWritten)
{
    const OrderDetail d = OrderDetail::fromJson(object(R"({"id": 9})"));
    EXPECT_EQ(d.cargoList, QList<Goods>());
    EXPECT_EQ(d.abnormalList, QList<AbnormalModel>());
    EXPECT_EQ(d.signedImageList, QStringList());
    EXPECT_EQ(d.isCanceled, false);
    EXPECT_EQ(d.isAddressModifyAble, false);

    const QJsonObject json = d.toJson();
    EXPECT_EQ(json.value(QLatin1String("abnormalList")).toArray(), QJsonArray());
    // The first four are not written at all. The locations are missing because they are null here;
    // with a value, orderLocation does appear, as the test of nested lists shows.
    for (const char *key : {"cargoList", "signedImageList", "signedType", "stationName", "finishedLocation",
                            "pickLocation", "deliveryLocation", "orderLocation"})
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    // Catches a key that is added or lost without being named in this test.
    EXPECT_EQ(json.size(), 34);

    // Built without JSON: only the cargo list exists; toJson still writes an empty array.
    const OrderDetail empty;
    EXPECT_EQ(empty.cargoList, QList<Goods>());
    EXPECT_EQ(empty.abnormalList, std::nullopt);
    EXPECT_EQ(empty.signedImageList, std::nullopt);
    // The list is null in this object, but the output has an empty array for it, the same as for
    // an order read from JSON.
    EXPECT_EQ(empty.toJson().value(QLatin1String("abnormalList")).toArray(), QJsonArray());
}

// Order matters as the entries are matched by position here, both after reading and in the written
// array.
TEST(OrderDetailTest, NestedListsKeepTheirOrder)
{
    const OrderDetail d = OrderDetail::fromJson(object(R"({
      "abnormalList": [
        {"id": 1, "abnormalType": 2, "imageList": ["a.png", "b.png"], "userMobile": "1"},
        {"id": 2, "abnormalReason": "late"}
      ],
      "cargoList": [{"cargoName": "box", "cargoNum": 2, "cargoWeight": 0.5}, "junk", null],
      "signedImageList": ["s1.jpg", "s2.jpg"],
      "orderLocation": {"lat": 1, "lng": 2}, "finishedLocation": {"lat": 3}
    })"));
    // The second report has no imageList and gets an empty one, while its other unset fields stay
    // null.
    ASSERT_EQ(d.abnormalList->size(), 2);
    EXPECT_EQ(d.abnormalList->at(0).imageList, QStringList({"a.png", "b.png"}));
    EXPECT_EQ(d.abnormalList->at(1).abnormalReason, QStringLiteral("late"));
    EXPECT_EQ(d.abnormalList->at(1).imageList, QStringList());
    // The text "junk" and the null are no objects and are skipped, so one of three entries remains
    // and the order still parses.
    ASSERT_EQ(d.cargoList->size(), 1);
    EXPECT_EQ(d.cargoList->at(0).cargoNum, 2);
    EXPECT_EQ(d.signedImageList, QStringList({"s1.jpg", "s2.jpg"}));
    // A location with only one coordinate is kept, with the other one null.
    EXPECT_EQ(d.finishedLocation->lng, std::nullopt);

    const QJsonArray written = d.toJson().value(QLatin1String("abnormalList")).toArray();
    ASSERT_EQ(written.size(), 2);
    // The entry is written with all ten keys, those the fixture did not set as null, and with its
    // images in the order read.
    EXPECT_EQ(written.at(0).toObject(), object(R"({"id": 1, "orderId": null, "updateTime": null, "userId": null,
                         "userName": null, "userMobile": "1", "abnormalCategory": null,
                         "abnormalType": 2, "abnormalReason": null,
                         "imageList": ["a.png", "b.png"]})"));
    EXPECT_EQ(d.toJson().value(QLatin1String("orderLocation")).toObject(), object(R"({"lat": 1, "lng": 2})"));
}

TEST(GoodsAndAbnormalTypeTest, ToJson)
{
    // Goods write all five keys even when read from an empty object.
    EXPECT_EQ(Goods::fromJson({}).toJson(), object(R"({"cargoName": null, "cargoNum": null, "cargoSpec": null,
                         "cargoUnit": null, "cargoWeight": null})"));
    EXPECT_EQ(AbnormalType(QStringLiteral("车辆故障"), 3).toJson(), object(R"({"name": "车辆故障", "value": 3})"));
    // Built without arguments, a type has an empty name and the value -1, not nulls as the other
    // models do.
    const AbnormalType none;
    EXPECT_EQ(none.name, QString());
    EXPECT_EQ(none.value, -1);
}

} // namespace
