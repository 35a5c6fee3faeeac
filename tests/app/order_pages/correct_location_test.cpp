// Receiver location correction with the map view's recording stand-in: what the page asks of the
// map as the camera moves, what it sends when confirmed, and its number format.
#include "order_pages_fixture.h"

#include "map_view/map_view_channel.h"
#include "modules/correct_location/controllers/correct_location_controller.h"
#include "support/notified_order.h"
#include "support/recording_map_view.h"
#include "widgets/confirm_dialog.h"

#include <limits>

using app::CorrectLocationController;
using pagekit::Navigator;
using plugins::map_view::LatLng;
using testing_support::RecordingMapView;

namespace {

const QString kUpdate = CorrectLocationController::kUpdateLocationPath;

// Plays the map's side of the receiver location page: a recorder stores the calls the page makes
// and sends back the created and camera events a map would. Each test opens the page, waits for a
// view id, sends the created event, then drives the camera with move() and end(), and checks the
// markers, the recorded moves and the form posted to kUpdate. Camera events need the id in view,
// so they come after the page has shown its map.
class CorrectLocationTest : public orderpagestest::OrderPagesFixture
{
protected:
    void SetUp() override
    {
        OrderPagesFixture::SetUp();
        recorder = std::make_unique<RecordingMapView>();
        // Success is the default reply; a test that needs a refusal or a delay calls answer()
        // again for the same path before confirming.
        answer(kUpdate, envelope(0));
    }

    void TearDown() override
    {
        // The recorder goes last, so a map call made while the base fixture is tearing down still
        // finds it.
        OrderPagesFixture::TearDown();
        recorder.reset();
    }

    /// Opens the page for order 900005 at (39.99, 116.47); the map is created and the camera
    /// has moved onto the location (as the map reports a move: moving, then ended at zoom 14).
    CorrectLocationController *openSettled()
    {
        Navigator::instance().toNamed(QStringLiteral("/correct-location"),
                                      {{QStringLiteral("location"), location(39.99, 116.47)},
                                       {QStringLiteral("taskModel"), QVariant::fromValue(task(900005))}});
        frame();
        auto *page = pagekit::Container::instance().find<CorrectLocationController>().get();
        // An id of 0 means no map view exists yet. EXPECT is used here because ASSERT macros can't
        // be used in a function that returns a value; callers therefore check the returned pointer
        // themselves.
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorder->lastViewId() != 0; }, kWaitMs));
        view = recorder->lastViewId();
        recorder->sendCreated(view);
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->mapController() != nullptr; }, kWaitMs));
        move({39.99, 116.47}, 14);
        // Ends at the zoom the move reported, 14, so the page has no zoom change to answer and the
        // animated move onto the location stays the only recorded one.
        end({39.99, 116.47}, 14);
        return page;
    }

    void move(LatLng at, double zoom)
    {
        recorder->sendCameraMoving(view, at.latitude(), at.longitude(), zoom);
        // Runs the event loop briefly so the page has handled the event before the caller checks
        // the pin or the recorded moves.
        QTest::qWait(15);
    }
    void end(LatLng at, double zoom)
    {
        recorder->sendCameraMoveEnded(view, at.latitude(), at.longitude(), zoom);
        QTest::qWait(15);
    }

    // Returns animated and plain camera moves alike, so tests compare the count before and after a
    // gesture to see whether the page moved the camera itself.
    QList<RecordingMapView::Call> moves() const
    {
        return recorder->calls(QString::fromLatin1(plugins::map_view::kMoveCamera));
    }

    static LatLng pinOf(CorrectLocationController *page)
    {
        const auto markers = page->markers();
        // The page should show exactly one marker. With none or several this returns (-1, -1), a
        // point no test uses, so the comparison fails instead of reading a wrong marker.
        return markers.size() == 1 ? markers.first().position : LatLng(-1, -1);
    }

    app::ConfirmDialogView *dialog() const
    {
        // The cast gives null when the route on top shows something other than the confirm dialog,
        // so a non-null result also proves that the dialog is open.
        return qobject_cast<app::ConfirmDialogView *>(Navigator::instance().topRoute()->view());
    }

    std::unique_ptr<RecordingMapView> recorder;
    int view = 0;
};

} // namespace

