#include "routes/app_pages.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include "modules/home/bindings/home_binding.h"
#include "modules/home/views/home_view.h"
#include "modules/login/bindings/login_binding.h"
#include "modules/login/views/login_view.h"
#include "modules/splash_view/bindings/splash_view_binding.h"
#include "modules/splash_view/views/splash_view_view.h"
#include "modules/main_tab/bindings/main_tab_binding.h"
#include "modules/main_tab/views/main_tab_view.h"
#include "modules/statistics/bindings/statistics_binding.h"
#include "modules/statistics/views/statistics_view.h"
#include "modules/real_time_orders/bindings/real_time_orders_binding.h"
#include "modules/real_time_orders/views/real_time_orders_view.h"
#include "modules/dispatch_order/bindings/dispath_order_binding.h"
#include "modules/dispatch_order/views/dispatch_order_view.h"
#include "modules/vehicle/bindings/vehicle_binding.h"
#include "modules/vehicle/views/vehicle_view.h"
#include "modules/butler/bindings/butler_binding.h"
#include "modules/butler/views/butler_view.h"
#include "modules/rider/bindings/rider_binding.h"
#include "modules/rider/views/rider_view.h"
#include "modules/order_list_page/bindings/order_list_page_binding.h"
#include "modules/order_list_page/views/order_list_page_view.h"
#include "modules/order_detail/bindings/order_detail_binding.h"
#include "modules/order_detail/views/order_detail_view.h"
#include "modules/setting_page/bindings/setting_page_binding.h"
#include "modules/setting_page/views/setting_page_view.h"
#include "modules/vehicle_detail/bindings/vehicle_detail_binding.h"
#include "modules/vehicle_detail/views/vehicle_detail_view.h"
#include "modules/vehicle_location_map/bindings/vehicle_location_map_binding.h"
#include "modules/vehicle_location_map/views/vehicle_location_map_view.h"
#include "modules/communities/bindings/communities_binding.h"
#include "modules/communities/views/communities_view.h"
#include "modules/offline_qrcode/bindings/offline_qrcode_binding.h"
#include "modules/offline_qrcode/views/offline_qrcode_view.h"
#include "modules/rider_detail/bindings/rider_detail_binding.h"
#include "modules/rider_detail/views/rider_detail_view.h"
#include "modules/butler_detail/bindings/butler_detail_binding.h"
#include "modules/butler_detail/views/butler_detail_view.h"
#include "modules/loader/bindings/loader_binding.h"
#include "modules/loader/views/loader_view.h"
#include "modules/loader_detail/bindings/loader_detail_binding.h"
#include "modules/loader_detail/views/loader_detail_view.h"
#include "modules/correct_location/bindings/correct_location_binding.h"
#include "modules/correct_location/views/correct_location_view.h"
#include "modules/ranking_data/bindings/ranking_data_binding.h"
#include "modules/ranking_data/views/ranking_data_view.h"
#include "modules/shop_switch/bindings/shop_switch_binding.h"
#include "modules/shop_switch/views/shop_switch_view.h"
#include "modules/slide_photo/bindings/slide_photo_binding.h"
#include "modules/slide_photo/views/slide_photo_view.h"
#include "modules/search_page/bindings/search_page_binding.h"
#include "modules/search_page/views/search_page_view.h"
#include "modules/delivery_detail/bindings/delivery_detail_binding.h"
#include "modules/delivery_detail/views/delivery_detail_view.h"
#include "modules/order_location_map/bindings/order_location_map_binding.h"
#include "modules/order_location_map/views/order_location_map_view.h"
#include "modules/rider_detail_with_map/bindings/rider_detail_with_map_binding.h"
#include "modules/rider_detail_with_map/views/rider_detail_with_map_view.h"
#include "modules/code_scan/bindings/code_scan_binding.h"
#include "modules/code_scan/views/code_scan_view.h"
#include "modules/community_manage/bindings/community_manage_binding.h"
#include "modules/community_manage/views/community_manage_view.h"
#include "modules/dev_env_config/bindings/dev_env_config_binding.h"
#include "modules/dev_env_config/views/dev_env_config_view.h"
#include "modules/select_butler/bindings/select_butler_binding.h"
#include "modules/select_butler/views/select_butler_view.h"
#include "modules/code_take/bindings/code_take_binding.h"
#include "modules/code_take/views/code_take_view.h"
#include "modules/record_transfer/bindings/record_transfer_binding.h"
#include "modules/record_transfer/views/record_transfer_view.h"
#include "modules/transfer_task_modify/bindings/transfer_task_modify_binding.h"
#include "modules/transfer_task_modify/views/transfer_task_modify_view.h"
#include "modules/dispatcher_select/bindings/dispatcher_select_binding.h"
#include "modules/dispatcher_select/views/dispatcher_select_view.h"
#include "modules/arrangement_list/bindings/arrangement_list_binding.h"
#include "modules/arrangement_list/views/arrangement_list_view.h"
#include "modules/attendance_record/bindings/attendance_record_binding.h"
#include "modules/attendance_record/views/attendance_record_view.h"
#include "modules/inreview_page/bindings/inreview_page_binding.h"
#include "modules/inreview_page/views/inreview_page_view.h"
#include "modules/account_deletion/bindings/account_deletion_binding.h"
#include "modules/account_deletion/views/account_deletion_view.h"
#include "modules/third_vehicle_list/bindings/third_vehicle_list_binding.h"
#include "modules/third_vehicle_list/views/third_vehicle_list_view.h"
#include "modules/third_vehicle_info/bindings/third_vehicle_info_binding.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "modules/vehicle_control/bindings/vehicle_control_binding.h"
#include "modules/vehicle_control/views/vehicle_control_view.h"
#include "modules/vehicle_task_edit/bindings/vehicle_task_edit_binding.h"
#include "modules/vehicle_task_edit/views/vehicle_task_edit_view.h"
#include "modules/travel_station_select/bindings/travel_station_select_binding.h"
#include "modules/travel_station_select/views/travel_station_select_view.h"
#include "modules/vehicle_password_edit/bindings/vehicle_password_edit_binding.h"
#include "modules/vehicle_password_edit/views/vehicle_password_edit_view.h"
#include "modules/vehicle_ble_control/bindings/vehicle_ble_control_binding.h"
#include "modules/vehicle_ble_control/views/vehicle_ble_control_view.h"
#include "modules/vehicle_ble_control_new/bindings/vehicle_ble_control_new_binding.h"
#include "modules/vehicle_ble_control_new/views/vehicle_ble_control_new_view.h"
#include "modules/tenant_mode_tab/bindings/tenant_mode_tab_binding.h"
#include "modules/tenant_mode_tab/views/tenant_mode_tab_view.h"
#include "modules/tenant_mine/bindings/tenant_mine_binding.h"
#include "modules/tenant_mine/views/tenant_mine_view.h"
#include "modules/travel_record/bindings/travel_record_binding.h"
#include "modules/travel_record/views/travel_record_view.h"
#include "modules/travel_detail/bindings/travel_detail_binding.h"
#include "modules/travel_detail/views/travel_detail_view.h"
#include "modules/travel_record_filter/bindings/travel_record_filter_binding.h"
#include "modules/travel_record_filter/views/travel_record_filter_view.h"
#include "modules/notify_config_list/bindings/notify_config_list_binding.h"
#include "modules/notify_config_list/views/notify_config_list_view.h"
#include "modules/add_notify_config/bindings/add_notify_config_binding.h"
#include "modules/add_notify_config/views/add_notify_config_view.h"
#include "modules/notify_history/bindings/notify_history_binding.h"
#include "modules/notify_history/views/notify_history_view.h"
#include "modules/select_station_page/bindings/select_station_page_binding.h"
#include "modules/select_station_page/views/select_station_page_view.h"
#include "modules/camera_play/bindings/camera_play_binding.h"
#include "modules/camera_play/views/camera_play_view.h"
#include "modules/notify_user_select/bindings/notify_user_select_binding.h"
#include "modules/notify_user_select/views/notify_user_select_view.h"
#include "modules/vehicle_overview_map/bindings/vehicle_overview_map_binding.h"
#include "modules/vehicle_overview_map/views/vehicle_overview_map_view.h"
#include "modules/tire_pressure_info/bindings/tire_pressure_info_binding.h"
#include "modules/tire_pressure_info/views/tire_pressure_info_view.h"
#include "modules/statistical_chart/bindings/statistical_chart_binding.h"
#include "modules/statistical_chart/views/statistical_chart_view.h"

