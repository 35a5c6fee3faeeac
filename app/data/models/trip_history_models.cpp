/*
 * Reads trip records, pages of records and the full detail of one trip from JSON, writes them
 * back, and builds timeline rows. Parsing runs from the outside in: a page parses its records and
 * each record its stops, while a trip detail parses its vehicle and its plan, and the plan its
 * start and stops. Missing lists become empty lists. Battery consumption arrives as a number but
 * is kept only as rounded display text, which the writers leave out, so a parsed object does not
 * survive a round trip unchanged.
 */
#include "data/models/trip_history_models.h"

#include <cmath>
#include <cstdio>

namespace app {

using namespace json;

namespace {

// Decimal places printed before rounding: enough to hold every digit that decides the rounding
// of values in the range the server sends (the expansion of a double is exact in glibc).
constexpr int kExactDigits = 60;
// Consumption above this many percent is shown without a decimal.
constexpr double kWholePercentAbove = 10.0;

// value with the given number of decimals: the nearest such number to the exact binary value,
// an exact half rounded away from zero (0.25 gives 0.3, 10.5 gives 11, 12.34 gives 12.3).
QString formatFixedHalfUp(double value, int decimals)
{
    // Infinity and NaN print without a decimal point, and the digit handling below depends on
    // finding one.
    if (!std::isfinite(value))
        return QString::number(value);
    // Large enough for any finite double: at most 309 integer digits, the point, 60 decimals and
    // the terminator make 371 bytes.
    char buffer[512];
    // The sign is dropped here and put back at the end, so rounding works on the magnitude and
    // halves move away from zero on both sides.
    std::snprintf(buffer, sizeof buffer, "%.*f", kExactDigits, std::fabs(value));
    const QByteArray text(buffer);
    const qsizetype dot = text.indexOf('.');
    // Integer digits and kept decimals are joined without the point, so a carry can run straight
    // through: 12.34 with one decimal gives "123".
    QByteArray digits = text.left(dot) + text.mid(dot + 1, decimals);
    // The first dropped digit alone decides. 0.25 is exact in binary and rounds up to 0.3, but
    // 0.35 is stored slightly below its written value, prints as 0.3499..., and gives 0.3.
    if (text.at(dot + 1 + decimals) >= '5') {
        qsizetype i = digits.size() - 1;
        // Each trailing 9 becomes 0 and passes the carry to the left. 9.96 with one decimal starts
        // as "99", turns into "00", and the 1 put in front makes "100", shown as 10.0.
        for (; i >= 0 && digits.at(i) == '9'; --i)
            digits[i] = '0';
        if (i < 0)
            digits.prepend('1');
        else
            digits[i] = static_cast<char>(digits.at(i) + 1);
    }
    // The point is placed by counting from the right, because a carry may have added an integer
    // digit.
    QString result = QString::fromLatin1(digits.left(digits.size() - decimals));
    if (decimals > 0)
        result += QLatin1Char('.') + QString::fromLatin1(digits.right(decimals));
    // The sign comes from the input, not from the rounded digits, so -0.04 with one decimal gives
    // "-0.0".
    if (std::signbit(value))
        result.prepend(QLatin1Char('-'));
    return result;
}

} // namespace

TravelStations TravelStations::fromJson(const QJsonObject &json)
{
    TravelStations s;
    s.id = readInt(json, "id");
    s.name = readText(json, "name");
    s.status = readInt(json, "status");
    s.arriveTime = readInt(json, "arriveTime", 0);
    return s;
}

QJsonObject TravelStations::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "status", status);
    write(json, "arriveTime", arriveTime);
    return json;
}

Record Record::fromJson(const QJsonObject &json)
{
    Record r;
    r.id = readInt(json, "id");
    r.createTime = readInt(json, "createTime", 0);
    r.vehicleName = readText(json, "vehicleName");
    r.status = readInt(json, "status");
    // The member is a plain list, so a record without stops in the reply holds an empty list, not
    // null.
    r.travelStations = readModelList<TravelStations>(json, "travelStations").value_or(QList<TravelStations>());
    r.distanceKm = readDouble(json, "distanceKm", 0.0);
    r.driveSeconds = readInt(json, "driveSeconds", 0);
    r.speed = readDouble(json, "speed", 0.0);
    // Without a consumption value the text stays null, which keeps "unknown" apart from a real
    // "0.0".
    if (const auto consume = readDouble(json, "batteryConsume"))
        r.batteryConsume = formatFixedHalfUp(*consume, 1);
    return r;
}

QJsonObject Record::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "createTime", createTime);
    write(json, "vehicleName", vehicleName);
    write(json, "status", status);
    write(json, "travelStations", travelStations);
    write(json, "distanceKm", distanceKm);
    write(json, "driveSeconds", driveSeconds);
    write(json, "speed", speed);
    return json;
}

TravelHistoryRs TravelHistoryRs::fromJson(const QJsonObject &json)
{
    TravelHistoryRs h;
    h.isLast = readBool(json, "isLast");
    h.total = readInt(json, "total");
    h.totalDistance = readDouble(json, "totalDistance");
    // After parsing, records always holds a list, possibly empty; null is left to a page that was
    // never parsed.
    h.records = readModelList<Record>(json, "records").value_or(QList<Record>());
    return h;
}

