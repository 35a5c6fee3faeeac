// The vehicle page's data: the markers on the page; replies applied in order and partial replies
// ending the update where they lack a part; the 5 s poll and the single 2 s re-poll over short test intervals against
// the fake server (paused, backgrounded, closed); and the bubble images, also those a poll drew
// while a drive page held the window in landscape.
#include "vehicle_replies.h"
#include "vehicle_manager_fixture.h"

#include "map_view/map_view_channel.h"
#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "modules/third_vehicle_list/views/third_vehicle_list_view.h"
#include "pagekit/navigator.h"
#include "support/recording_map_view.h"
#include "toolkit/lifecycle.h"
#include "widgets/map_image_util.h"
#include "widgets/pain_bubble_painter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

using namespace vehiclemanager;
using app::StartUpStatus;
using app::ThirdVehicleInfoController;
using app::VehicleModel;
using testing_support::RecordingMapView;
namespace mv = plugins::map_view;

namespace {

const QString kVehiclePath = ThirdVehicleInfoController::kInfoPath;

QJsonObject infoData(const QJsonObject &vehicleJson, const QJsonObject &plan = {}, int departPoints = 0)
{
    QJsonArray points;
    for (int i = 0; i < departPoints; ++i)
        points.append(QJsonObject{{"id", i}, {"lat", 39.99 + i * 0.001}, {"lon", 116.47}});
    QJsonObject data{{"cameraAble", true},
                     {"alertMsg", "注意"},
                     {"autoRtnFirstTime", 1765861200},
                     {"vehicle", vehicleJson},
                     {"departPoints", points},
                     {"allStations", QJsonArray{QJsonObject{{"id", 501}, {"name", "东门"}}}}};
    if (!plan.isEmpty())
        data.insert("currentPlan", plan);
    return data;
}

using vehicle_replies::located;
using vehicle_replies::startedPlan;

class ThirdVehicleInfoTest : public VehicleManagerFixture
{
protected:
    void TearDown() override
    {
        ThirdVehicleInfoController::setTimingForTesting({});
        toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
        VehicleManagerFixture::TearDown();
    }

    /// Opens the vehicle page above the list, answered with `data`, and reports its map made.
    void open(const QJsonObject &data, ThirdVehicleInfoController::Timing timing = {})
    {
        ThirdVehicleInfoController::setTimingForTesting(timing);
        answer(kVehiclePath, envelope(data));
        answer("/veh_manager/get_vehicles", envelope(QJsonObject{{"vehicles", QJsonArray{}}}));
        showRoot();
        showPage<app::ThirdVehicleListView>();
        VehicleModel v;
        v.id = 302;
        v.name = QStringLiteral("WJ-302");
        pagekit::Navigator::instance().to(pagekit::builder<app::ThirdVehicleInfoView>(),
                                          {{"vehicle", QVariant::fromValue(v)}});
        auto *view = qobject_cast<app::ThirdVehicleInfoView *>(pagekit::Navigator::instance().topRoute()->view());
        ASSERT_NE(view, nullptr);
        controller = view->controller();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.lastViewId() != 0; }, kWaitMs));
        server.clearRequests();
        QSignalSpy applied(controller.data(), &ThirdVehicleInfoController::loaded);
        recorder.sendCreated(recorder.lastViewId());
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kVehiclePath).size() == 1; }, kWaitMs));
        // A reply without a vehicle or stations never says it loaded: give those a moment only.
        (void)QTest::qWaitFor([&] { return applied.count() > 0; }, 1000);
        QTest::qWait(150);
    }

    RecordingMapView recorder;
    QPointer<ThirdVehicleInfoController> controller;
};

} // namespace

TEST_F(ThirdVehicleInfoTest, OneDeparturePointGivesNoBubbleTwoGiveTwo)
{
    open(infoData(located(1), startedPlan(), 1));
    EXPECT_EQ(controller->markers().size(), 2);
    answer(kVehiclePath, envelope(infoData(located(1), startedPlan(), 2)));
    controller->getData(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->markers().size() == 4; }, kWaitMs));
    EXPECT_FALSE(controller->markers()[2].icon.toVariant().toMap().value("bytes").toByteArray().isEmpty());
    // The vehicle turned by its heading, the target, then the bubbles in point order.
    EXPECT_EQ(controller->markers()[0].id, "vehicle");
    EXPECT_EQ(controller->markers()[0].rotation, 90);
    EXPECT_EQ(controller->markers()[1].id, "target");
    EXPECT_EQ(controller->markers()[3].id, "depart-1");
}

