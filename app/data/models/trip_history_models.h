#pragma once

#include "data/models/json_fields.h"
#include "data/models/notify_user.h"

#include <QMetaType>

namespace app {

/// One stop of a trip record.
class TravelStations
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptInt, status)
    /// Time stamp of the arrival; 0 when the vehicle has not arrived.
    APP_MODEL_FIELD(qint64, arriveTime, 0)
public:
    static TravelStations fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TravelStations &, const TravelStations &) = default;
};

/// One trip in the record list, with its stops.
class Record
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(qint64, createTime, 0)
    APP_MODEL_FIELD(OptText, vehicleName)
    /// 0 running, 1 finished, 2 cancelled.
    APP_MODEL_FIELD(OptInt, status)
    APP_MODEL_FIELD(QList<TravelStations>, travelStations)
    APP_MODEL_FIELD(double, distanceKm, 0.0)
    APP_MODEL_FIELD(qint64, driveSeconds, 0)
    APP_MODEL_FIELD(double, speed, 0.0)
    /// The consumption with exactly one decimal (7 gives "7.0"); never written back.
    APP_MODEL_FIELD(OptText, batteryConsume)
public:
    static Record fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Record &, const Record &) = default;
};

/// One page of trip records. Default-constructed, every field is null (records included).
class TravelHistoryRs
{
    Q_GADGET
    APP_MODEL_FIELD(OptBool, isLast)
    APP_MODEL_FIELD(OptInt, total)
    APP_MODEL_FIELD(OptDouble, totalDistance)
    APP_MODEL_FIELD(std::optional<QList<Record>>, records)
public:
    static TravelHistoryRs fromJson(const QJsonObject &json);
    /// Writes "records" as an empty array when the list is empty or null.
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TravelHistoryRs &, const TravelHistoryRs &) = default;
};

/// The vehicle of a trip.
class Vehicle
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
public:
    static Vehicle fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const Vehicle &, const Vehicle &) = default;
};

/// The start or one stop of a trip, with the leg that ends there.
class StationInfo
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptText, name)
    APP_MODEL_FIELD(OptDouble, lat)
    APP_MODEL_FIELD(OptDouble, lon)
    /// Length in kilometres of the leg that ends here.
    APP_MODEL_FIELD(OptDouble, distanceKm)
    APP_MODEL_FIELD(OptInt, driveSeconds)
    APP_MODEL_FIELD(OptInt, departTime)
    APP_MODEL_FIELD(OptInt, arriveTime)
    APP_MODEL_FIELD(OptText, departType)
    APP_MODEL_FIELD(OptText, departUserName)
    /// "电耗" + the consumption (no decimal above 10, else one) + "%"; from "batteryConsume".
    APP_MODEL_FIELD(OptText, batteryConsumeText)
    APP_MODEL_FIELD(QList<NotifyUser>, smsUsers)
public:
    static StationInfo fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const StationInfo &, const StationInfo &) = default;
};

/// The plan of a past trip: its start and its stops.
class PlanInfo
{
    Q_GADGET
    APP_MODEL_FIELD(OptInt, id)
    APP_MODEL_FIELD(OptInt, createTime)
    APP_MODEL_FIELD(OptText, departType)
    APP_MODEL_FIELD(OptText, departUserName)
    APP_MODEL_FIELD(OptText, cancelUserName)
    APP_MODEL_FIELD(std::optional<StationInfo>, startInfo)
    /// Null when the trip was not cancelled.
    APP_MODEL_FIELD(OptInt, cancelTime)
    APP_MODEL_FIELD(QList<StationInfo>, travelStations)
public:
    static PlanInfo fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const PlanInfo &, const PlanInfo &) = default;
};

/// One past trip in full: the vehicle, the plan and the route.
class TravelInfoRs
{
    Q_GADGET
    APP_MODEL_FIELD(std::optional<app::Vehicle>, vehicle)
    APP_MODEL_FIELD(PlanInfo, planInfo)
    /// The route, elements as received.
    APP_MODEL_FIELD(OptArray, points)
public:
    static TravelInfoRs fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;
    friend bool operator==(const TravelInfoRs &, const TravelInfoRs &) = default;
};

/// One row of the trip detail page's timeline; built by that page, never parsed.
class TravelTimeLineViewModel
{
    Q_GADGET
    APP_MODEL_FIELD(bool, isLast, false)
    APP_MODEL_FIELD(bool, isFirst, false)
    APP_MODEL_FIELD(QString, name)
    APP_MODEL_FIELD(OptText, leftText1)
    APP_MODEL_FIELD(OptText, leftText2)
    APP_MODEL_FIELD(OptText, leftText3)
    APP_MODEL_FIELD(OptText, rightText1)
    APP_MODEL_FIELD(OptText, rightText2)
    APP_MODEL_FIELD(OptText, rightText1_extra)
    APP_MODEL_FIELD(OptText, rightText1_extra_more)
    APP_MODEL_FIELD(bool, clickAble, false)
    APP_MODEL_FIELD(QList<NotifyUser>, smsUsers)
public:
    /// The optional values of a row, given by name: {.isFirst = true, .rightText1 = ...}.
    struct Options
    {
        bool clickAble = false;
        bool isFirst = false;
        bool isLast = false;
        OptText leftText1{};
        OptText leftText2{};
        OptText leftText3{};
        OptText rightText1{};
        OptText rightText1_extra{};
        OptText rightText1_extra_more{};
        OptText rightText2{};
        QList<NotifyUser> smsUsers{};
    };

    /// For the meta-type system only; pages always give a name.
    TravelTimeLineViewModel() = default;
    explicit TravelTimeLineViewModel(QString rowName);
    TravelTimeLineViewModel(QString rowName, Options options);
    friend bool operator==(const TravelTimeLineViewModel &, const TravelTimeLineViewModel &) = default;
};

} // namespace app

Q_DECLARE_METATYPE(app::TravelStations)
Q_DECLARE_METATYPE(app::Record)
Q_DECLARE_METATYPE(app::TravelHistoryRs)
Q_DECLARE_METATYPE(app::Vehicle)
Q_DECLARE_METATYPE(app::StationInfo)
Q_DECLARE_METATYPE(app::PlanInfo)
Q_DECLARE_METATYPE(app::TravelInfoRs)
Q_DECLARE_METATYPE(app::TravelTimeLineViewModel)
