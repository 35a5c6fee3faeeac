// The vehicle page's commands and view against the fake server and the Bluetooth facade's
// fake: power by state (off-line, on, off, switching; the log entry even when cancelled),
// the cellular entry without a position, the Bluetooth entry (no name, a held link, an adapter
// turning off or off, tap and long press replacing the page with one list reload), the camera
// rule, the trip cancel; the sheet following the trip; the sheets of a vehicle page stacked over
// another, which the covered page's poll leaves alone; and renderings.
#include "vehicle_manager_fixture.h"
#include "vehicle_replies.h"

#include "modules/camera_play/controllers/camera_play_controller.h"
#include "modules/tenant_mode_tab/views/tenant_mode_tab_view.h"
#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "modules/third_vehicle_list/controllers/third_vehicle_list_controller.h"
#include "pagekit/navigator.h"
#include "support/recording_map_view.h"
#include "utils/blue_tooth_util.h"
#include "utils/log_util.h"
#include "utils/overlay_state.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

#include <QPointer>
#include <QSignalSpy>

#include <memory>

using namespace vehiclemanager;
using app::StartUpStatus;
using app::ThirdVehicleInfoController;
using app::VehicleModel;
using testing_support::RecordingMapView;

namespace {

using vehicle_replies::vehicleJson;

const QString kInfo = ThirdVehicleInfoController::kInfoPath;


QJsonObject plan(int stops, bool started = true)
{
    QJsonArray list;
    const char *names[] = {"望京西园北门", "花家地南门", "望京SOHO塔1", "望京花园东门"};
    for (int i = 0; i < stops; ++i)
        list.append(QJsonObject{
            {"id", 500 + i}, {"name", names[i % 4]}, {"cnt", i + 1}, {"isFinish", i == 0}, {"isArrived", i == 0}});
    return {{"id", 9001},
            {"planStart", started},
            {"travelStations", list},
            {"currentTarget", QJsonObject{{"id", 501}, {"name", "花家地南门"}}}};
}

QJsonObject pageInfoData(const QJsonObject &vehicle, const QJsonObject &currentPlan = {})
{
    QJsonObject d{{"cameraAble", true},
                  {"vehicle", vehicle},
                  {"allStations", QJsonArray{}},
                  {"innerShopStation", QJsonObject{{"id", 500}, {"name", "望京配送站"}}}};
    if (!currentPlan.isEmpty())
        d.insert("currentPlan", currentPlan);
    return d;
}

class ThirdVehiclePageTest : public VehicleManagerFixture
{
protected:
    void TearDown() override
    {
        app::BlueToothUtil::device.reset();
        ThirdVehicleInfoController::setTimingForTesting({});
        VehicleManagerFixture::TearDown();
    }

    /// The home, then the vehicle page opened from its first card, loaded from `data`.
    void open(const QJsonObject &data)
    {
        // No poll during these tests: every load they count is one a command started.
        ThirdVehicleInfoController::setTimingForTesting({std::chrono::minutes(10), std::chrono::minutes(10)});
        answer(app::ThirdVehicleListController::kPath,
               envelope(QJsonObject{{"vehicles", QJsonArray{vehicleJson(1, true, 1)}}}));
        answer(kInfo, envelope(data));
        showRoot();
        showPage<app::TenantModeTabView>();
        list = pagekit::Container::instance().find<app::ThirdVehicleListController>().get();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list && list->count() == 1; }, kWaitMs));
        list->openRow(0);
        auto *view = qobject_cast<app::ThirdVehicleInfoView *>(pagekit::Navigator::instance().topRoute()->view());
        ASSERT_NE(view, nullptr);
        page = view->controller();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.lastViewId() != 0; }, kWaitMs));
        recorder.sendCreated(recorder.lastViewId());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page->vehicle().openStatus.has_value() || requestsTo(kInfo).size() > 0; }, kWaitMs));
        QTest::qWait(300);
    }

    /// Taps the confirm (or cancel) button of the dialog on top.
    void answerDialog(bool confirm)
    {
        QQuickItem *dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                dialog = pagekit::Navigator::instance().topRoute()->view()->item();
                return pagekit::Navigator::instance().isDialogOpen() && dialog && findItem(dialog, "confirmButton");
            },
            kWaitMs));
        QTest::qWait(350);
        // Little settling after the tap: a sheet that the confirmed request opens may close by itself soon.
        tap(findItem(dialog, confirm ? "confirmButton" : "cancelButton"), 50);
    }

    static QString toast() { return app::OverlayState::instance().toastText(); }
    /// Marks the toast as seen: a case that shows none leaves this mark.
    static void clearToast() { app::OverlayState::instance().showToast(QStringLiteral("·")); }
    static QString noToast() { return QStringLiteral("·"); }

    RecordingMapView recorder;
    app::ThirdVehicleListController *list = nullptr;
    QPointer<ThirdVehicleInfoController> page;
};

} // namespace