TEST(CorrectLocationFormat, ShortestDecimalThatReadsBack)
{
    // Whole numbers keep one decimal, so 30 gives "30.0". Other values get as many digits as
    // needed to read back exactly: 0.1 + 0.2 is not the same double as 0.3 and needs all 17
    // digits, and 179.99999999999997 would become 180 if cut shorter.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {30, "30.0"},
        {39.909187, "39.909187"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "-0.0"},
        {-180, "-180.0"},
        {179.99999999999997, "179.99999999999997"},
        {116.397451, "116.397451"},
        {1e21, "1e+21"},
    };
    for (const auto &c : cases) {
        const QString text = CorrectLocationController::shortestDecimal(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        // This comparison can't catch a lost sign, because 0.0 equals -0.0; for that case the text
        // comparison above does the work.
        EXPECT_EQ(text.toDouble(), c.value) << c.text; // reads back as the same double
    }
    // Latitude comes first, with a bare comma and no space; the update request carries its point
    // in this same form.
    EXPECT_EQ(CorrectLocationController::locationData(LatLng(39.9, 116.4)), QStringLiteral("39.9,116.4"));
}

TEST_F(CorrectLocationTest, MapCreationMovesTheCameraCoversAndResetsThePin)
{
    Navigator::instance().toNamed(QStringLiteral("/correct-location"),
                                  {{QStringLiteral("location"), location(39.99, 116.47)},
                                   {QStringLiteral("taskModel"), QVariant::fromValue(task(900005))}});
    frame();
    auto *page = pagekit::Container::instance().find<CorrectLocationController>().get();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->lastViewId() != 0; }, kWaitMs));
    view = recorder->lastViewId();
    // The map's bounds: 14 to 24, no own position.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !recorder->calls(QString::fromLatin1(plugins::map_view::kOptions)).isEmpty(); }, kWaitMs));
    const auto options = recorder->calls(QString::fromLatin1(plugins::map_view::kOptions));
    EXPECT_EQ(options.last().arguments.value("minZoom").toDouble(), 14);
    EXPECT_EQ(options.last().arguments.value("maxZoom").toDouble(), 24);
    EXPECT_FALSE(options.last().arguments.value("myLocationEnabled").toBool());
    EXPECT_TRUE(page->showMask());
    EXPECT_TRUE(find("cover")->isVisible());

    QElapsedTimer clock;
    recorder->sendCreated(view);
    // Started just after the created event is sent, so the measured time can come out slightly
    // shorter than the page's own delay; the 20 ms taken off the limits below allow for that.
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moves().isEmpty(); }, kWaitMs));
    const QVariantMap first = moves().first().arguments;
    EXPECT_TRUE(first.value("animated").toBool());
    EXPECT_EQ(first.value("zoom").toDouble(), 14);
    EXPECT_EQ(first.value("bearing").toDouble(), 0);
    EXPECT_EQ(LatLng::fromMap(first.value("target")), LatLng(39.99, 116.47));
    EXPECT_EQ(
        recorder->calls(QString::fromLatin1(plugins::map_view::kRenderFps)).first().arguments.value("fps").toInt(), 60);
    EXPECT_EQ(page->lastZoom(), 14.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->showMask(); }, kWaitMs));
    EXPECT_GE(clock.elapsed(), CorrectLocationController::kMaskDelayMs - 20);
    // 800 ms after creation the pin stands on the location, whatever the camera did meanwhile.
    move({39.5, 116.0}, 14);
    // The move above comes after the cover has lifted but before the pin reset, and takes the pin
    // to (39.5, 116.0). Finding it at (39.99, 116.47) again therefore shows the delayed reset ran,
    // not that the pin had never moved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pinOf(page) == LatLng(39.99, 116.47); }, kWaitMs));
    EXPECT_GE(clock.elapsed(), CorrectLocationController::kPinResetDelayMs - 20);
    const auto pin = page->markers().first();
    // Half the width and the full height: the middle of the icon's bottom edge sits on the
    // coordinate.
    EXPECT_EQ(pin.anchor, QPointF(0.5, 1.0));
    EXPECT_FALSE(pin.title.has_value());
    EXPECT_TRUE(pin.draggable);
    render(QStringLiteral("correct-location"));
}

