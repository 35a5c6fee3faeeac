#pragma once

#include "data/models/json_fields.h"

#include <QMetaType>

namespace app {

/// One person who can be notified about a stop, with the way they are notified.
class NotifyUser
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, phone)
    APP_MODEL_FIELD(OptText, name)
    /// From "notifyType": absent, null or 0 "短信通知", 1 "电话通知", anything else null.
    APP_MODEL_FIELD(OptText, notifyTypeText, QStringLiteral("短信通知"))
public:
    static NotifyUser fromJson(const QJsonObject &json);
    /// Never writes "notifyType".
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const NotifyUser &, const NotifyUser &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::NotifyUser)