TEST_F(ThirdVehiclePageTest, PowerAsksByStateLogsTheQuestionAndSendsOnlyOnConfirm)
{
    struct Case
    {
        const char *name;
        int openStatus;
        int electric;
        QString path; // empty: nothing is asked
        QString toast;
    };
    const Case cases[] = {
        {"off-line power controller", 1, -1, {}, "设备离线！请使用车辆实体按键开关机"},
        {"electricStatus absent", 0, -2, {}, "设备离线！请使用车辆实体按键开关机"},
        {"off → open", 0, 1, ThirdVehicleInfoController::kOpenPath, {}},
        {"on → close", 1, 1, ThirdVehicleInfoController::kClosePath, {}},
        {"switching on: nothing", 11, 1, {}, {}},
        {"no open status: nothing", -1, 1, {}, {}},
    };
    open(pageInfoData(vehicleJson(0, false, 0)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject v = vehicleJson(c.openStatus, c.openStatus == 1, 1, c.electric);
        if (c.electric == -2)
            v.remove("electricStatus");
        page->applyReply(pageInfoData(v), false);
        clearToast();
        const auto logsBefore = app::LogUtil::records().size();
        page->changeVehiclePowerStatus();
        QTest::qWait(100);
        EXPECT_EQ(toast(), c.toast.isEmpty() ? noToast() : c.toast);
        if (c.path.isEmpty()) {
            EXPECT_FALSE(pagekit::Navigator::instance().isDialogOpen());
            EXPECT_EQ(app::LogUtil::records().size(), logsBefore);
            continue;
        }
        // Cancelled: the log entry stays, nothing is sent.
        EXPECT_EQ(app::LogUtil::records().size(), logsBefore + 1);
        EXPECT_TRUE(QJsonDocument::fromVariant(app::LogUtil::records().last()).toJson().contains(c.path.toUtf8()));
        answerDialog(false);
        QTest::qWait(100);
        EXPECT_TRUE(requestsTo(c.path).isEmpty());
    }

    // Confirmed: the request, then the progress sheet and a load.
    answer(ThirdVehicleInfoController::kOpenPath, envelope({}));
    page->applyReply(pageInfoData(vehicleJson(0, false, 0)), false);
    // The load after the request finds the vehicle switching on: the sheet stays until it is on.
    answer(kInfo, envelope(pageInfoData(vehicleJson(11, false, 0))));
    const auto loads = requestsTo(kInfo).size();
    page->changeVehiclePowerStatus();
    answerDialog(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return requestsTo(ThirdVehicleInfoController::kOpenPath).size() == 1; }, kWaitMs));
    EXPECT_EQ(requestsTo(ThirdVehicleInfoController::kOpenPath).at(0).body, "vehicleId=302");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kInfo).size() > loads; }, kWaitMs));
    render("vehicle_page_power_sheet.png");
    // The page's load reports the vehicle on and operable: the sheet closes by itself.
    answer(kInfo, envelope(pageInfoData(vehicleJson(1, true, 1))));
    page->getData(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pagekit::Navigator::instance().isBottomSheetOpen(); }, kWaitMs));
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/ThirdVehicleInfoView");
}