TEST_F(CorrectLocationTest, ThePinFollowsTheCameraAndAZoomChangeEndsWithOnePlainMove)
{
    auto *page = openSettled();
    ASSERT_NE(page, nullptr);
    // Waits out the delayed pin reset, which would otherwise put the pin back on (39.99, 116.47)
    // in the middle of the drag below.
    QTest::qWait(CorrectLocationController::kPinResetDelayMs + 50);
    const qsizetype settledMoves = moves().size();
    EXPECT_EQ(settledMoves, 1); // only the animated move onto the location

    // A drag: the pin follows every target; ending at the same zoom moves nothing.
    for (const LatLng &at : {LatLng(39.991, 116.471), LatLng(39.992, 116.473), LatLng(39.993, 116.474)}) {
        move(at, 14);
        EXPECT_EQ(pinOf(page), at);
        EXPECT_EQ(page->selectedLatLng(), at);
        EXPECT_EQ(page->markers().size(), 1);
    }
    end({39.993, 116.474}, 14);
    EXPECT_EQ(moves().size(), settledMoves);

    // A pinch: moving at zoom 15.5, ending a little off: one plain move onto the last target
    // reported while moving, with the new zoom; the pin then stands at the end's target.
    move({39.994, 116.475}, 15.5);
    end({39.9945, 116.4755}, 15.5);
    // The last zoom was 14 and the gesture ended at 15.5, so exactly one move is added. Its target
    // is 39.994 from the moving event, not 39.9945 from the end event, while the pin takes the
    // latter.
    ASSERT_EQ(moves().size(), settledMoves + 1);
    const QVariantMap plain = moves().last().arguments;
    EXPECT_FALSE(plain.value("animated").toBool());
    EXPECT_EQ(plain.value("zoom").toDouble(), 15.5);
    EXPECT_EQ(LatLng::fromMap(plain.value("target")), LatLng(39.994, 116.475));
    // The new zoom is remembered, which is why the next gesture at 15.5 counts as unchanged and
    // adds no move.
    EXPECT_EQ(page->lastZoom(), 15.5);
    EXPECT_EQ(pinOf(page), LatLng(39.9945, 116.4755));
    // The next movement at that zoom causes no extra move.
    move({39.996, 116.476}, 15.5);
    end({39.996, 116.476}, 15.5);
    EXPECT_EQ(moves().size(), settledMoves + 1);

    // "取消" sends nothing and keeps the pin; "确认" sends the point under it.
    page->submitLocation();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->state()->content(), QStringLiteral("确认要更新收货定位?"));
    dialog()->state()->cancelTapped();
    // Gives a wrongly sent request time to reach the server before its absence is checked.
    QTest::qWait(50);
    EXPECT_TRUE(requestsTo(kUpdate).isEmpty());
    EXPECT_EQ(pinOf(page), LatLng(39.996, 116.476));

    std::optional<QVariant> result;
    QObject context;
    // Must be hooked up before submitLocation(), while this page is still the top route;
    // afterwards the dialog is on top, and after a successful reply the page is gone. The context
    // is declared after result and so destroyed first, which ties the callback to a shorter life
    // than the variable it writes.
    Navigator::instance().topRoute()->result().then(&context, [&](const QVariant &value) { result = value; });
    page->submitLocation();
    dialog()->state()->confirmTapped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    // A single entry proves that the cancelled attempt sent nothing. The point is the one from the
    // last gesture, not the location the page was opened with.
    EXPECT_EQ(formsTo(kUpdate), QStringList{QStringLiteral("locationData=39.996,116.476&orderId=900005")});
    EXPECT_EQ(*result, QVariant(true));
    EXPECT_TRUE(toasts.contains(QStringLiteral("操作完成")));
    EXPECT_EQ(routeOnTop(), QStringLiteral("/HomeView"));
}