TEST_F(ThirdVehicleInfoTest, RepliesApplyInOrderAndPartialRepliesStopWhereTheyLackAPart)
{
    open(infoData(located(1), startedPlan(), 3));
    EXPECT_TRUE(controller->cameraAble());
    EXPECT_EQ(controller->alertMsg(), "注意");
    EXPECT_EQ(controller->autoRtnFirstTime(), 1765861200);
    EXPECT_EQ(controller->quickStation().id, 502); // a load with the overlay takes the first stop
    EXPECT_EQ(controller->lastArrivedIndex(), 1);
    EXPECT_EQ(controller->startUpStatus(), StartUpStatus::completed);
    EXPECT_EQ(controller->polylines().size(), 2);
    EXPECT_EQ(controller->allStations().size(), 1);
    // The camera went to the vehicle, below it by r × 0.01 / 3, at zoom 15.
    const auto moves = recorder.calls(QLatin1String(mv::kMoveCamera));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_NEAR(moves[0].arguments.value("target").toMap().value("lat").toDouble(),
                39.99 - app::UIUtil::devicePixelRatio() * 0.01 / 3, 1e-9);
    EXPECT_EQ(moves[0].arguments.value("zoom").toDouble(), 15);

    // A poll's reply: no camera move, the quick station kept.
    QJsonObject other = startedPlan();
    QJsonArray stops = other.value("travelStations").toArray();
    stops.removeFirst();
    other.insert("travelStations", stops);
    controller->applyReply(infoData(located(1), other, 3), false);
    EXPECT_EQ(controller->quickStation().id, 502);
    EXPECT_EQ(controller->lastArrivedIndex(), 0);

    // "vehicle" not an object: only the first three values change.
    QJsonObject noVehicle = infoData(located(0, false), {}, 0);
    noVehicle.insert("vehicle", "x");
    noVehicle.insert("cameraAble", false);
    noVehicle.insert("alertMsg", "");
    noVehicle.remove("autoRtnFirstTime");
    controller->applyReply(noVehicle, true);
    EXPECT_FALSE(controller->cameraAble());
    EXPECT_EQ(controller->alertMsg(), "");
    EXPECT_EQ(controller->autoRtnFirstTime(), -1);
    EXPECT_EQ(controller->vehicle().openStatus, app::VehicleStatus::Startup);
    EXPECT_EQ(controller->currentPlan().id, 9001);

    // No "allStations": the vehicle and departure points change, the plan and step do not.
    QJsonObject noStations = infoData(located(0, false), {}, 0);
    noStations.remove("allStations");
    controller->applyReply(noStations, true);
    EXPECT_EQ(controller->vehicle().openStatus, app::VehicleStatus::Shutdown);
    EXPECT_TRUE(controller->departPoints().isEmpty());
    EXPECT_EQ(controller->currentPlan().id, 9001);
    EXPECT_EQ(controller->startUpStatus(), StartUpStatus::completed);
    EXPECT_EQ(controller->polylines().size(), 2);
}

TEST_F(ThirdVehicleInfoTest, PollsSkipWhilePausedAndStopWhenThePageCloses)
{
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    open(infoData(located(1), startedPlan()), {std::chrono::milliseconds(250), std::chrono::milliseconds(100)});
    EXPECT_TRUE(controller->isPolling());
    QTest::qWait(1100);
    const auto polled = requestsTo(kVehiclePath).size();
    EXPECT_GE(polled, 4u); // 1 + 4 ticks
    // At most one poll per 250 ms besides the first and one on its way: 6 over the 1.1 s asked
    // for, more only where a loaded machine let the wait run longer.
    EXPECT_LE(static_cast<qint64>(polled), std::max<qint64>(6, 2 + sinceOpen.elapsed() / 250));
    // Polls do not move the camera.
    EXPECT_EQ(recorder.calls(QLatin1String(mv::kMoveCamera)).size(), 1);

    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
    QTest::qWait(150); // a poll sent just before the pause may still be on its way
    const auto atPause = requestsTo(kVehiclePath).size();
    QTest::qWait(800);
    EXPECT_EQ(requestsTo(kVehiclePath).size(), atPause);
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsTo(kVehiclePath).size() > atPause; }, kWaitMs));

    pagekit::Navigator::instance().back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.calls(QLatin1String(mv::kDispose)).isEmpty(); }, kWaitMs));
    const auto closedAt = requestsTo(kVehiclePath).size();
    QTest::qWait(700);
    EXPECT_EQ(requestsTo(kVehiclePath).size(), closedAt);
}

