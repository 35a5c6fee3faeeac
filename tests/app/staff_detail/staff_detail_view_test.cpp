// The staff detail pages loaded offscreen in the app root: the stepper rule and how the
// steppers show it, the rows of the map-less rider page (state text, counter, what is left of
// the transfer limit, the dispatch panel), the loader page's role button opening the role
// sheet, and renderings for review by eye.
#include "staff_detail_fixture.h"

#include "support/ui_steps.h"

#include "modules/loader_detail/views/loader_detail_view.h"
#include "modules/rider_detail/views/rider_detail_view.h"
#include "toolkit/binding.h"
#include "widgets/worker_stepper.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

using namespace staffdetail;
using app::WorkerStepperRule;
using Plus = app::WorkerStepperRule::Plus;

TEST(WorkerStepperRule, MinusFromTwoPlusBelowTenGreyOrGoneFromTen)
{
    // The minus is active from 2. The plus is active up to 9, and from 10 on the second argument
    // of plus() decides whether it turns grey (true) or is absent (false). The 0 row shows that a
    // count below 1 still allows the plus.
    const struct
    {
        int count;
        bool minus;
        Plus greyForm;
        Plus plainForm;
    } cases[] = {
        {1, false, Plus::Active, Plus::Active}, {2, true, Plus::Active, Plus::Active},
        {9, true, Plus::Active, Plus::Active},  {10, true, Plus::Grey, Plus::Absent},
        {12, true, Plus::Grey, Plus::Absent},   {0, false, Plus::Active, Plus::Active},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(WorkerStepperRule::minusActive(c.count), c.minus);
        EXPECT_EQ(WorkerStepperRule::plus(c.count, true), c.greyForm);
        EXPECT_EQ(WorkerStepperRule::plus(c.count, false), c.plainForm);
    }
}

