#pragma once

#include "data/models/json_fields.h"
#include "data/models/notify_user.h"
#include "data/models/trip_plan_models.h"

#include <QMetaType>

namespace app {

/// One arrival-notification setting: a person, a number, SMS or call, and the stations it
/// covers. Default-constructed, every field is null.
class NotifyConfigItem
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, phone)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptInt, createTime)
    APP_MODEL_FIELD(OptInt, updateTime)
    /// 0 SMS, 1 phone call.
    APP_MODEL_FIELD(OptInt, notifyType)
    APP_MODEL_FIELD(std::optional<QList<Stations>>, stations)
public:
    static NotifyConfigItem fromJson(const QJsonObject &json);
    /// Never writes "notifyType".
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const NotifyConfigItem &, const NotifyConfigItem &) = default;
};

/// One sent notification with the text of its delivery state.
class NotifyRecord
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, phone)
    APP_MODEL_FIELD(OptText, msg)
    APP_MODEL_FIELD(OptInt, createTime)
    /// From "notifyStatus" (0-2 SMS states, 10-13 call states); null for any other value.
    APP_MODEL_FIELD(OptText, notifyStatusText)
public:
    static NotifyRecord fromJson(const QJsonObject &json);
    /// Never writes "notifyStatus".
    [[nodiscard]] QJsonObject toJson() const;
    /// The text of a "notifyStatus" code, or null.
    static OptText notifyStatusLabel(qint64 notifyStatus);
    friend bool operator==(const NotifyRecord &, const NotifyRecord &) = default;
};

/// The newest app version offered by the update check.
class AppInfoContent
{
    Q_GADGET
    APP_MODEL_FIELD(OptText, appStoreUrl)
    APP_MODEL_FIELD(OptText, allowLowestVersion)
    APP_MODEL_FIELD(OptText, description)
    /// 3 marks a forced update.
    APP_MODEL_FIELD(OptInt, forceUpdate)
    /// A version and a build number joined by ".".
    APP_MODEL_FIELD(OptText, version)
    APP_MODEL_FIELD(OptText, downloadUrl)
public:
    static AppInfoContent fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const AppInfoContent &, const AppInfoContent &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::NotifyConfigItem)
Q_DECLARE_METATYPE(app::NotifyRecord)
Q_DECLARE_METATYPE(app::AppInfoContent)
