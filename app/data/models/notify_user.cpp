/*
 * Reads and writes a person to notify, turning the numeric notification type into display text on
 * the way in and leaving it out on the way out.
 */
#include "data/models/notify_user.h"

namespace app {

using namespace json;

NotifyUser NotifyUser::fromJson(const QJsonObject &json)
{
    NotifyUser u;
    u.id = readInt(json, "id");
    u.phone = readText(json, "phone");
    u.name = readText(json, "name");
    const QJsonValue notifyType = json.value(QLatin1String("notifyType"));
    // Tested on the raw value because toInt gives an empty result both for null and for a wrong
    // type, and only the former may default to SMS.
    if (notifyType.isNull() || notifyType.isUndefined()) {
        u.notifyTypeText = QStringLiteral("短信通知");
    } else {
        const auto code = toInt(notifyType);
        // An empty code equals neither number, so the text "1" or 1.5 ends in the last branch with
        // no label.
        if (code == 0)
            u.notifyTypeText = QStringLiteral("短信通知");
        else if (code == 1)
            u.notifyTypeText = QStringLiteral("电话通知");
        else
            u.notifyTypeText = std::nullopt;
    }
    return u;
}

QJsonObject NotifyUser::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "phone", phone);
    write(json, "name", name);
    return json;
}

} // namespace app
