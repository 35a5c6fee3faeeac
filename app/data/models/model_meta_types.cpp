/*
 * Registers the model types with Qt's meta-type system. registerModelMetaTypes passes lists of
 * types to one variadic template, which makes a registration call for each; the lists do not
 * depend on each other, so their order is free.
 */
#include "data/models/model_meta_types.h"

#include "data/models/board_models.h"
#include "data/models/community_models.h"
#include "data/models/notification_models.h"
#include "data/models/order_models.h"
#include "data/models/order_status.h"
#include "data/models/people_models.h"
#include "data/models/real_time_count_model.h"
#include "data/models/trip_history_models.h"
#include "data/models/trip_plan_models.h"
#include "data/models/user_model.h"
#include "data/models/vehicle_models.h"

namespace app {

namespace {

// The fold over the comma operator expands to one qRegisterMetaType call per listed type. Each
// type must be complete here, hence the model headers included above.
template <class... Types>
void registerAll()
{
    (qRegisterMetaType<Types>(), ...);
}

} // namespace

void registerModelMetaTypes()
{
    registerAll<Location, PickLocation, DeliveryLocation, OrderExtension, TaskModel, Goods, AbnormalModel, OrderDetail,
                AbnormalType>();
    registerAll<TransferTask, ExtraData, VehicleStateModel, DeliveryLog, RankingModel, OnTimeRate>();
    // RiderModelPtr is listed beside RiderModel because a handle is a meta-type of its own. A new
    // model has to be added to one of these lists by hand.
    registerAll<RiderModel, RiderModelPtr, InnerShop, Station, UserDetail, Butlers, TransferObject, MissionPlan,
                WorkStatusLog>();
    registerAll<Community, Communities, InnerShopModel, CommunityGroupListItem, ArrangedUser, ArrangeItem>();
    registerAll<VehicleStatus, VehicleModel, Cabinet, CabinetPtr, VehicleDetailModel, TirePressure, CameraItem,
                RtcInfoRs>();
    registerAll<TravelStation, CurrentTarget, CurrentPlan, CurrentPlanPtr, RecentLine, DepartPoint, Orders, Stations,
                TravelPlanResult>();
    registerAll<TravelStations, Record, TravelHistoryRs, Vehicle, StationInfo, PlanInfo, TravelInfoRs,
                TravelTimeLineViewModel>();
    registerAll<NotifyUser, NotifyConfigItem, NotifyRecord, AppInfoContent, UserModel, RealTimeCountModel>();
    registerAll<OrderStatus, OrderTabEntry>();
}

} // namespace app
