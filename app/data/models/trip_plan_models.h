#pragma once

#include "data/models/json_fields.h"
#include "data/models/notify_user.h"

#include <QMetaType>

#include <memory>

namespace app {

/// One station (a stop) of a vehicle's trip. Default-constructed: not finished, not arrived, no
/// receivers, every other field null.
class TravelStation
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptDouble, lat)
    APP_MODEL_FIELD(OptDouble, lon)
    APP_MODEL_FIELD(bool, isFinish, false)
    /// Pieces to deliver at this stop.
    APP_MODEL_FIELD(OptInt, cnt)
    /// The people to notify about this stop; written as "smsUserIds".
    APP_MODEL_FIELD(QList<NotifyUser>, smsUsers)
    APP_MODEL_FIELD(OptInt, estimateArriveTime)
    APP_MODEL_FIELD(bool, isArrived, false)
public:
    static TravelStation fromJson(const QJsonObject &json);
    /// The element of a plan's "travelStations": "id", "name", "lat", "lon", "isFinish", "cnt"
    /// and "smsUserIds" (the receivers' ids joined by ",").
    [[nodiscard]] QJsonObject toJson() const;
    /// The ids of the receivers in list order, joined by ","; receivers without an id are left
    /// out (the server could not resolve them), so "" when there are none.
    [[nodiscard]] QString smsUserIds() const;
    friend bool operator==(const TravelStation &, const TravelStation &) = default;
};

/// The stop a vehicle is heading for. Default-constructed, every field is null.
class CurrentTarget
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptDouble, lat)
    APP_MODEL_FIELD(OptDouble, lon)
    APP_MODEL_FIELD(OptBool, isFinish)
    APP_MODEL_FIELD(OptBool, isArrived)
    APP_MODEL_FIELD(OptInt, cnt)
public:
    static CurrentTarget fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const CurrentTarget &, const CurrentTarget &) = default;
};

/// A vehicle's current trip plan. Default-constructed (before the first reply): no stops list
/// at all (travelStations null), not started, no timed return; pages test travelStations for
/// null before they use it. The vehicle page and the trip-plan editor share one plan through a
/// CurrentPlanPtr.
class CurrentPlan
{
    Q_GADGET
    /// Null when the vehicle has no plan.
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(std::optional<QList<TravelStation>>, travelStations)
    APP_MODEL_FIELD(OptInt, current)
    APP_MODEL_FIELD(bool, planStart, false)
    /// The route: one array of {"lat","lng"} objects per leg, as received.
    APP_MODEL_FIELD(OptArray, points)
    /// Never null after parsing.
    APP_MODEL_FIELD(std::optional<app::CurrentTarget>, currentTarget)
    APP_MODEL_FIELD(OptInt, estimateArriveTime)
    /// Time stamp of the timed return to the shop; 0 when there is none.
    APP_MODEL_FIELD(qint64, autoRtnTime, 0)
    /// Earliest timed return the server offers; -1 when there is none.
    APP_MODEL_FIELD(qint64, autoRtnFirstTime, -1)
public:
    static CurrentPlan fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const CurrentPlan &, const CurrentPlan &) = default;
};

/// Shared handle of the plan that the vehicle page and the trip-plan editor both change.
using CurrentPlanPtr = std::shared_ptr<CurrentPlan>;

/// One recently driven line. It is never written back.
class RecentLine
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(std::optional<QList<TravelStation>>, stations)
public:
    static RecentLine fromJson(const QJsonObject &json);
    friend bool operator==(const RecentLine &, const RecentLine &) = default;
};

/// One departure point of the shop.
class DepartPoint
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, remark)
    APP_MODEL_FIELD(OptDouble, lat)
    APP_MODEL_FIELD(OptDouble, lon)
public:
    static DepartPoint fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const DepartPoint &, const DepartPoint &) = default;
};

/// One order of a trip. Coordinates are "latitude"/"longitude".
class Orders
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, title)
    APP_MODEL_FIELD(OptInt, deliveryStatus)
    APP_MODEL_FIELD(OptDouble, latitude)
    APP_MODEL_FIELD(OptDouble, longitude)
public:
    static Orders fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Orders &, const Orders &) = default;
};

/// A station of a trip with its orders (also the station of an arrival-notification setting).
class Stations
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptDouble, latitude)
    APP_MODEL_FIELD(OptDouble, longitude)
    APP_MODEL_FIELD(std::optional<QList<Orders>>, orders)
public:
    static Stations fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Stations &, const Stations &) = default;
};

/// A vehicle's trip plan with the orders on board, as the station master sees it.
class TravelPlanResult
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptInt, vehicleId)
    /// The id of the station in stations where the vehicle is now.
    APP_MODEL_FIELD(OptInt, currentStation)
    APP_MODEL_FIELD(OptInt, status)
    APP_MODEL_FIELD(std::optional<QList<Stations>>, stations)
    APP_MODEL_FIELD(std::optional<QList<Orders>>, orders)
    /// The route: one array of {"lat","lng"} objects per leg, as received; never written.
    APP_MODEL_FIELD(OptArray, points)
public:
    static TravelPlanResult fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TravelPlanResult &, const TravelPlanResult &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::TravelStation)
Q_DECLARE_METATYPE(app::CurrentTarget)
Q_DECLARE_METATYPE(app::CurrentPlan)
Q_DECLARE_METATYPE(app::CurrentPlanPtr)
Q_DECLARE_METATYPE(app::RecentLine)
Q_DECLARE_METATYPE(app::DepartPoint)
Q_DECLARE_METATYPE(app::Orders)
Q_DECLARE_METATYPE(app::Stations)
Q_DECLARE_METATYPE(app::TravelPlanResult)