TEST_F(ThirdVehiclePageTest, CellularNeedsAPositionBluetoothNeedsANameAFreeLinkAndAnAdapterNotTurningOff)
{
    open(pageInfoData(vehicleJson(1, true, 1)));
    answer(ThirdVehicleInfoController::kCheckPath, envelope({}));
    // 5G before the map reported the phone's position.
    page->controlChosen(0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast() == "定位获取中,请稍后重试"; }, kWaitMs));
    EXPECT_TRUE(requestsTo(ThirdVehicleInfoController::kCheckPath).isEmpty());
    // With a position: the check carries it in shortest decimals, then the control page.
    page->onLocationChanged(QVariantMap{{"latitude", 39.5}, {"longitude", 116.25}});
    page->controlChosen(0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagekit::Navigator::instance().currentRoute() == "/VehicleControlView"; },
                                kWaitMs));
    const auto form = requestsTo(ThirdVehicleInfoController::kCheckPath).at(0).form();
    EXPECT_TRUE(form.contains({"locationData", "39.5,116.25"}));
    EXPECT_FALSE(pagekit::Navigator::instance().topRoute()->popGesture());
    pagekit::Navigator::instance().back();
    server.clearRequests();

    struct Case
    {
        const char *name;
        QString ble;
        bool held;
        QString adapter;
        QString toast;
        bool checks;
    };
    const Case cases[] = {
        {"no Bluetooth name", "", false, "on", {}, false},
        {"a link still held", "TV-0302", true, "on", {}, false},
        {"adapter turning off", "TV-0302", false, "turningOff", "turningOff请检查蓝牙状态或蓝牙权限", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        page->applyReply(pageInfoData(vehicleJson(1, true, 1, 1, c.ble)), false);
        if (c.held)
            app::BlueToothUtil::device = QStringLiteral("C0:5E:00:00:01:2E");
        else
            app::BlueToothUtil::device.reset();
        device.adapterState = c.adapter;
        clearToast();
        page->controlChosen(1, false);
        if (!c.toast.isEmpty())
            (void)QTest::qWaitFor([&] { return toast() == c.toast; }, kWaitMs);
        QTest::qWait(300); // a request or a page that must not come has had its time
        EXPECT_EQ(toast(), c.toast.isEmpty() ? noToast() : c.toast);
        EXPECT_EQ(requestsTo(ThirdVehicleInfoController::kCheckPath).size(), c.checks ? 1 : 0);
        EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/ThirdVehicleInfoView");
    }
    app::BlueToothUtil::device.reset();

    // Adapter off: it goes on (the control page waits for the adapter). A long press replaces
    // the page with the new control page, and the list reloads once, then.
    device.adapterState = "off";
    const auto listLoads = requestsTo(app::ThirdVehicleListController::kPath).size();
    page->controlChosen(1, true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pagekit::Navigator::instance().currentRoute() == "/VehicleBleControlNewView"; }, kWaitMs));
    EXPECT_TRUE(requestsTo(ThirdVehicleInfoController::kCheckPath).at(0).form().contains({"type", "bluetooth"}));
    EXPECT_EQ(pagekit::Navigator::instance().depth(), 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return requestsTo(app::ThirdVehicleListController::kPath).size() == listLoads + 1; }, kWaitMs));
    EXPECT_TRUE(page.isNull() || page->isClosed());
}

TEST_F(ThirdVehiclePageTest, CameraOnlyWhenOnOrReadyTripCancelAsksFirst)
{
    open(pageInfoData(vehicleJson(11, false, 0), plan(4)));
    struct Case
    {
        int openStatus;
        bool operable;
        int network;
        bool allowed;
    };
    const Case cases[] = {
        {11, false, 0, false}, // switching on, step starting
        {1, false, 0, true},   // on, step connecting
        {0, false, 0, false},
        {12, true, 1, true}, // switching off but still ready (completed)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.openStatus << c.operable);
        page->applyReply(pageInfoData(vehicleJson(c.openStatus, c.operable, c.network), plan(4)), false);
        clearToast();
        const auto cameraLoads = requestsTo(app::CameraPlayController::kRtcInfoPath).size();
        page->goCamera();
        QTest::qWait(100);
        if (c.allowed) {
            EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/CameraPlayView");
            EXPECT_TRUE(page->isPaused());
            // The camera page's own load (unanswered here) ends before it closes, so that its
            // error toast cannot land in the next case.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return requestsTo(app::CameraPlayController::kRtcInfoPath).size() > cameraLoads
                           && !app::OverlayState::instance().loadingVisible();
                },
                kWaitMs));
            QTest::qWait(50);
            pagekit::Navigator::instance().back();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !page->isPaused(); }, kWaitMs));
        } else {
            EXPECT_EQ(toast(), "已关机无法进入");
            EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/ThirdVehicleInfoView");
        }
    }

    // Cancelling a started trip: refused keeps the quick stop; accepted empties it and reloads.
    page->applyReply(pageInfoData(vehicleJson(1, true, 1), plan(4)), true);
    EXPECT_EQ(page->quickStation().id, 500);
    for (const int code : {4009, 0}) {
        SCOPED_TRACE(code);
        answer(ThirdVehicleInfoController::kCancelPlanPath, envelope({}, code));
        // After a cancel the server reports no trip, so the follow-up load keeps the quick stop empty.
        answer(kInfo, envelope(pageInfoData(vehicleJson(1, true, 1))));
        const auto loads = requestsTo(kInfo).size();
        page->startPlan();
        answerDialog(true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return requestsTo(ThirdVehicleInfoController::kCancelPlanPath).size() == (code ? 1 : 2); }, kWaitMs));
        QTest::qWait(300);
        const auto form = requestsTo(ThirdVehicleInfoController::kCancelPlanPath).last().form();
        EXPECT_TRUE(form.contains({"id", "9001"}));
        EXPECT_EQ(page->quickStation().id.has_value(), code != 0);
        EXPECT_EQ(requestsTo(kInfo).size() > loads, code == 0);
        if (code == 0) {
            EXPECT_EQ(toast(), "行程已取消");
        }
    }
}