TEST_F(CorrectLocationTest, ConfirmingUntouchedSendsTheSettledPointAndARefusalKeepsThePage)
{
    // Replaces the success reply set in SetUp, so the confirmation reaches the server and is
    // turned down.
    answer(kUpdate, envelope(4003, {}, QStringLiteral("订单已结束,不能修改位置")));
    auto *page = openSettled();
    ASSERT_NE(page, nullptr);
    page->submitLocation();
    dialog()->state()->confirmTapped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo(kUpdate).isEmpty(); }, kWaitMs));
    // The request arriving is not enough: the loading indicator going away marks the reply as
    // handled, and only then can the route, pin and toasts be judged.
    ASSERT_TRUE(QTest::qWaitFor([] { return !app::CommonUtil::isLoadingShowing(); }, kWaitMs));
    EXPECT_EQ(formsTo(kUpdate), QStringList{QStringLiteral("locationData=39.99,116.47&orderId=900005")});
    EXPECT_EQ(routeOnTop(), QStringLiteral("/correct-location"));
    EXPECT_EQ(pinOf(page), LatLng(39.99, 116.47));
    EXPECT_TRUE(toasts.contains(QStringLiteral("订单已结束,不能修改位置")));
    EXPECT_FALSE(toasts.contains(QStringLiteral("操作完成")));
}

TEST_F(CorrectLocationTest, LateEventsAfterClosingTouchNothing)
{
    Navigator::instance().toNamed(QStringLiteral("/correct-location"),
                                  {{QStringLiteral("location"), location(39.99, 116.47)},
                                   {QStringLiteral("taskModel"), QVariant::fromValue(task(900005))}});
    frame();
    // Keeps what find() returns instead of a raw pointer, because the page is still read after
    // back() has closed it.
    auto page = pagekit::Container::instance().find<CorrectLocationController>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder->lastViewId() != 0; }, kWaitMs));
    view = recorder->lastViewId();
    recorder->sendCreated(view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->mapController() != nullptr; }, kWaitMs));
    page->back(); // before the cover lifts and the pin is reset
    // Lasts longer than both delays, so the cover and pin steps would have run by now if closing
    // had not stopped them. The mask still showing and the empty marker list prove they did not.
    QTest::qWait(CorrectLocationController::kPinResetDelayMs + 100);
    EXPECT_TRUE(page->showMask());
    EXPECT_TRUE(page->markers().isEmpty());
    // Calls the handler directly, without going through the map, to check that a closed page
    // ignores even a camera event that does reach it.
    page->onCameraMoved({});
    EXPECT_TRUE(page->markers().isEmpty());
}

TEST_F(CorrectLocationTest, TheReplyClosesThisPageNotADetailANotificationOpenedOverIt)
{
    // The 600 ms leave room to open the detail after the request has arrived and before its reply
    // closes the page.
    answer(kUpdate, envelope(0).delayed(std::chrono::milliseconds(600)));
    answer(QStringLiteral("/order/detail"), envelope(0, {{"id", 900004}, {"serial", "WJ20261216004"}}));
    auto *page = openSettled();
    ASSERT_NE(page, nullptr);
    QPointer<pagekit::Route> own = Navigator::instance().topRoute();
    // Taken before the dialog opens, so it counts the correction page but not the dialog.
    const int depth = Navigator::instance().depth();
    std::optional<QVariant> result;
    QObject context;
    own->result().then(&context, [&](const QVariant &value) { result = value; });
    page->submitLocation();
    dialog()->state()->confirmTapped();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requestsTo(kUpdate).isEmpty(); }, kWaitMs));

    const QPointer<pagekit::Route> detail = testsupport::openNotifiedOrder(QStringLiteral("900004"), kWaitMs);
    ASSERT_FALSE(detail.isNull());
    // Confirms the detail opened while the reply was still pending; without that the test would
    // not cover the overlap.
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
    EXPECT_EQ(*result, QVariant(true));
    EXPECT_EQ(Navigator::instance().topRoute(), detail.data());
    EXPECT_FALSE(Navigator::instance().routes().contains(own.data()));
    // One route leaves and one is added, so the depth is the same as before; a lower value would
    // mean the reply had closed something else too.
    EXPECT_EQ(Navigator::instance().depth(), depth) << "this page out, the detail in; nothing else closed";
}
