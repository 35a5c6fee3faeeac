/*
 * Converts the user record to and from JSON with the same nine keys in both directions, so a new
 * field must be added to both methods to survive being stored.
 */
#include "data/models/user_model.h"

namespace app {

using namespace json;

UserModel UserModel::fromJson(const QJsonObject &json)
{
    UserModel u;
    u.id = readInt(json, "id");
    u.name = readText(json, "name");
    u.mobile = readText(json, "mobile");
    u.userType = readInt(json, "userType");
    u.token = readText(json, "token");
    u.shopId = readInt(json, "shopId");
    u.shopName = readText(json, "shopName");
    u.workingState = readInt(json, "workingState");
    u.isLimited = readBool(json, "isLimited");
    return u;
}

// The result carries token, so the rule against logging it covers this object too.
QJsonObject UserModel::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "mobile", mobile);
    write(json, "userType", userType);
    write(json, "token", token);
    write(json, "shopId", shopId);
    write(json, "shopName", shopName);
    write(json, "workingState", workingState);
    write(json, "isLimited", isLimited);
    return json;
}

} // namespace app