TEST_F(ThirdVehiclePageTest, RouteWaitsForTheVehiclesDataBeforeOpeningTheEditor)
{
    // The first load is slow: "路线" before it lands would open the editor without stations.
    QJsonObject data = pageInfoData(vehicleJson(1, true, 1));
    data.insert("allStations", QJsonArray{QJsonObject{{"id", 501}, {"name", "望京花园东门"}}});
    answer(kInfo, envelope(data).delayed(std::chrono::milliseconds(1500)));
    ThirdVehicleInfoController::setTimingForTesting({std::chrono::minutes(10), std::chrono::minutes(10)});
    answer(app::ThirdVehicleListController::kPath,
           envelope(QJsonObject{{"vehicles", QJsonArray{vehicleJson(1, true, 1)}}}));
    showRoot();
    showPage<app::TenantModeTabView>();
    list = pagekit::Container::instance().find<app::ThirdVehicleListController>().get();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list && list->count() == 1; }, kWaitMs));
    list->openRow(0);
    page = qobject_cast<app::ThirdVehicleInfoView *>(pagekit::Navigator::instance().topRoute()->view())->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.lastViewId() != 0; }, kWaitMs));
    recorder.sendCreated(recorder.lastViewId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kInfo).size() == 1; }, kWaitMs));
    page->startPlan();
    QTest::qWait(100);
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/ThirdVehicleInfoView");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->allStations().size() == 1; }, kWaitMs));
    page->startPlan();
    EXPECT_TRUE(QTest::qWaitFor([] { return pagekit::Navigator::instance().currentRoute() == "/VehicleTaskEditView"; },
                                kWaitMs));
}

TEST_F(ThirdVehiclePageTest, PagesForEachStateRenderForReview)
{
    open(pageInfoData(vehicleJson(0, false, 0)));
    EXPECT_EQ(textsOf(topItem(), "title"), QStringList{"WJ-302 - 望京配送站"});
    EXPECT_EQ(textsOf(topItem(), "stateText"), QStringList{"已关机"});
    EXPECT_EQ(textsOf(topItem(), "latencyText"), QStringList{"57ms"});
    render("vehicle_page_shutdown.png");
    page->applyReply(pageInfoData(vehicleJson(11, false, 0)), false);
    QTest::qWait(100);
    render("vehicle_page_starting.png");
    page->applyReply(pageInfoData(vehicleJson(1, true, 1), plan(1, false)), false);
    QTest::qWait(100);
    render("vehicle_page_completed.png");
    page->applyReply(pageInfoData(vehicleJson(1, true, 1), plan(4)), false);
    QTest::qWait(100);
    EXPECT_EQ(textsOf(topItem(), "stopName").size(), 1);
    EXPECT_EQ(textsOf(topItem(), "toggleText").value(0).left(8), "展开还有3个站点");
    page->toggleExpanded();
    QTest::qWait(100);
    EXPECT_EQ(textsOf(topItem(), "stopName").size(), 4);
    EXPECT_TRUE(findItem(topItem(), "coverEffect")->isVisible());
    render("vehicle_page_trip_expanded.png");
    window->resize(812, 375);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !findItem(topItem(), "content")->isVisible(); }, kWaitMs));
    window->resize(375, 812);
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(topItem(), "content")->isVisible(); }, kWaitMs));
}