TEST_F(ThirdVehicleInfoTest, DuringAPowerChangeOneRepollRunsBesideThePoll)
{
    // The server keeps saying "switching on": each load would like a re-poll; one at a time runs.
    open(infoData(located(11, false)), {std::chrono::milliseconds(200), std::chrono::milliseconds(80)});
    server.clearRequests();
    QTest::qWait(2000);
    const auto count = requestsTo(kVehiclePath).size();
    // 2000/200 polls + 2000/80 re-polls at most, with a little slack for timer drift.
    EXPECT_LE(count, 10u + 25u + 3u);
    EXPECT_GE(count, 15u);
    EXPECT_TRUE(controller->isRepollPending() || count > 0);

    // Once it settles the re-polls stop: only the poll remains.
    answer(kVehiclePath, envelope(infoData(located(1))));
    QTest::qWait(400);
    server.clearRequests();
    QTest::qWait(1000);
    EXPECT_LE(requestsTo(kVehiclePath).size(), 6u);
    EXPECT_FALSE(controller->isRepollPending());
}

TEST_F(ThirdVehicleInfoTest, AReplyAfterTheChangeDropsTheRepollAnEarlierReplyScheduled)
{
    // A poll's reply can end the change while the re-poll of an earlier reply is still waiting.
    open(infoData(located(11, false)), {std::chrono::minutes(10), std::chrono::minutes(10)});
    ASSERT_TRUE(controller->isRepollPending());
    controller->applyReply(infoData(located(1)), false);
    EXPECT_FALSE(controller->isRepollPending());
}

