// Feeds arbitrary JSON to every model's fromJson and toJson. Crashes, sanitizer reports and
// broken round trips (for the models whose toJson writes back everything it reads) are
// failures.
#include "data/models/board_models.h"
#include "data/models/community_models.h"
#include "data/models/notification_models.h"
#include "data/models/order_models.h"
#include "data/models/people_models.h"
#include "data/models/real_time_count_model.h"
#include "data/models/trip_history_models.h"
#include "data/models/trip_plan_models.h"
#include "data/models/user_model.h"
#include "data/models/vehicle_models.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstddef>
#include <cstdint>

using namespace app;

namespace {

// Nothing is compared here: the test is that reading, writing and serialising survive any object.
// Turning the result into text makes the serialiser walk every value the model wrote.
template <class Model>
void parseAndWrite(const QJsonObject &json)
{
    const Model model = Model::fromJson(json);
    const QJsonObject written = model.toJson();
    (void)QJsonDocument(written).toJson(QJsonDocument::Compact);
}

// For models that read back every key they write, a second trip must change nothing.
template <class Model>
void roundTrip(const QJsonObject &json)
{
    // The first trip only normalises: arbitrary input may lack keys, hold wrong types or carry
    // keys the model ignores, so its result is not compared with the input. From then on the
    // output has to be stable.
    const QJsonObject once = Model::fromJson(json).toJson();
    const QJsonObject twice = Model::fromJson(once).toJson();
    // Ends the process at once, so the fuzzer records the current input as a failure.
    if (once != twice)
        __builtin_trap();
}

// The models are named explicitly by the caller and run from left to right.
template <class... Models>
void parseAll(const QJsonObject &json)
{
    (parseAndWrite<Models>(json), ...);
}

template <class... Models>
void roundTripAll(const QJsonObject &json)
{
    (roundTrip<Models>(json), ...);
}

// Every object goes to every model whatever its shape, so most see keys and types meant for
// another.
void feed(const QJsonObject &json)
{
    parseAll<Location, PickLocation, DeliveryLocation, OrderExtension, TaskModel, Goods, AbnormalModel, OrderDetail>(
        json);
    parseAll<TransferTask, ExtraData, VehicleStateModel, DeliveryLog, RankingModel, OnTimeRate>(json);
    parseAll<RiderModel, InnerShop, Station, UserDetail, Butlers, TransferObject, MissionPlan, WorkStatusLog>(json);
    parseAll<Community, Communities, InnerShopModel, CommunityGroupListItem, ArrangedUser, ArrangeItem>(json);
    parseAll<VehicleModel, Cabinet, VehicleDetailModel, TirePressure, CameraItem, RtcInfoRs>(json);
    parseAll<NotifyUser, TravelStation, CurrentTarget, CurrentPlan, DepartPoint, Orders, Stations, TravelPlanResult>(
        json);
    parseAll<TravelStations, Record, TravelHistoryRs, Vehicle, StationInfo, PlanInfo, TravelInfoRs>(json);
    parseAll<NotifyConfigItem, NotifyRecord, AppInfoContent, UserModel, RealTimeCountModel>(json);
    (void)RecentLine::fromJson(json);
    (void)ArrangeItem::tryFromJson(json);

    // A subset of the models above. Those left out, such as Community and Orders, are still parsed
    // and written, but their output is not compared.
    roundTripAll<Location, OrderExtension, TaskModel, Goods, AbnormalModel, OrderDetail, TransferTask, ExtraData,
                 VehicleStateModel, DeliveryLog, RankingModel, OnTimeRate, RiderModel, Butlers, MissionPlan,
                 CommunityGroupListItem, ArrangeItem, VehicleModel, Cabinet, VehicleDetailModel, TirePressure,
                 RtcInfoRs, CurrentTarget, DepartPoint, Stations, TravelPlanResult, Record, TravelHistoryRs, PlanInfo,
                 TravelInfoRs, AppInfoContent, UserModel, RealTimeCountModel>(json);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes are wrapped without a copy, which works because the fuzzer keeps them valid for
    // the whole call. Malformed JSON gives a null document, which is neither object nor array and
    // falls through to the return.
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (document.isObject()) {
        feed(document.object());
    } else if (document.isArray()) {
        // An array lets one input feed several objects in turn. Other elements are skipped, nested
        // arrays included: [1, {}, [{}]] feeds one object.
        for (const QJsonValue &element : document.array()) {
            if (element.isObject())
                feed(element.toObject());
        }
    }
    // Zero is the normal result for libFuzzer; failures are reported by crashing, not through this
    // value.
    return 0;
}
