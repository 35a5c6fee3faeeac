#pragma once

#include "data/models/json_fields.h"

#include <QMetaType>

namespace app {

/// The sixteen live order counters, each the number of orders in the state named by its key.
/// Default-constructed (the value before the counter service starts): abnormalAddress and
/// loaderTaking 0, every other counter absent.
class RealTimeCountModel
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, abnormal)
    APP_MODEL_FIELD(OptInt, arrived)
    APP_MODEL_FIELD(OptInt, arriving)
    APP_MODEL_FIELD(OptInt, delivering)
    APP_MODEL_FIELD(OptInt, loaded)
    APP_MODEL_FIELD(OptInt, loading)
    APP_MODEL_FIELD(OptInt, pending)
    APP_MODEL_FIELD(OptInt, relaying)
    APP_MODEL_FIELD(OptInt, taking)
    APP_MODEL_FIELD(OptInt, externalCreated)
    APP_MODEL_FIELD(OptInt, externalAccepted)
    APP_MODEL_FIELD(OptInt, externalArrived)
    APP_MODEL_FIELD(OptInt, externalDelivering)
    APP_MODEL_FIELD(OptInt, abnormalAddress, 0)
    /// Key "loader_taking".
    APP_MODEL_FIELD(OptInt, loaderTaking, 0)
    APP_MODEL_FIELD(OptInt, preparing)
public:
    /// All sixteen counters 0.
    static RealTimeCountModel zero();
    /// An absent "abnormalAddress", "loader_taking" or "preparing" reads as 0; any other absent
    /// counter stays absent.
    static RealTimeCountModel fromJson(const QJsonObject &json);
    /// Writes all sixteen keys, absent counters as null.
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const RealTimeCountModel &, const RealTimeCountModel &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::RealTimeCountModel)