QJsonObject TravelHistoryRs::toJson() const
{
    QJsonObject json;
    write(json, "isLast", isLast);
    write(json, "total", total);
    write(json, "totalDistance", totalDistance);
    write(json, "records", records.value_or(QList<Record>()));
    return json;
}

Vehicle Vehicle::fromJson(const QJsonObject &json)
{
    Vehicle v;
    v.id = readInt(json, "id");
    v.name = readText(json, "name");
    return v;
}

QJsonObject Vehicle::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    return json;
}

StationInfo StationInfo::fromJson(const QJsonObject &json)
{
    StationInfo s;
    s.id = readInt(json, "id");
    s.name = readText(json, "name");
    s.lat = readDouble(json, "lat");
    s.lon = readDouble(json, "lon");
    s.distanceKm = readDouble(json, "distanceKm");
    s.driveSeconds = readInt(json, "driveSeconds");
    s.departTime = readInt(json, "departTime");
    s.arriveTime = readInt(json, "arriveTime");
    s.departType = readText(json, "departType");
    s.departUserName = readText(json, "departUserName");
    if (const auto consume = readDouble(json, "batteryConsume")) {
        // The unrounded value picks the format: 10.4 shows as 10%, while exactly 10 shows as
        // 10.0%, and so does 9.97, which only reaches 10 by rounding.
        const int decimals = *consume > kWholePercentAbove ? 0 : 1;
        s.batteryConsumeText = QStringLiteral("电耗") + formatFixedHalfUp(*consume, decimals) + QLatin1Char('%');
    }
    s.smsUsers = readModelList<NotifyUser>(json, "smsUsers").value_or(QList<NotifyUser>());
    return s;
}

// Leaves out departUserName, batteryConsumeText and smsUsers, so reading the result back gives
// null for the two texts and an empty list of users.
QJsonObject StationInfo::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "name", name);
    write(json, "lat", lat);
    write(json, "lon", lon);
    write(json, "distanceKm", distanceKm);
    write(json, "driveSeconds", driveSeconds);
    write(json, "departTime", departTime);
    write(json, "arriveTime", arriveTime);
    write(json, "departType", departType);
    return json;
}

PlanInfo PlanInfo::fromJson(const QJsonObject &json)
{
    PlanInfo p;
    p.id = readInt(json, "id");
    p.createTime = readInt(json, "createTime");
    p.departType = readText(json, "departType");
    p.departUserName = readText(json, "departUserName");
    p.cancelUserName = readText(json, "cancelUserName");
    p.startInfo = readModel<StationInfo>(json, "startInfo");
    p.cancelTime = readInt(json, "cancelTime");
    p.travelStations = readModelList<StationInfo>(json, "travelStations").value_or(QList<StationInfo>());
    return p;
}

// The names of the users who started and cancelled the trip are not written.
QJsonObject PlanInfo::toJson() const
{
    QJsonObject json;
    write(json, "id", id);
    write(json, "createTime", createTime);
    write(json, "departType", departType);
    // A plan without a start gets no "startInfo" key at all.
    writeIfPresent(json, "startInfo", startInfo);
    write(json, "cancelTime", cancelTime);
    write(json, "travelStations", travelStations);
    return json;
}

TravelInfoRs TravelInfoRs::fromJson(const QJsonObject &json)
{
    TravelInfoRs t;
    t.vehicle = readModel<Vehicle>(json, "vehicle");
    // A missing plan becomes a default one with null fields and no stops, so readers need no null
    // check for it, unlike for the vehicle, which stays optional.
    t.planInfo = readModel<PlanInfo>(json, "planInfo").value_or(PlanInfo());
    t.points = readArray(json, "points");
    return t;
}

QJsonObject TravelInfoRs::toJson() const
{
    QJsonObject json;
    writeIfPresent(json, "vehicle", vehicle);
    write(json, "planInfo", planInfo);
    writeIfPresent(json, "points", points);
    return json;
}

// Delegates with default options, so the defaults of a row are kept in one place: not clickable,
// neither first nor last, no texts and no users.
TravelTimeLineViewModel::TravelTimeLineViewModel(QString rowName)
    : TravelTimeLineViewModel(std::move(rowName), Options())
{
}

// The initializers follow the member order of the class, which differs from the order in Options.
// Callers that name options must keep to the order of Options, as C++ requires for designated
// initializers.
TravelTimeLineViewModel::TravelTimeLineViewModel(QString rowName, Options options)
    : isLast(options.isLast)
    , isFirst(options.isFirst)
    , name(std::move(rowName))
    , leftText1(std::move(options.leftText1))
    , leftText2(std::move(options.leftText2))
    , leftText3(std::move(options.leftText3))
    , rightText1(std::move(options.rightText1))
    , rightText2(std::move(options.rightText2))
    , rightText1_extra(std::move(options.rightText1_extra))
    , rightText1_extra_more(std::move(options.rightText1_extra_more))
    , clickAble(options.clickAble)
    , smsUsers(std::move(options.smsUsers))
{
}

} // namespace app
