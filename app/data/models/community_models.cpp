/*
 * Converts community, shop and shift models between JSON objects and typed fields with the json
 * read and write helpers. Models that hold just an id and a name share one pair of templates; the
 * others read their keys directly and build nested lists through readModelList. For shifts and
 * their people, fromJson gives a model for any object, while tryFromJson first checks the online
 * seconds and then hands over to fromJson.
 */
#include "data/models/community_models.h"

namespace app {

using namespace json;

namespace {

// Needs a default-constructible type whose id and name accept the optionals from readInt and
// readText. A value of the wrong type leaves its field empty: {"id": "7"} gives a model without an
// id.
template <class Named>
Named namedFromJson(const QJsonObject &json)
{
    Named named;
    named.id = readInt(json, "id");
    named.name = readText(json, "name");
    return named;
}

template <class Named>
QJsonObject namedToJson(const Named &named)
{
    QJsonObject json;
    write(json, "id", named.id);
    write(json, "name", named.name);
    return json;
}

} // namespace

Community Community::fromJson(const QJsonObject &json)
{
    return namedFromJson<Community>(json);
}
QJsonObject Community::toJson() const
{
    return namedToJson(*this);
}

Communities Communities::fromJson(const QJsonObject &json)
{
    return namedFromJson<Communities>(json);
}
QJsonObject Communities::toJson() const
{
    return namedToJson(*this);
}

InnerShopModel InnerShopModel::fromJson(const QJsonObject &json)
{
    return namedFromJson<InnerShopModel>(json);
}
QJsonObject InnerShopModel::toJson() const
{
    return namedToJson(*this);
}

CommunityGroupListItem CommunityGroupListItem::fromJson(const QJsonObject &json)
{
    CommunityGroupListItem g;
    g.id = readInt(json, "id");
    g.name = readText(json, "name");
    g.butlers = readModelList<Butlers>(json, "butlers");
    g.communities = readModelList<Communities>(json, "communities");
    return g;
}

QJsonObject CommunityGroupListItem::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    writeIfPresent(json, "butlers", butlers);
    writeIfPresent(json, "communities", communities);
    return json;
}

ArrangedUser ArrangedUser::fromJson(const QJsonObject &json)
{
    ArrangedUser u;
    u.userId = readInt(json, "userId");
    u.name = readText(json, "name");
    u.isPartTime = readBool(json, "isPartTime");
    // A missing, non-numeric or out-of-range value becomes 0 and then looks like a real 0;
    // tryFromJson is the way to tell them apart.
    u.onlineSecondsOfDay = readIntTruncated(json, "onlineSecondsOfDay").value_or(0);
    return u;
}

std::optional<ArrangedUser> ArrangedUser::tryFromJson(const QJsonObject &json)
{
    // Tests only that a usable number is there. fromJson reads the key again, so its fallback of 0
    // cannot take effect on this path.
    if (!readIntTruncated(json, "onlineSecondsOfDay"))
        return std::nullopt;
    return fromJson(json);
}

QJsonObject ArrangedUser::toJson() const
{
    QJsonObject json;
    write(json, "userId", userId);
    write(json, "name", name);
    write(json, "isPartTime", isPartTime);
    write(json, "onlineSecondsOfDay", onlineSecondsOfDay);
    return json;
}

ArrangeItem ArrangeItem::fromJson(const QJsonObject &json)
{
    ArrangeItem a;
    a.arrangeId = readInt(json, "arrangeId");
    a.name = readText(json, "name");
    a.date = readText(json, "date");
    a.beginAt = readText(json, "beginAt");
    a.endAt = readText(json, "endAt");
    a.arrangedUsers = readModelList<ArrangedUser>(json, "arrangedUsers");
    a.innerShopArrangeEnabled = readBool(json, "innerShopArrangeEnabled", false);
    return a;
}

std::optional<ArrangeItem> ArrangeItem::tryFromJson(const QJsonObject &json)
{
    // Without an array there is nobody to check and the shift is accepted. Elements that are not
    // objects are passed over because readModelList leaves them out too; one object without usable
    // seconds rejects the whole shift.
    if (const auto users = readArray(json, "arrangedUsers")) {
        for (const QJsonValue &user : *users) {
            if (user.isObject() && !ArrangedUser::tryFromJson(user.toObject()))
                return std::nullopt;
        }
    }
    return fromJson(json);
}

QJsonObject ArrangeItem::toJson() const
{
    QJsonObject json;
    write(json, "arrangeId", arrangeId);
    write(json, "name", name);
    write(json, "date", date);
    write(json, "beginAt", beginAt);
    write(json, "endAt", endAt);
    writeIfPresent(json, "arrangedUsers", arrangedUsers);
    write(json, "innerShopArrangeEnabled", innerShopArrangeEnabled);
    return json;
}

} // namespace app
