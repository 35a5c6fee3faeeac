// The detail pages' clock labels: the three countdown copies' text tables, the time-in-state
// counter, what a driven clock makes them do (nothing between whole seconds, a new end time read
// at the next second, nothing once gone) and the dispatch panel that follows the window.
#include "staff_detail_fixture.h"

#include "modules/rider_detail/controllers/rider_detail_controller.h"
#include "widgets/counter_view.h"
#include "widgets/detail_count_down.h"

#include <QSignalSpy>

using namespace staffdetail;
using app::DetailCountDownState;
using Copy = app::DetailCountDownState::Copy;

TEST(DetailCountDownTexts, EachCopyFollowsItsTable)
{
    // The rows sit on both sides of each switch: 60 and 59 go from minutes to seconds, 0 still
    // counts as time left, and -1 is overdue. In the first overdue minute only the vehicle copy
    // counts seconds; the others show 0 minutes. 7199 is 119 min 59 s, cut down to 119 and never
    // turned into hours.
    const struct
    {
        qint64 left;
        const char *plain;
        const char *map;
        const char *vehicle;
    } cases[] = {
        {60, "剩余1分", "1分", "1分"},
        {59, "剩余59秒", "59秒", "59秒"},
        {0, "剩余0秒", "0秒", "0秒"},
        {-1, "超时0分", "超时0分", "超时1秒"},
        {-59, "超时0分", "超时0分", "超时59秒"},
        {-60, "超时1分", "超时1分", "超时1分"},
        {7199, "剩余119分", "119分", "119分"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(DetailCountDownState::textFor(Copy::RiderPlain, c.left), QString::fromUtf8(c.plain));
        EXPECT_EQ(DetailCountDownState::textFor(Copy::RiderMap, c.left), QString::fromUtf8(c.map));
        EXPECT_EQ(DetailCountDownState::textFor(Copy::Vehicle, c.left), QString::fromUtf8(c.vehicle));
    }
    EXPECT_EQ(DetailCountDownState::labelOf(Copy::RiderPlain), "等待出发   ");
    EXPECT_EQ(DetailCountDownState::labelOf(Copy::RiderMap), "剩余派单时间   ");
    EXPECT_EQ(DetailCountDownState::labelOf(Copy::Vehicle), "车辆剩余派单时间   ");
    // Without an end time the text is empty, not zero.
    EXPECT_EQ(DetailCountDownState::textAt(Copy::RiderMap, std::nullopt, 100), "");
}

TEST(DetailCounterTexts, TimeInStateWithOneLeadingSpace)
{
    // At most two units show: 3725 is 1 h 2 min 5 s and loses its seconds. From 86400 on the text
    // is days with one decimal, so 129600 / 86400 gives 1.5.
    const struct
    {
        qint64 elapsed;
        const char *text;
    } cases[] = {{0, " 0秒"},       {61, " 1分1秒"},   {3600, " 1时"},
                 {3725, " 1时2分"}, {86400, " 1.0天"}, {129600, " 1.5天"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The start is 1000 and not 0, so a face that used the current time instead of the
        // difference would fail.
        EXPECT_EQ(app::CounterViewState::faceAt(1000, Qt::blue, 1000 + c.elapsed).text, QString::fromUtf8(c.text));
    }
}

class DetailClockTest : public StaffDetailFixture
{
};

TEST_F(DetailClockTest, ChangesOnlyOnWholeSecondsReadsANewEndAtTheNextAndStopsWhenGone)
{
    // Held by a unique_ptr because the test destroys the label while the clock goes on.
    auto label = std::make_unique<DetailCountDownState>();
    label->setCopy(Copy::RiderMap);
    label->setEndTime(kNow + 61);
    EXPECT_EQ(label->text(), "1分");
    QSignalSpy changes(label.get(), &DetailCountDownState::faceChanged);
    // Counting recomputations as well as signals also catches work that ends in the same text and
    // so would stay silent.
    const int before = label->recomputations();
    // Still the same second, so setNow() has no new second to wait for and only lets the event
    // loop run briefly.
    setNow(kNow, 400);
    setNow(kNow, 999);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(label->recomputations(), before);
    // 61 - 2 leaves 59 seconds, just under the switch from minutes to seconds.
    setNow(kNow + 2);
    EXPECT_EQ(label->text(), "59秒");
    EXPECT_EQ(changes.count(), 1);
    // A later end time shows from the next second on.
    label->setEndTime(kNow + 600);
    EXPECT_EQ(label->text(), "59秒");
    setNow(kNow + 3);
    // 600 - 3 leaves 597 seconds, 9 min 57 s, shown as 9 minutes.
    EXPECT_EQ(label->text(), "9分");
    // Once gone nothing runs.
    QPointer<DetailCountDownState> gone(label.get());
    // The next second is then announced with the label destroyed, so a connection that outlived it
    // would be run here.
    label.reset();
    setNow(kNow + 4);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(DetailClockTest, DispatchPanelFollowsTheWindowToItsEndSecond)
{
    auto controller = pagekit::Container::instance().put<app::RiderDetailController>(
        std::make_unique<app::RiderDetailController>());
    QSignalSpy toggled(controller.get(), &app::RiderDetailController::dispatchPanelShownChanged);
    auto rider = std::make_shared<app::RiderModel>();
    controller->setWorker(rider);
    EXPECT_FALSE(controller->dispatchPanelShown()); // no window
    // Changes the model the controller was already given; the test hands it over again so that the
    // new window is taken up.
    rider->waitingEndTime = kNow + 2;
    controller->setWorker(rider);
    EXPECT_TRUE(controller->dispatchPanelShown());
    setNow(kNow + 1, 999);
    EXPECT_TRUE(controller->dispatchPanelShown());
    // The end second itself is outside the window: with 0 seconds left the panel is gone, while at
    // 1.999 s it was still there.
    setNow(kNow + 2);
    EXPECT_FALSE(controller->dispatchPanelShown());
    // One change to shown and one to hidden. Setting a worker without a window added no signal.
    EXPECT_EQ(toggled.count(), 2);
    // A window in the past never shows.
    rider->waitingEndTime = kNow - 5;
    controller->setWorker(rider);
    EXPECT_FALSE(controller->dispatchPanelShown());
}