TEST_F(ThirdVehicleInfoTest, BubblesAre52UnitsWithoutALabelAtThePixelRatioInDescriptionOrder)
{
    const qreal k = app::PainBubblePainter::screenFactor();
    const app::CustomMarkerViewModel bare{QColor(0xFF, 0x98, 0x00), QStringLiteral("发"), std::nullopt,
                                          QColor(Qt::transparent), std::nullopt};
    EXPECT_NEAR(app::MapImageUtil::bubbleSize(bare).width(), 52 * k, 1e-9);
    EXPECT_NEAR(app::MapImageUtil::bubbleSize(bare).height(), 57 * k, 1e-9);
    app::CustomMarkerViewModel labelled = bare;
    labelled.label = QStringLiteral("望京花园东门");
    const qreal labelWidth = app::MapImageUtil::computeTextWidth(*labelled.label, app::MapImageUtil::labelFont());
    EXPECT_GT(labelWidth, 0);
    EXPECT_NEAR(app::MapImageUtil::bubbleSize(labelled).width(), labelWidth * k + 52 * k, 1e-9);

    // At pixel ratio 3 the PNG is floor(w × 3) × floor(h × 3).
    std::optional<QByteArray> png;
    QObject context;
    app::MapImageUtil::genImage(
        labelled, &context, [&](const app::MapImageUtil::Image &image) { png = image.value_or("none"); }, 3.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return png.has_value(); }, kWaitMs));
    QImage decoded = QImage::fromData(*png, "PNG");
    const QSizeF size = app::MapImageUtil::bubbleSize(labelled);
    EXPECT_EQ(decoded.size(), QSize(int(std::floor(size.width() * 3)), int(std::floor(size.height() * 3))));

    // Order kept when the second finishes first; one failure fails the batch.
    const auto delayed = [](const QList<int> &delays, int failing) {
        return [delays, failing](const app::CustomMarkerViewModel &m, QObject *c, app::MapImageUtil::ImageDone done) {
            const int i = m.badgeText.toInt();
            QTimer::singleShot(delays.at(i), c, [done, i, failing] {
                done(i == failing ? app::MapImageUtil::Image() : app::MapImageUtil::Image(QByteArray::number(i)));
            });
        };
    };
    QList<app::CustomMarkerViewModel> models;
    for (int i = 0; i < 3; ++i)
        models.append({Qt::red, QString::number(i), std::nullopt, std::nullopt, std::nullopt});
    std::optional<std::optional<QList<QByteArray>>> result;
    app::MapImageUtil::getImagesWithConfig(
        models, &context, [&](const auto &r) { result = r; }, delayed({120, 10, 60}, -1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, (QList<QByteArray>{"0", "1", "2"}));
    result.reset();
    int calls = 0;
    app::MapImageUtil::getImagesWithConfig(
        models, &context,
        [&](const auto &r) {
            result = r;
            ++calls;
        },
        delayed({10, 50, 20}, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    EXPECT_FALSE(result->has_value());
    QTest::qWait(100);
    EXPECT_EQ(calls, 1);
}

namespace {

/// The sizes in pixels ("W×H") of the page's departure bubbles, in marker order.
QStringList bubbleSizes(const ThirdVehicleInfoController &page)
{
    QStringList sizes;
    for (const mv::MapMarker &marker : page.markers()) {
        if (!marker.id.startsWith(QLatin1String("depart-")))
            continue;
        const QSize size = QImage::fromData(marker.icon.toVariant().toMap().value("bytes").toByteArray(), "PNG").size();
        sizes.append(QStringLiteral("%1×%2").arg(size.width()).arg(size.height()));
    }
    return sizes;
}

/// The page's departure bubbles side by side at their logical size on a strip as wide as the
/// window, saved as renders/<area>/<name>.png for review.
void renderBubbles(const ThirdVehicleInfoController &page, int width, const QString &name)
{
    const qreal r = app::UIUtil::devicePixelRatio();
    QImage strip(QSize(width, 150) * r, QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(r);
    strip.fill(QColor::fromRgb(0xF2, 0xEF, 0xE9));
    {
        QPainter painter(&strip);
        qreal x = 12;
        for (const mv::MapMarker &marker : page.markers()) {
            if (!marker.id.startsWith(QLatin1String("depart-")))
                continue;
            QImage bubble = QImage::fromData(marker.icon.toVariant().toMap().value("bytes").toByteArray(), "PNG");
            bubble.setDevicePixelRatio(r);
            painter.drawImage(QPointF(x, 12), bubble);
            x += bubble.width() / r + 12;
        }
    }
    QDir dir(qEnvironmentVariable("BOOTVANE_BIN_DIR", QDir::tempPath()));
    dir.mkpath(QStringLiteral("renders/") + renderFolder());
    EXPECT_TRUE(strip.save(dir.filePath(QStringLiteral("renders/%1/%2.png").arg(renderFolder(), name))));
}

} // namespace

TEST_F(ThirdVehicleInfoTest, BubblesDrawnWhileADrivePageHeldTheWindowOnItsSideShowUprightWhenItStandsUp)
{
    // The cellular drive page holds the window in landscape over the vehicle page, whose poll
    // goes on drawing; leaving the drive stands the window upright again, before the next poll.
    auto &binding = toolkit::Binding::ensureInitialized();
    const int savedOrientations = binding.preferredOrientations();
    const QSize savedWindowSize = binding.windowSize();
    const auto restore = qScopeGuard([&] {
        binding.setPreferredOrientations(savedOrientations);
        binding.setWindowSize(savedWindowSize);
    });
    open(infoData(located(1), startedPlan(), 3), {std::chrono::minutes(10), std::chrono::minutes(10)});
    binding.setWindowSize(window->size()); // the phone's upright size
    const auto standsUpright = [&](bool upright) {
        return QTest::qWaitFor(
            [&] {
                const QSizeF media = toolkit::MediaData::instance().size();
                return (window->width() < window->height()) == upright && (media.width() < media.height()) == upright;
            },
            kWaitMs);
    };
    ASSERT_TRUE(standsUpright(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bubbleSizes(*controller).size() == 3; }, kWaitMs));
    const qreal k = window->width() / 375.0;
    const qreal r = app::UIUtil::devicePixelRatio();
    const QStringList upright(
        3, QStringLiteral("%1×%2").arg(int(std::floor(52 * k * r))).arg(int(std::floor(57 * k * r))));
    ASSERT_EQ(bubbleSizes(*controller), upright);
    renderBubbles(*controller, window->width(), QStringLiteral("vehicle_page_bubbles_upright"));

    binding.setPreferredOrientations(toolkit::LandscapeRight);
    ASSERT_TRUE(standsUpright(false));
    QSignalSpy drawn(controller.data(), &ThirdVehicleInfoController::markersChanged);
    controller->getData(false); // a poll of the covered page
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawn.count() > 0; }, kWaitMs));
    ASSERT_EQ(bubbleSizes(*controller).size(), 3);

    binding.setPreferredOrientations(toolkit::PortraitUp | toolkit::LandscapeRight);
    ASSERT_TRUE(standsUpright(true));
    EXPECT_EQ(drawn.count(), 1); // nothing drawn since
    EXPECT_EQ(bubbleSizes(*controller), upright);
    renderBubbles(*controller, window->width(), QStringLiteral("vehicle_page_bubbles_after_landscape"));
}