TEST_F(ThirdVehiclePageTest, HeaderStripShowsTheStripsKindWithTheEstimateInItsOwnColour)
{
    open(pageInfoData(vehicleJson(1, true, 1)));
    // No alert, no standing station, no target: no strip.
    EXPECT_FALSE(findItem(topItem(), "headerStrip")->isVisible());
    QJsonObject heading = plan(2);
    heading.insert("estimateArriveTime", QDateTime(QDate(2026, 12, 16), QTime(10, 5)).toSecsSinceEpoch());
    page->applyReply(pageInfoData(vehicleJson(1, true, 1), heading), false);
    QTest::qWait(100);
    EXPECT_TRUE(findItem(topItem(), "headerStrip")->isVisible());
    const QString text = textsOf(topItem(), "headerText").value(0);
    EXPECT_TRUE(text.startsWith("预计<font color=")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(">10:05</font>到达 花家地南门")) << text.toStdString();
    QJsonObject data = pageInfoData(vehicleJson(1, true, 1), plan(2));
    data.insert("alertMsg", "急停");
    page->applyReply(data, false);
    QTest::qWait(100);
    EXPECT_EQ(textsOf(topItem(), "headerText"), QStringList{"急停"});
}

TEST_F(ThirdVehiclePageTest, TheViewsControlsRunTheirActionsByKey)
{
    open(pageInfoData(vehicleJson(1, true, 1), plan(3)));
    // The refresh box: a load.
    const auto loads = requestsTo(kInfo).size();
    tap(findItem(topItem(), "refreshButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kInfo).size() > loads; }, kWaitMs));
    // The toggle flips the stop list.
    ASSERT_FALSE(page->expanded());
    tap(findItem(topItem(), "toggle"));
    EXPECT_TRUE(page->expanded());
    // A key the page does not know does nothing.
    page->runAction(QStringLiteral("nothing"));
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/ThirdVehicleInfoView");
    EXPECT_TRUE(page->expanded());
    // The tyre button opens the tyre page; the back arrow of the page leaves it.
    tap(findItem(findItem(topItem(), "action_tyre"), "actionButton"));
    ASSERT_TRUE(QTest::qWaitFor([] { return pagekit::Navigator::instance().currentRoute() == "/TirePressureInfoView"; },
                                kWaitMs));
    pagekit::Navigator::instance().back();
    ASSERT_TRUE(QTest::qWaitFor([] { return pagekit::Navigator::instance().currentRoute() == "/ThirdVehicleInfoView"; },
                                kWaitMs));
    QTest::qWait(350);
    tap(findItem(topItem(), "backButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isNull() || page->isClosed(); }, kWaitMs));
}

TEST_F(ThirdVehiclePageTest, SheetGrowsWithTheTripAndItsExpandedStopList)
{
    open(pageInfoData(vehicleJson(1, true, 1)));
    QQuickItem *sheet = findItem(topItem(), "sheet");
    ASSERT_NE(sheet, nullptr);
    const double H = page->sheetPageHeight();
    EXPECT_NEAR(H, topItem()->height(), 0.5);
    const auto height = [&](int stops, bool expanded) {
        return app::ThirdVehicleInfoDisplay::sheetExtents(stops, expanded, page->sheetBottomInset(), page->sheetUnit(),
                                                          H)
                   .initial
               * H;
    };
    // The action buttons' labels lie inside the sheet, the sheet inside the window.
    const auto labelsInside = [&] {
        const double bottom = sheet->mapToScene(QPointF(0, sheet->height())).y();
        const QList<QQuickItem *> labels = findAllItems(sheet, "actionLabel");
        bool inside = labels.size() == 4 && bottom <= window->height() + 0.5;
        for (QQuickItem *label : labels)
            inside = inside && label->mapToScene(QPointF(0, label->height())).y() <= bottom + 0.5;
        return inside;
    };
    EXPECT_NEAR(sheet->height(), height(0, false), 0.5);
    EXPECT_TRUE(labelsInside());

    page->applyReply(pageInfoData(vehicleJson(1, true, 1), plan(3)), false);
    QTest::qWait(100);
    EXPECT_GT(height(3, false), height(0, false));
    EXPECT_NEAR(sheet->height(), height(3, false), 0.5);
    EXPECT_TRUE(labelsInside());
    page->toggleExpanded();
    QTest::qWait(100);
    EXPECT_NEAR(sheet->height(), height(3, true), 0.5);
    EXPECT_TRUE(labelsInside());
    render("vehicle_page_three_stops_expanded.png");
    // Back to no trip: the sheet shrinks again.
    page->applyReply(pageInfoData(vehicleJson(1, true, 1)), false);
    QTest::qWait(100);
    EXPECT_NEAR(sheet->height(), height(0, true), 0.5);
}

TEST_F(ThirdVehiclePageTest, PowerAndCargoBoxRequestsAreNeverSentTwice)
{
    open(pageInfoData(vehicleJson(0, false, 0)));
    answer(ThirdVehicleInfoController::kOpenPath, FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply));
    answer(ThirdVehicleInfoController::kCabinetPath,
           FakeHttpReply::withAction(FakeHttpReply::Action::closeWithoutReply));
    page->changeVehiclePowerStatus();
    answerDialog(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo(ThirdVehicleInfoController::kOpenPath).isEmpty(); }, kWaitMs));
    page->applyReply(pageInfoData(vehicleJson(1, true, 1)), false);
    page->cabinetChosen(1);
    answerDialog(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !requestsTo(ThirdVehicleInfoController::kCabinetPath).isEmpty(); }, kWaitMs));
    QTest::qWait(1500);
    EXPECT_EQ(requestsTo(ThirdVehicleInfoController::kOpenPath).size(), 1);
    EXPECT_EQ(requestsTo(ThirdVehicleInfoController::kCabinetPath).size(), 1);
    EXPECT_FALSE(pagekit::Navigator::instance().isBottomSheetOpen());
    EXPECT_FALSE(app::OverlayState::instance().loadingVisible());
}

