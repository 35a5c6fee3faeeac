/*
 * Converts notification settings, sent-notification records and app update information between
 * JSON and typed fields. Most keys are copied both ways, but the delivery state of a record is
 * turned into display text on reading, and some keys that are read are not written back.
 */
#include "data/models/notification_models.h"

namespace app {

using namespace json;

NotifyConfigItem NotifyConfigItem::fromJson(const QJsonObject &json)
{
    NotifyConfigItem n;
    n.id = readInt(json, "id");
    n.phone = readText(json, "phone");
    n.name = readText(json, "name");
    n.createTime = readInt(json, "createTime");
    n.updateTime = readInt(json, "updateTime");
    // A parsed item therefore has a number here even when the key is absent, null or not a whole
    // number, while a default-constructed item holds null.
    n.notifyType = readInt(json, "notifyType", 0);
    n.stations = readModelList<Stations>(json, "stations");
    return n;
}

QJsonObject NotifyConfigItem::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "phone", phone);
    write(json, "name", name);
    write(json, "createTime", createTime);
    write(json, "updateTime", updateTime);
    // Left out when there is no list, unlike the fields above, which are written as null when
    // empty.
    writeIfPresent(json, "stations", stations);
    return json;
}

OptText NotifyRecord::notifyStatusLabel(qint64 notifyStatus)
{
    // The codes have a gap: 3 to 9 match no case and give no text, just like 14 and above.
    switch (notifyStatus) {
    case 0:
        return QStringLiteral("短信暂未发送");
    case 1:
        return QStringLiteral("短信已通知");
    case 2:
        return QStringLiteral("短信发送失败");
    case 10:
        return QStringLiteral("电话暂未拨打");
    case 11:
        return QStringLiteral("电话已通知");
    case 12:
        return QStringLiteral("电话未接通");
    case 13:
        return QStringLiteral("电话拨打失败");
    default:
        return std::nullopt;
    }
}

NotifyRecord NotifyRecord::fromJson(const QJsonObject &json)
{
    NotifyRecord r;
    r.id = readInt(json, "id");
    r.phone = readText(json, "phone");
    r.msg = readText(json, "msg");
    r.createTime = readInt(json, "createTime");
    // Only the text is kept, not the code, so the record cannot give the number back. Status 11
    // becomes "电话已通知"; a missing status and an unknown one such as 5 both leave no text.
    if (const auto status = readInt(json, "notifyStatus"))
        r.notifyStatusText = notifyStatusLabel(*status);
    return r;
}

QJsonObject NotifyRecord::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "phone", phone);
    write(json, "msg", msg);
    write(json, "createTime", createTime);
    return json;
}

AppInfoContent AppInfoContent::fromJson(const QJsonObject &json)
{
    AppInfoContent a;
    a.appStoreUrl = readText(json, "appStoreUrl");
    a.allowLowestVersion = readText(json, "allowLowestVersion");
    a.description = readText(json, "description");
    // Has no fallback, so an absent flag stays null and differs from a sent 0.
    a.forceUpdate = readInt(json, "forceUpdate");
    a.version = readText(json, "version");
    a.downloadUrl = readText(json, "downloadUrl");
    return a;
}

QJsonObject AppInfoContent::toJson() const
{
    QJsonObject json;
    write(json, "appStoreUrl", appStoreUrl);
    write(json, "allowLowestVersion", allowLowestVersion);
    write(json, "description", description);
    write(json, "forceUpdate", forceUpdate);
    write(json, "version", version);
    write(json, "downloadUrl", downloadUrl);
    return json;
}

} // namespace app
