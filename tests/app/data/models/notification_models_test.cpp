/*
 * Checks the notification models: recipients, their configuration, sent records and the app
 * version info. Codes that arrive in JSON are turned into display texts while reading, and codes
 * outside the known ones give no text. Neither the codes nor the texts are written back by toJson,
 * so the tests compare the exact output besides the fields that were read.
 */
#include "data/models/notification_models.h"

#include "model_test_support.h"

using namespace app;
using namespace model_test;

namespace {

// An absent notifyType reads as 0, yet the output has no such key, with the default or with a
// given 1. A missing station list gets no key either, while the other unset fields are written as
// null.
TEST(NotifyConfigItemTest, NotifyTypeDefaultsAndIsNeverWritten)
{
    const NotifyConfigItem item = NotifyConfigItem::fromJson(object(R"({"id": 1, "phone": "138"})"));
    EXPECT_EQ(item.notifyType, 0);
    EXPECT_EQ(item.stations, std::nullopt);
    EXPECT_EQ(item.toJson(), object(R"({"id": 1, "phone": "138", "name": null,
                                         "createTime": null, "updateTime": null})"));
    // The 0 comes from reading JSON; an item built directly has no value.
    EXPECT_EQ(NotifyConfigItem().notifyType, std::nullopt);

    const NotifyConfigItem full = NotifyConfigItem::fromJson(
        object(R"({"id": 1, "notifyType": 1, "stations": [{"id": 3, "name": "s"}, {"id": 4}]})"));
    EXPECT_EQ(full.notifyType, 1);
    ASSERT_EQ(full.stations->size(), 2);
    const QJsonObject json = full.toJson();
    EXPECT_FALSE(json.contains(QLatin1String("notifyType")));
    // Stations inside the list are written with their unset coordinates as null.
    EXPECT_EQ(json.value(QLatin1String("stations")).toArray().at(0).toObject(),
              object(R"({"id": 3, "name": "s", "latitude": null, "longitude": null})"));
}

TEST(NotifyUserTest, NotifyTypeTexts)
{
    // Null and absent count as 0 and give the text message label. A value of the wrong type is not
    // treated as absent: "1" and 1.5 give no label, just like the unknown code 2.
    const struct
    {
        const char *json;
        OptText text;
    } cases[] = {
        {R"({"notifyType": 1})", QStringLiteral("电话通知")},
        {R"({"notifyType": 0})", QStringLiteral("短信通知")},
        {R"({"notifyType": null})", QStringLiteral("短信通知")},
        {R"({})", QStringLiteral("短信通知")},
        {R"({"notifyType": 2})", std::nullopt},
        {R"({"notifyType": "1"})", std::nullopt},
        {R"({"notifyType": 1.5})", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NotifyUser::fromJson(object(c.json)).notifyTypeText, c.text) << c.json;
    EXPECT_EQ(NotifyUser::fromJson(object(R"({"id": 1, "phone": "1", "name": "n", "notifyType": 1})")).toJson(),
              object(R"({"id": 1, "phone": "1", "name": "n"})"));
}

// The codes form two blocks, 0 to 2 for text messages and 10 to 13 for calls. The values 3 and 14
// lie just beyond each block and have no text.
TEST(NotifyRecordTest, StatusTexts)
{
    const struct
    {
        const char *status;
        OptText text;
    } cases[] = {
        {"0", QStringLiteral("短信暂未发送")},
        {"1", QStringLiteral("短信已通知")},
        {"2", QStringLiteral("短信发送失败")},
        {"10", QStringLiteral("电话暂未拨打")},
        {"11", QStringLiteral("电话已通知")},
        {"12", QStringLiteral("电话未接通")},
        {"13", QStringLiteral("电话拨打失败")},
        {"3", std::nullopt},
        {"14", std::nullopt},
        {"null", std::nullopt},
        {"\"12\"", std::nullopt},
    };
    for (const auto &c : cases) {
        // The status is pasted into the JSON unquoted, so the table can hold a number, a null or,
        // with its own quotes, a text. The quoted 12 gives no text, while the number 12 does.
        const QByteArray text = QByteArray(R"({"id": 1, "notifyStatus": )") + c.status + "}";
        EXPECT_EQ(NotifyRecord::fromJson(object(text.constData())).notifyStatusText, c.text) << c.status;
    }
    EXPECT_EQ(NotifyRecord::fromJson(object(R"({"notifyStatus": 12})")).notifyStatusText, QStringLiteral("电话未接通"));
    EXPECT_EQ(NotifyRecord::fromJson(object(R"({})")).notifyStatusText, std::nullopt);
    EXPECT_EQ(NotifyRecord::fromJson(object(R"({"id": 1, "msg": "m", "notifyStatus": 1})")).toJson(),
              object(R"({"id": 1, "phone": null, "msg": "m", "createTime": null})"));
}

// All keys are written, unset ones as null.
TEST(AppInfoContentTest, AllSixKeys)
{
    const AppInfoContent a = AppInfoContent::fromJson(
        object(R"({"version": "1.2.3.45", "description": "d", "appStoreUrl": "u"})"));
    EXPECT_EQ(a.forceUpdate, std::nullopt);
    EXPECT_EQ(a.toJson(), object(R"({"appStoreUrl": "u", "allowLowestVersion": null,
                                      "description": "d", "forceUpdate": null,
                                      "version": "1.2.3.45", "downloadUrl": null})"));
    // forceUpdate is kept as a number, not reduced to a bool: 3 stays 3.
    EXPECT_EQ(AppInfoContent::fromJson(object(R"({"forceUpdate": 3})")).forceUpdate, 3);
}

} // namespace