namespace {

/// Drags on the window from `from` by `dy` (down when positive) in small steps.
void dragVertically(QQuickWindow *window, QPoint from, int dy)
{
    constexpr int kSteps = 20;
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(window, from + QPoint(0, dy * step / kSteps), 10);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, dy), 10);
    QTest::qWait(100);
}

QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

TEST_F(ThirdVehiclePageTest, SheetDraggedDownOverItsExpandedStopListGrowsBackWhenDraggedUp)
{
    open(pageInfoData(vehicleJson(1, true, 1), plan(4)));
    page->toggleExpanded();
    QTest::qWait(100);
    QQuickItem *sheet = findItem(topItem(), "sheet");
    QQuickItem *content = findItem(sheet, "sheetContent");
    ASSERT_TRUE(sheet && content);
    const double H = page->sheetPageHeight();
    const double top = page->sheetExtent().initial * H;
    const double floor = page->sheetExtent().min * H;
    ASSERT_LT(floor + 50, top);
    EXPECT_NEAR(sheet->height(), top, 0.5);

    // Down: the sheet shrinks to its floor; the stop list is now longer than the sheet.
    dragVertically(window, sceneRect(sheet).topLeft().toPoint() + QPoint(40, 30), 400);
    EXPECT_NEAR(sheet->height(), floor, 0.5);
    EXPECT_GT(content->property("contentHeight").toDouble(), content->height());
    // Up: the sheet grows back first, its content at the top (legend and refresh box in view).
    dragVertically(window, sceneRect(sheet).topLeft().toPoint() + QPoint(40, 30), -(top - floor) - 20);
    EXPECT_NEAR(sheet->height(), top, 0.5);
    EXPECT_NEAR(content->property("contentY").toDouble(), 0, 0.5);
    EXPECT_TRUE(sceneRect(sheet).contains(sceneRect(findItem(sheet, "refreshButton"))));
    render("vehicle_page_sheet_dragged_back.png");

    // The same drag started on the stop list: rows take no drag of their own.
    dragVertically(window, sceneRect(findAllItems(sheet, "stopRow").at(1)).center().toPoint(), 400);
    EXPECT_NEAR(sheet->height(), floor, 0.5);
    dragVertically(window, sceneRect(findAllItems(sheet, "stopRow").at(0)).center().toPoint(), -(top - floor) - 20);
    EXPECT_NEAR(sheet->height(), top, 0.5);
    // The toggle still answers a tap.
    tap(findItem(sheet, "toggle"));
    EXPECT_FALSE(page->expanded());
}

