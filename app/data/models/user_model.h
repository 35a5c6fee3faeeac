#pragma once

#include "data/models/json_fields.h"

#include <QMetaType>

namespace app {

/// The logged-in user as the server sends it in the login reply. Every field is optional and
/// has no default; an empty model means nobody is logged in. token is a secret that is never
/// logged.
class UserModel
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptText, mobile)
    /// 7 is a vehicle manager.
    APP_MODEL_FIELD(OptInt, userType)
    APP_MODEL_FIELD(OptText, token)
    APP_MODEL_FIELD(OptInt, shopId)
    APP_MODEL_FIELD(OptText, shopName)
    APP_MODEL_FIELD(OptInt, workingState)
    APP_MODEL_FIELD(OptBool, isLimited)
public:
    static UserModel fromJson(const QJsonObject &json);
    /// Writes all nine keys, absent fields as null, so fromJson reads a stored user back
    /// unchanged.
    [[nodiscard]] QJsonObject toJson() const;
    /// The server knows a user by its id and token together: without both (an empty token
    /// counts as none) no request can carry the user, so nobody is logged in.
    [[nodiscard]] bool hasSession() const { return id.has_value() && token.has_value() && !token->isEmpty(); }
    friend bool operator==(const UserModel &, const UserModel &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::UserModel)