namespace {

class StaffDetailViewTest : public StaffDetailFixture
{
protected:
    // Replaces every route with a view of type V that gets `person` under `key`. The ASSERT macros
    // need a function returning void, so the window and page are handed to the tests through
    // members.
    template <class V>
    void open(const char *key, const app::RiderModelPtr &person)
    {
        auto &binding = toolkit::Binding::ensureInitialized();
        // The binding outlives a single test, so the app root is started by the first test that
        // needs it and its window is reused afterwards.
        if (!binding.window()) {
            ASSERT_NE(binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml"))), nullptr);
        }
        window = binding.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Without a transition the page stands in its final place at once, which matters for taps
        // and pictures.
        pagekit::Navigator::instance().offAll(pagekit::builder<V>(),
                                              {{QString::fromLatin1(key), QVariant::fromValue(person)}},
                                              pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        binding.notifyFrameSwapped();
        page = pagekit::Navigator::instance().topRoute()->view()->item();
        ASSERT_NE(page, nullptr);
        // The item can exist before it is part of the window, so wait for both the window and
        // visibility.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->window() == window && page->isVisible(); }, kWaitMs));
        QTest::qWait(100);
    }

    // Searches below `under`, or the whole page when that is null.
    [[nodiscard]] QQuickItem *find(const QString &name, QQuickItem *under = nullptr) const
    {
        return findItem(under ? under : page, name);
    }
    [[nodiscard]] QString textOf(const QString &row, const QString &child = QStringLiteral("value")) const
    {
        QQuickItem *item = find(child, find(row));
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
};

// The times hang on the fixture's pinned second, written out because its constant is protected.
// The state began 3725 s earlier, 1 h 2 min 5 s, and the window ends 545 s later, 9 min 5 s. One
// transfer is already used, so the amount left is maxTransfer - 1.
app::RiderModelPtr rider(int maxOrders, int maxTransfer)
{
    auto p = std::make_shared<app::RiderModel>();
    p->id = 7;
    p->name = QStringLiteral("张骑手");
    p->mobile = QStringLiteral("13900000007");
    p->workingState = 4;
    p->workingStateTime = 1'797'386'400 - 3725;
    p->maxOrderCount = maxOrders;
    p->maxTransferCount = maxTransfer;
    p->transferCount = 1;
    p->isPartTime = true;
    p->waitingEndTime = 1'797'386'400 + 545;
    return p;
}

} // namespace

// Limits 10 and 1 put the two steppers at opposite ends: the first has reached its upper limit,
// the second its lower one.
TEST_F(StaffDetailViewTest, MaplessRiderPageShowsItsRowsPanelAndSteppers)
{
    open<app::RiderDetailView>("rider", rider(10, 1));
    EXPECT_EQ(find("title", find("topBar"))->property("text").toString(), "骑手详情");
    EXPECT_EQ(textOf("nameRow"), "张骑手");
    EXPECT_EQ(textOf("typeRow"), "兼职");
    EXPECT_EQ(textOf("roleRow"), "骑手");
    EXPECT_EQ(textOf("stateRow"), "配送中");
    EXPECT_EQ(textOf("stateRow", "counterText"), " 1时2分");
    EXPECT_EQ(textOf("orderLimitRow"), "10单");
    // One allowed minus one used leaves 0.
    EXPECT_EQ(textOf("transferLimitRow"), "1单  剩余0单");
    EXPECT_EQ(textOf("dispatchPanel", "countdownLabel"), "等待出发   ");
    EXPECT_EQ(textOf("dispatchPanel", "countdownText"), "剩余9分");
    // Order limit 10 on this page: no plus at all; transfer limit 1: grey minus, plus.
    QQuickItem *orders = find("orderLimit");
    // The plus item is still found but hidden, which is how this page shows the absent form.
    EXPECT_FALSE(find("plus", orders)->isVisible());
    EXPECT_TRUE(find("minus", orders)->isVisible());
    QQuickItem *transfer = find("transferLimit");
    EXPECT_TRUE(find("plus", transfer)->isVisible());
    render("rider_detail.png");

    // A grey minus does nothing.
    server.clearRequests();
    // With a limit of 1 the minus is inactive. The requests were cleared just before, so one
    // arriving now could only come from this tap.
    tap(find("minus", transfer));
    QTest::qWait(100);
    EXPECT_TRUE(requestsTo("/shop/user/update_config").isEmpty());
}

TEST_F(StaffDetailViewTest, StateRowWithoutTimeOrWithAnOddStateAndNoWindowPanel)
{
    auto p = rider(5, 2);
    // The page has no text for this state and must show an empty one, not fail or keep another
    // state's text.
    p->workingState = 7;
    p->workingStateTime.reset();
    p->waitingEndTime.reset();
    open<app::RiderDetailView>("rider", p);
    EXPECT_EQ(textOf("stateRow"), "");
    // Without a start time the counter item is not there at all, whereas the dispatch panel below
    // exists and is merely hidden.
    EXPECT_EQ(find("counterText", find("stateRow")), nullptr);
    EXPECT_FALSE(find("dispatchPanel")->isVisible());
    // Two allowed minus one used leaves 1.
    EXPECT_EQ(textOf("transferLimitRow"), "2单  剩余1单");
}

TEST_F(StaffDetailViewTest, LoaderPageRoleButtonOpensTheRoleSheet)
{
    // The loader page takes the same model type as the rider page, but under the key "loader".
    open<app::LoaderDetailView>("loader", rider(5, 2));
    EXPECT_EQ(find("title", find("topBar"))->property("text").toString(), "装货人员详情");
    EXPECT_EQ(find("name", find("nameRow"))->property("text").toString(), "张骑手");
    render("loader_detail.png");
    EXPECT_TRUE(server.requests().isEmpty()); // nothing loads on opening
    tap(find("switchRole"));
    // Gives the sheet time to open and come to rest before its rows are read and the picture is
    // taken.
    QTest::qWait(400);
    EXPECT_EQ(sheetRows(), (QStringList{"骑手", "装货", "管家"}));
    render("loader_detail_role_sheet.png");
}
