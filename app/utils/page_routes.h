#pragma once

#include <QString>

namespace app {

/// The name of every page of the app on the navigator's stack, one constant a page. A page
/// pushed directly carries "/" followed by its view class's name, and these are those names
/// ("/ThirdVehicleInfoView", "/VehicleControlView", ...): the remote-control pages return to the
/// vehicle page by its name, and tests read them from the stack.
///
/// A page opens another by its constant through PageRegistry (utils/page_registry.h), which
/// routes/app_pages.cpp fills with every page's view, so no page includes another. The last two
/// constants are names of the route table (AppPages), the only pages opened by table name.
class PageRoutes
{
public:
    PageRoutes() = delete;

    static inline const QString kHome = QStringLiteral("/HomeView");
    static inline const QString kLogin = QStringLiteral("/LoginView");
    static inline const QString kSplashView = QStringLiteral("/SplashViewView");
    static inline const QString kMainTab = QStringLiteral("/MainTabView");
    static inline const QString kStatistics = QStringLiteral("/StatisticsView");
    static inline const QString kRealTimeOrders = QStringLiteral("/RealTimeOrdersView");
    static inline const QString kDispatchOrder = QStringLiteral("/DispatchOrderView");
    static inline const QString kVehicle = QStringLiteral("/VehicleView");
    static inline const QString kButler = QStringLiteral("/ButlerView");
    static inline const QString kRider = QStringLiteral("/RiderView");
    static inline const QString kOrderListPage = QStringLiteral("/OrderListPageView");
    static inline const QString kOrderDetail = QStringLiteral("/OrderDetailView");
    static inline const QString kSettingPage = QStringLiteral("/SettingPageView");
    static inline const QString kVehicleDetail = QStringLiteral("/VehicleDetailView");
    static inline const QString kVehicleLocationMap = QStringLiteral("/VehicleLocationMapView");
    static inline const QString kCommunities = QStringLiteral("/CommunitiesView");
    static inline const QString kOfflineQrcode = QStringLiteral("/OfflineQrcodeView");
    static inline const QString kRiderDetail = QStringLiteral("/RiderDetailView");
    static inline const QString kButlerDetail = QStringLiteral("/ButlerDetailView");
    static inline const QString kLoader = QStringLiteral("/LoaderView");
    static inline const QString kLoaderDetail = QStringLiteral("/LoaderDetailView");
    static inline const QString kCorrectLocation = QStringLiteral("/CorrectLocationView");
    static inline const QString kRankingData = QStringLiteral("/RankingDataView");
    static inline const QString kShopSwitch = QStringLiteral("/ShopSwitchView");
    static inline const QString kSlidePhoto = QStringLiteral("/SlidePhotoView");
    static inline const QString kSearchPage = QStringLiteral("/SearchPageView");
    static inline const QString kDeliveryDetail = QStringLiteral("/DeliveryDetailView");
    static inline const QString kOrderLocationMap = QStringLiteral("/OrderLocationMapView");
    static inline const QString kRiderDetailWithMap = QStringLiteral("/RiderDetailWithMapView");
    static inline const QString kCodeScan = QStringLiteral("/CodeScanView");
    static inline const QString kCommunityManage = QStringLiteral("/CommunityManageView");
    static inline const QString kDevEnvConfig = QStringLiteral("/DevEnvConfigView");
    static inline const QString kSelectButler = QStringLiteral("/SelectButlerView");
    static inline const QString kCodeTake = QStringLiteral("/CodeTakeView");
    static inline const QString kRecordTransfer = QStringLiteral("/RecordTransferView");
    static inline const QString kTransferTaskModify = QStringLiteral("/TransferTaskModifyView");
    static inline const QString kDispatcherSelect = QStringLiteral("/DispatcherSelectView");
    static inline const QString kArrangementList = QStringLiteral("/ArrangementListView");
    static inline const QString kAttendanceRecord = QStringLiteral("/AttendanceRecordView");
    static inline const QString kInreviewPage = QStringLiteral("/InreviewPageView");
    static inline const QString kAccountDeletion = QStringLiteral("/AccountDeletionView");
    static inline const QString kThirdVehicleList = QStringLiteral("/ThirdVehicleListView");
    static inline const QString kThirdVehicleInfo = QStringLiteral("/ThirdVehicleInfoView");
    static inline const QString kVehicleControl = QStringLiteral("/VehicleControlView");
    static inline const QString kVehicleTaskEdit = QStringLiteral("/VehicleTaskEditView");
    static inline const QString kTravelStationSelect = QStringLiteral("/TravelStationSelectView");
    static inline const QString kVehiclePasswordEdit = QStringLiteral("/VehiclePasswordEditView");
    static inline const QString kVehicleBleControl = QStringLiteral("/VehicleBleControlView");
    static inline const QString kVehicleBleControlNew = QStringLiteral("/VehicleBleControlNewView");
    static inline const QString kTenantModeTab = QStringLiteral("/TenantModeTabView");
    static inline const QString kTenantMine = QStringLiteral("/TenantMineView");
    static inline const QString kTravelRecord = QStringLiteral("/TravelRecordView");
    static inline const QString kTravelDetail = QStringLiteral("/TravelDetailView");
    static inline const QString kTravelRecordFilter = QStringLiteral("/TravelRecordFilterView");
    static inline const QString kNotifyConfigList = QStringLiteral("/NotifyConfigListView");
    static inline const QString kAddNotifyConfig = QStringLiteral("/AddNotifyConfigView");
    static inline const QString kNotifyHistory = QStringLiteral("/NotifyHistoryView");
    static inline const QString kSelectStationPage = QStringLiteral("/SelectStationPageView");
    static inline const QString kCameraPlay = QStringLiteral("/CameraPlayView");
    static inline const QString kNotifyUserSelect = QStringLiteral("/NotifyUserSelectView");
    static inline const QString kVehicleOverviewMap = QStringLiteral("/VehicleOverviewMapView");
    static inline const QString kTirePressureInfo = QStringLiteral("/TirePressureInfoView");
    static inline const QString kStatisticalChart = QStringLiteral("/StatisticalChartView");

    // --- names of the route table, opened by name ------------------------------------------
    /// The first page (the splash page), opened by name at start.
    static inline const QString kInitial = QStringLiteral("/splash-view");
    /// The vehicle page of vehicle-manager mode under its table name.
    static inline const QString kThirdVehicleInfoNamed = QStringLiteral("/third-vehicle-info");
};

} // namespace app