TEST_F(ThirdVehiclePageTest, TheLastArrivedBandLiesBehindItsRow)
{
    // Stops 0 to 2 reached: the band marks the third row, whatever the rows' height.
    QJsonObject trip = plan(4);
    QJsonArray stops = trip.value("travelStations").toArray();
    for (int i = 0; i < 3; ++i) {
        QJsonObject stop = stops.at(i).toObject();
        stop.insert("isArrived", true);
        stop.insert("isFinish", i < 2);
        stops.replace(i, stop);
    }
    trip.insert("travelStations", stops);
    open(pageInfoData(vehicleJson(1, true, 1), trip));
    ASSERT_EQ(page->lastArrivedIndex(), 2);
    page->toggleExpanded();
    QTest::qWait(100);
    QQuickItem *list = findItem(topItem(), "stopList");
    ASSERT_NE(list, nullptr);
    const QList<QQuickItem *> rows = findAllItems(list, "stopRow");
    ASSERT_EQ(rows.size(), 4);
    QList<QQuickItem *> bands;
    for (QQuickItem *band : findAllItems(list, "highlight")) {
        if (band->isVisible())
            bands.append(band);
    }
    ASSERT_EQ(bands.size(), 1);
    const QRectF band = sceneRect(bands.first());
    const QRectF name = sceneRect(findItem(rows.at(2), "stopName"));
    EXPECT_EQ(findItem(rows.at(2), "stopName")->property("text").toString(), "望京SOHO塔1");
    EXPECT_LE(band.top(), name.top());
    EXPECT_GE(band.bottom(), name.bottom());
    EXPECT_GE(band.top(), sceneRect(rows.at(1)).bottom() - 0.5);
    EXPECT_NEAR(band.left(), sceneRect(list).left(), 0.5);
    EXPECT_NEAR(band.width(), list->width(), 0.5);
    render("vehicle_page_last_arrived_band.png");
}

TEST_F(ThirdVehiclePageTest, AHugeCountShowsExactlyAsSentAndStaysInItsBox)
{
    // The trip editor keeps a count too long for a whole number as its longest prefix that fits.
    constexpr qint64 kCount = 5123456789012345678;
    QJsonObject trip = plan(2);
    QJsonArray stops = trip.value("travelStations").toArray();
    QJsonObject first = stops.at(0).toObject();
    first.insert("cnt", kCount);
    first.insert("name", QStringLiteral("望京SOHO塔1").repeated(6));
    stops.replace(0, first);
    trip.insert("travelStations", stops);
    open(pageInfoData(vehicleJson(1, true, 1), trip));
    QQuickItem *list = findItem(topItem(), "stopList");
    ASSERT_NE(list, nullptr);
    QQuickItem *row = findItem(list, "stopRow");
    QQuickItem *count = findItem(row, "stopCount");
    QQuickItem *name = findItem(row, "stopName");
    ASSERT_TRUE(count && name);
    EXPECT_EQ(count->property("text").toString(), "5123456789012345678件");
    // The whole number is shown; the name gives way to it and ends in an ellipsis.
    EXPECT_FALSE(count->property("truncated").toBool());
    EXPECT_TRUE(name->property("truncated").toBool());
    const QRectF box = sceneRect(list);
    EXPECT_TRUE(box.contains(sceneRect(count)));
    EXPECT_TRUE(box.contains(sceneRect(name)));
    EXPECT_LE(sceneRect(name).right(), sceneRect(count).left());
    render("vehicle_page_huge_count.png");
}