namespace app {

namespace {

/// Every page under its constant, so that pages, the push handling and the app's flows open
/// each other by constant (PageRegistry) without including each other.
void registerPages()
{
    PageRegistry::add<HomeView>(PageRoutes::kHome);
    PageRegistry::add<LoginView>(PageRoutes::kLogin);
    PageRegistry::add<SplashViewView>(PageRoutes::kSplashView);
    PageRegistry::add<MainTabView>(PageRoutes::kMainTab);
    PageRegistry::add<StatisticsView>(PageRoutes::kStatistics);
    PageRegistry::add<RealTimeOrdersView>(PageRoutes::kRealTimeOrders);
    PageRegistry::add<DispatchOrderView>(PageRoutes::kDispatchOrder);
    PageRegistry::add<VehicleView>(PageRoutes::kVehicle);
    PageRegistry::add<ButlerView>(PageRoutes::kButler);
    PageRegistry::add<RiderView>(PageRoutes::kRider);
    PageRegistry::add<OrderListPageView>(PageRoutes::kOrderListPage);
    PageRegistry::add<OrderDetailView>(PageRoutes::kOrderDetail);
    PageRegistry::add<SettingPageView>(PageRoutes::kSettingPage);
    PageRegistry::add<VehicleDetailView>(PageRoutes::kVehicleDetail);
    PageRegistry::add<VehicleLocationMapView>(PageRoutes::kVehicleLocationMap);
    PageRegistry::add<CommunitiesView>(PageRoutes::kCommunities);
    PageRegistry::add<OfflineQrcodeView>(PageRoutes::kOfflineQrcode);
    PageRegistry::add<RiderDetailView>(PageRoutes::kRiderDetail);
    PageRegistry::add<ButlerDetailView>(PageRoutes::kButlerDetail);
    PageRegistry::add<LoaderView>(PageRoutes::kLoader);
    PageRegistry::add<LoaderDetailView>(PageRoutes::kLoaderDetail);
    PageRegistry::add<CorrectLocationView>(PageRoutes::kCorrectLocation);
    PageRegistry::add<RankingDataView>(PageRoutes::kRankingData);
    PageRegistry::add<ShopSwitchView>(PageRoutes::kShopSwitch);
    PageRegistry::add<SlidePhotoView>(PageRoutes::kSlidePhoto);
    PageRegistry::add<SearchPageView>(PageRoutes::kSearchPage);
    PageRegistry::add<DeliveryDetailView>(PageRoutes::kDeliveryDetail);
    PageRegistry::add<OrderLocationMapView>(PageRoutes::kOrderLocationMap);
    PageRegistry::add<RiderDetailWithMapView>(PageRoutes::kRiderDetailWithMap);
    PageRegistry::add<CodeScanView>(PageRoutes::kCodeScan);
    PageRegistry::add<CommunityManageView>(PageRoutes::kCommunityManage);
    PageRegistry::add<DevEnvConfigView>(PageRoutes::kDevEnvConfig);
    PageRegistry::add<SelectButlerView>(PageRoutes::kSelectButler);
    PageRegistry::add<CodeTakeView>(PageRoutes::kCodeTake);
    PageRegistry::add<RecordTransferView>(PageRoutes::kRecordTransfer);
    PageRegistry::add<TransferTaskModifyView>(PageRoutes::kTransferTaskModify);
    PageRegistry::add<DispatcherSelectView>(PageRoutes::kDispatcherSelect);
    PageRegistry::add<ArrangementListView>(PageRoutes::kArrangementList);
    PageRegistry::add<AttendanceRecordView>(PageRoutes::kAttendanceRecord);
    PageRegistry::add<InreviewPageView>(PageRoutes::kInreviewPage);
    PageRegistry::add<AccountDeletionView>(PageRoutes::kAccountDeletion);
    PageRegistry::add<ThirdVehicleListView>(PageRoutes::kThirdVehicleList);
    PageRegistry::add<ThirdVehicleInfoView>(PageRoutes::kThirdVehicleInfo);
    PageRegistry::add<VehicleControlView>(PageRoutes::kVehicleControl);
    PageRegistry::add<VehicleTaskEditView>(PageRoutes::kVehicleTaskEdit);
    PageRegistry::add<TravelStationSelectView>(PageRoutes::kTravelStationSelect);
    PageRegistry::add<VehiclePasswordEditView>(PageRoutes::kVehiclePasswordEdit);
    PageRegistry::add<VehicleBleControlView>(PageRoutes::kVehicleBleControl);
    PageRegistry::add<VehicleBleControlNewView>(PageRoutes::kVehicleBleControlNew);
    PageRegistry::add<TenantModeTabView>(PageRoutes::kTenantModeTab);
    PageRegistry::add<TenantMineView>(PageRoutes::kTenantMine);
    PageRegistry::add<TravelRecordView>(PageRoutes::kTravelRecord);
    PageRegistry::add<TravelDetailView>(PageRoutes::kTravelDetail);
    PageRegistry::add<TravelRecordFilterView>(PageRoutes::kTravelRecordFilter);
    PageRegistry::add<NotifyConfigListView>(PageRoutes::kNotifyConfigList);
    PageRegistry::add<AddNotifyConfigView>(PageRoutes::kAddNotifyConfig);
    PageRegistry::add<NotifyHistoryView>(PageRoutes::kNotifyHistory);
    PageRegistry::add<SelectStationPageView>(PageRoutes::kSelectStationPage);
    PageRegistry::add<CameraPlayView>(PageRoutes::kCameraPlay);
    PageRegistry::add<NotifyUserSelectView>(PageRoutes::kNotifyUserSelect);
    PageRegistry::add<VehicleOverviewMapView>(PageRoutes::kVehicleOverviewMap);
    PageRegistry::add<TirePressureInfoView>(PageRoutes::kTirePressureInfo);
    PageRegistry::add<StatisticalChartView>(PageRoutes::kStatisticalChart);
}

// Filled as the App library loads, before anything can open a page.
[[maybe_unused]] const bool kPagesRegistered = (registerPages(), true);

} // namespace

const QList<pagekit::RouteEntry> &AppPages::routes()
{
    static const QList<pagekit::RouteEntry> table{
        pagekit::routeEntry<HomeBinding, HomeView>(QStringLiteral("/home")),
        pagekit::routeEntry<LoginBinding, LoginView>(QStringLiteral("/login")),
        pagekit::routeEntry<SplashViewBinding, SplashViewView>(PageRoutes::kInitial),
        pagekit::routeEntry<MainTabBinding, MainTabView>(QStringLiteral("/main-tab")),
        pagekit::routeEntry<StatisticsBinding, StatisticsView>(QStringLiteral("/statistics")),
        pagekit::routeEntry<RealTimeOrdersBinding, RealTimeOrdersView>(QStringLiteral("/real-time-orders")),
        pagekit::routeEntry<DispathOrderBinding, DispatchOrderView>(QStringLiteral("/dispath-order")),
        pagekit::routeEntry<VehicleBinding, VehicleView>(QStringLiteral("/vehicle")),
        pagekit::routeEntry<ButlerBinding, ButlerView>(QStringLiteral("/master")),
        pagekit::routeEntry<RiderBinding, RiderView>(QStringLiteral("/ridder")),
        pagekit::routeEntry<OrderListPageBinding, OrderListPageView>(QStringLiteral("/order-list-page")),
        pagekit::routeEntry<OrderDetailBinding, OrderDetailView>(QStringLiteral("/order-detail")),
        pagekit::routeEntry<SettingPageBinding, SettingPageView>(QStringLiteral("/setting_page")),
        pagekit::routeEntry<VehicleDetailBinding, VehicleDetailView>(QStringLiteral("/vehicle-detail")),
        pagekit::routeEntry<VehicleLocationMapBinding, VehicleLocationMapView>(QStringLiteral("/vehicle-location-map")),
        pagekit::routeEntry<CommunitiesBinding, CommunitiesView>(QStringLiteral("/communities")),
        pagekit::routeEntry<OfflineQrcodeBinding, OfflineQrcodeView>(QStringLiteral("/offline-qrcode")),
        pagekit::routeEntry<RiderDetailBinding, RiderDetailView>(QStringLiteral("/rider-detail")),
        pagekit::routeEntry<ButlerDetailBinding, ButlerDetailView>(QStringLiteral("/butler-detail")),
        pagekit::routeEntry<LoaderBinding, LoaderView>(QStringLiteral("/loader")),
        pagekit::routeEntry<LoaderDetailBinding, LoaderDetailView>(QStringLiteral("/loader-detail")),
        pagekit::routeEntry<CorrectLocationBinding, CorrectLocationView>(QStringLiteral("/correct-location")),
        pagekit::routeEntry<RankingDataBinding, RankingDataView>(QStringLiteral("/ranking-data")),
        pagekit::routeEntry<ShopSwitchBinding, ShopSwitchView>(QStringLiteral("/shop-switch")),
        pagekit::routeEntry<SlidePhotoBinding, SlidePhotoView>(QStringLiteral("/slide-photo")),
        pagekit::routeEntry<SearchPageBinding, SearchPageView>(QStringLiteral("/search-page")),
        pagekit::routeEntry<DeliveryDetailBinding, DeliveryDetailView>(QStringLiteral("/delivery-detail")),
        pagekit::routeEntry<OrderLocationMapBinding, OrderLocationMapView>(QStringLiteral("/order-location-map")),
        pagekit::routeEntry<RiderDetailWithMapBinding, RiderDetailWithMapView>(
            QStringLiteral("/rider-detail-with-map")),
        pagekit::routeEntry<CodeScanBinding, CodeScanView>(QStringLiteral("/code-scan")),
        pagekit::routeEntry<CommunityManageBinding, CommunityManageView>(QStringLiteral("/community-manage")),
        pagekit::routeEntry<DevEnvConfigBinding, DevEnvConfigView>(QStringLiteral("/dev-env-config")),
        pagekit::routeEntry<SelectButlerBinding, SelectButlerView>(QStringLiteral("/select-butler")),
        pagekit::routeEntry<CodeTakeBinding, CodeTakeView>(QStringLiteral("/code-take")),
        pagekit::routeEntry<RecordTransferBinding, RecordTransferView>(QStringLiteral("/record-transfer")),
        pagekit::routeEntry<TransferTaskModifyBinding, TransferTaskModifyView>(QStringLiteral("/transfer-task-modify")),
        pagekit::routeEntry<DispatcherSelectBinding, DispatcherSelectView>(QStringLiteral("/dispatcher-select")),
        pagekit::routeEntry<ArrangementListBinding, ArrangementListView>(QStringLiteral("/arrangement-list")),
        pagekit::routeEntry<AttendanceRecordBinding, AttendanceRecordView>(QStringLiteral("/attendance-record")),
        pagekit::routeEntry<InreviewPageBinding, InreviewPageView>(QStringLiteral("/inreview-page")),
        pagekit::routeEntry<AccountDeletionBinding, AccountDeletionView>(QStringLiteral("/account-deletion")),
        pagekit::routeEntry<ThirdVehicleListBinding, ThirdVehicleListView>(QStringLiteral("/third-vehicle-list")),
        pagekit::routeEntry<ThirdVehicleInfoBinding, ThirdVehicleInfoView>(PageRoutes::kThirdVehicleInfoNamed),
        pagekit::routeEntry<VehicleControlBinding, VehicleControlView>(QStringLiteral("/vehicle-control")),
        pagekit::routeEntry<VehicleTaskEditBinding, VehicleTaskEditView>(QStringLiteral("/vehicle-task-edit")),
        pagekit::routeEntry<TravelStationSelectBinding, TravelStationSelectView>(
            QStringLiteral("/travel-station-select")),
        pagekit::routeEntry<VehiclePasswordEditBinding, VehiclePasswordEditView>(
            QStringLiteral("/vehicle-password-edit")),
        pagekit::routeEntry<VehicleBleControlBinding, VehicleBleControlView>(QStringLiteral("/vehicle-ble-control")),
        pagekit::routeEntry<VehicleBleControlNewBinding, VehicleBleControlNewView>(
            QStringLiteral("/vehicle-ble-control-new")),
        pagekit::routeEntry<TenantModeTabBinding, TenantModeTabView>(QStringLiteral("/tenant-mode-tab")),
        pagekit::routeEntry<TenantMineBinding, TenantMineView>(QStringLiteral("/tenant-mine")),
        pagekit::routeEntry<TravelRecordBinding, TravelRecordView>(QStringLiteral("/travel-record")),
        pagekit::routeEntry<TravelDetailBinding, TravelDetailView>(QStringLiteral("/travel-detail")),
        pagekit::routeEntry<TravelRecordFilterBinding, TravelRecordFilterView>(QStringLiteral("/travel-record-filter")),
        pagekit::routeEntry<NotifyConfigListBinding, NotifyConfigListView>(QStringLiteral("/notify-config-list")),
        pagekit::routeEntry<AddNotifyConfigBinding, AddNotifyConfigView>(QStringLiteral("/add-notify-config")),
        pagekit::routeEntry<NotifyHistoryBinding, NotifyHistoryView>(QStringLiteral("/notify-history")),
        pagekit::routeEntry<SelectStationPageBinding, SelectStationPageView>(QStringLiteral("/select-station-page")),
        pagekit::routeEntry<CameraPlayBinding, CameraPlayView>(QStringLiteral("/camera-play")),
        pagekit::routeEntry<NotifyUserSelectBinding, NotifyUserSelectView>(QStringLiteral("/notify-user-select")),
        pagekit::routeEntry<VehicleOverviewMapBinding, VehicleOverviewMapView>(QStringLiteral("/vehicle-overview-map")),
        pagekit::routeEntry<TirePressureInfoBinding, TirePressureInfoView>(QStringLiteral("/tire-pressure-info")),
        pagekit::routeEntry<StatisticalChartBinding, StatisticalChartView>(QStringLiteral("/statistical-chart")),
    };
    return table;
}

} // namespace app
