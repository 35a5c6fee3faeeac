#pragma once

#include "data/models/json_fields.h"
#include "data/models/people_models.h"

#include <QMetaType>

namespace app {

/// A community of the station.
class Community
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
public:
    static Community fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Community &, const Community &) = default;
};

/// A community inside a community group.
class Communities
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
public:
    static Communities fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Communities &, const Communities &) = default;
};

/// A shop the user may switch to.
class InnerShopModel
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
public:
    static InnerShopModel fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const InnerShopModel &, const InnerShopModel &) = default;
};

/// A community group with its butlers and its communities. A list the server does not send
/// stays null (and is not written back); an empty array gives an empty list.
class CommunityGroupListItem
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(std::optional<QList<Butlers>>, butlers)
    APP_MODEL_FIELD(std::optional<QList<Communities>>, communities)
public:
    static CommunityGroupListItem fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const CommunityGroupListItem &, const CommunityGroupListItem &) = default;
};

/// One person arranged on a shift.
class ArrangedUser
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, userId)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptBool, isPartTime)
    /// Seconds online on the day; any JSON number, cut toward zero.
    APP_MODEL_FIELD(qint64, onlineSecondsOfDay, 0)
public:
    /// Reads an entry without a numeric "onlineSecondsOfDay" as 0.
    static ArrangedUser fromJson(const QJsonObject &json);
    /// None when "onlineSecondsOfDay" is missing or not a number: such an entry cannot be parsed.
    static std::optional<ArrangedUser> tryFromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const ArrangedUser &, const ArrangedUser &) = default;
};

/// One shift of a day with the people arranged on it.
class ArrangeItem
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, arrangeId)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptText, date)
    APP_MODEL_FIELD(OptText, beginAt)
    APP_MODEL_FIELD(OptText, endAt)
    APP_MODEL_FIELD(std::optional<QList<ArrangedUser>>, arrangedUsers)
    APP_MODEL_FIELD(bool, innerShopArrangeEnabled, false)
public:
    static ArrangeItem fromJson(const QJsonObject &json);
    /// None when one of its arranged people cannot be parsed (see ArrangedUser::tryFromJson);
    /// the shift list then keeps its previous content.
    static std::optional<ArrangeItem> tryFromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const ArrangeItem &, const ArrangeItem &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::Community)
Q_DECLARE_METATYPE(app::Communities)
Q_DECLARE_METATYPE(app::InnerShopModel)
Q_DECLARE_METATYPE(app::CommunityGroupListItem)
Q_DECLARE_METATYPE(app::ArrangedUser)
Q_DECLARE_METATYPE(app::ArrangeItem)