TEST_F(ThirdVehiclePageTest, ACoveredVehiclePageLeavesTheSheetsOfThePageOverIt)
{
    // Both pages poll often; the fake server answers each vehicle with its own state.
    ThirdVehicleInfoController::setTimingForTesting({std::chrono::milliseconds(100), std::chrono::milliseconds(100)});
    auto states = std::make_shared<QHash<QString, QJsonObject>>();
    const auto setState = [states](int id, int openStatus, bool operable) {
        QJsonObject v = vehicleJson(openStatus, operable, operable ? 1 : 0);
        v.insert("id", id);
        v.insert("name", QStringLiteral("WJ-%1").arg(id));
        states->insert(QString::number(id), v);
    };
    // The covered vehicle is on and ready: each of its replies meets the auto-close rule.
    setState(301, 1, true);
    setState(302, 1, true);
    server.route(kInfo, [states](const FakeHttpRequest &request) {
        QString id;
        for (const auto &[key, value] : request.query()) {
            if (key == "vehicleId")
                id = value;
        }
        return envelope(pageInfoData(states->value(id)));
    });
    answer(app::ThirdVehicleListController::kPath, envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
    showRoot();
    showPage<app::TenantModeTabView>();

    // 301's page; then, as a link's Bluetooth drive leaves them, 302's page over it, 301's page
    // keeping its own controller (and its poll).
    auto &navigator = pagekit::Navigator::instance();
    const auto openVehicle = [&](int id, bool over) -> QPointer<ThirdVehicleInfoController> {
        VehicleModel v;
        v.id = id;
        v.name = QStringLiteral("WJ-%1").arg(id);
        const int mapsBefore = recorder.lastViewId();
        const QVariantMap arguments{{"vehicle", QVariant::fromValue(v)}};
        if (over) {
            app::PageRegistry::withdrawController(app::PageRoutes::kThirdVehicleInfo);
            app::PageRegistry::toOver(app::PageRoutes::kThirdVehicleInfo, arguments);
        } else {
            app::PageRegistry::to(app::PageRoutes::kThirdVehicleInfo, arguments);
        }
        auto *view = qobject_cast<app::ThirdVehicleInfoView *>(navigator.topRoute()->view());
        if (!view)
            return nullptr;
        QPointer<ThirdVehicleInfoController> controller = view->controller();
        if (!QTest::qWaitFor([&] { return recorder.lastViewId() != mapsBefore; }, kWaitMs))
            return nullptr;
        QSignalSpy loads(controller.data(), &ThirdVehicleInfoController::loaded);
        recorder.sendCreated(recorder.lastViewId());
        if (!loads.wait(kWaitMs))
            return nullptr;
        return controller;
    };
    const QPointer<ThirdVehicleInfoController> lower = openVehicle(301, false);
    ASSERT_TRUE(lower) << "301's page did not load";
    const QPointer<ThirdVehicleInfoController> upper = openVehicle(302, true);
    ASSERT_TRUE(upper) << "302's page did not load";
    ASSERT_NE(lower, upper);
    ASSERT_EQ(navigator.depth(), 3);
    ASSERT_TRUE(lower->isPolling());
    QSignalSpy lowerLoads(lower.data(), &ThirdVehicleInfoController::loaded);
    const auto lowerReplies = [&](int count) {
        lowerLoads.clear();
        return QTest::qWaitFor([&] { return lower && lowerLoads.count() >= count; }, kWaitMs);
    };

    // 302's 遥控 chooser stays open through 301's replies.
    upper->goControl();
    const QPointer<pagekit::Route> chooser = navigator.topRoute();
    ASSERT_TRUE(chooser && chooser->kind() == pagekit::Route::Kind::BottomSheet);
    ASSERT_TRUE(lowerReplies(3)) << "301's page stopped polling";
    EXPECT_EQ(navigator.topRoute(), chooser.data()) << "301's reply closed 302's chooser";
    EXPECT_TRUE(upper->chooserOpen());
    if (chooser)
        chooser->dismiss();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator.isBottomSheetOpen() && !upper->chooserOpen(); }, kWaitMs));

    // 302 switches off: its waiting sheet stays open through 301's replies…
    answer(ThirdVehicleInfoController::kClosePath, envelope({}));
    upper->changeVehiclePowerStatus();
    setState(302, 12, false);
    answerDialog(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isBottomSheetOpen(); }, kWaitMs));
    const QPointer<pagekit::Route> sheet = navigator.topRoute();
    ASSERT_TRUE(lowerReplies(3)) << "301's page stopped polling";
    EXPECT_EQ(navigator.topRoute(), sheet.data()) << "301's reply closed 302's power sheet";
    EXPECT_EQ(upper->vehicle().openStatus, app::VehicleStatus::ShutdownInProgress);

    // …and 302's own reply, once it is off, closes it, leaving 302's page over 301's.
    setState(302, 0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull() || !sheet->isActive(); }, kWaitMs));
    EXPECT_EQ(upper->vehicle().openStatus, app::VehicleStatus::Shutdown);
    ASSERT_EQ(navigator.depth(), 3);
    EXPECT_EQ(navigator.topRoute(), upper->ownRoute());
    EXPECT_FALSE(lower->isClosed());
}
