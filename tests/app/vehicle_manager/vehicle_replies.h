/*
 * Builds the JSON for vehicle 302 and its plan as the server would send it, so that tests state
 * just the fields they vary. The functions share no state and return a fresh object per call,
 * which a caller may change freely.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Vehicle and plan objects of the vehicle page's replies, shared by its controller, page and display tests.
namespace vehicle_replies {

// `operable` drives two fields together: false gives operateAble false and networkStatus 0. Use
// vehicleJson to set them apart.
inline QJsonObject located(int openStatus, bool operable = true)
{
    return {{"id", 302},
            {"name", "WJ-302"},
            {"openStatus", openStatus},
            {"operateAble", operable},
            {"networkStatus", operable ? 1 : 0},
            {"location", QJsonObject{{"lat", 39.99}, {"lng", 116.47}}},
            {"heading", 0}};
}

// One station in each stage: 502 arrived and finished, 503 arrived only, 501 neither and the
// current target.
inline QJsonObject startedPlan()
{
    const QJsonArray seg1{QJsonObject{{"lat", 39.99}, {"lng", 116.47}}, QJsonObject{{"lat", 39.995}, {"lng", 116.47}}};
    // Starts at the point where seg1 ends, so the route is continuous with one corner.
    const QJsonArray seg2{QJsonObject{{"lat", 39.995}, {"lng", 116.47}}, QJsonObject{{"lat", 39.995}, {"lng", 116.48}}};
    return {{"id", 9001},
            {"planStart", true},
            {"travelStations",
             QJsonArray{QJsonObject{{"id", 502}, {"name", "西门"}, {"isArrived", true}, {"isFinish", true}},
                        QJsonObject{{"id", 503}, {"name", "南门"}, {"isArrived", true}},
                        QJsonObject{{"id", 501}, {"name", "东门"}}}},
            {"points", QJsonArray{seg1, seg2}},
            {"currentTarget", QJsonObject{{"id", 501}, {"name", "东门"}, {"lat", 39.995}}}};
}

// A negative `openStatus` means the reply lacks that key.
inline QJsonObject vehicleJson(int openStatus, bool operable, int network, int electric = 1,
                               const QString &ble = "TV-0302")
{
    QJsonObject o{{"id", 302},
                  {"name", "WJ-302"},
                  {"operateAble", operable},
                  {"networkStatus", network},
                  {"electricStatus", electric},
                  {"bleName", ble},
                  {"battery", 64},
                  {"chargeStatus", 1},
                  {"cabinetLocked", true},
                  {"latency", 57},
                  {"workingState", 4},
                  {"location", QJsonObject{{"lat", 39.9975}, {"lng", 116.465}}},
                  {"heading", 1.2}};
    if (openStatus >= 0)
        o.insert("openStatus", openStatus);
    return o;
}

} // namespace vehicle_replies
