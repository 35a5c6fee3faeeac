/*
 * Drives the refresh and load-more state of a list with plain overscroll numbers and checks the
 * resulting states, texts and signal counts, with no view involved. Negative overscroll works the
 * header and positive the footer; letting go at or past a trigger sends a request, and finishing
 * it shows a result for a while before the indicator gives its place back. The default styles are
 * static state shared by new lists, so the base fixture swaps in the app's and restores the old
 * ones afterwards. A derived fixture connects a ListLoads object, so that ending a load ends the
 * pull instead of a direct finish call.
 */
#include "widgets/list_loads.h"
#include "widgets/refresh_control_util.h"
#include "widgets/refresh_list_state.h"

#include "support/qstring_printer.h"
#include "app/widgets/wait_until.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using app::ListLoads;
using app::RefreshControlUtil;
using app::RefreshIndicatorStyle;
using app::RefreshListState;
using Header = app::RefreshListState::HeaderState;
using Footer = app::RefreshListState::FooterState;
using namespace Qt::Literals::StringLiterals;

namespace {

// Upper limit for waiting until a shown result has cleared. Three times the hold leaves room for
// late timers on a busy machine.
constexpr auto kPastHold = RefreshListState::kResultHold * 3;

/// A list state with the app's header and footer installed, as main installs them.
class RefreshListStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be read before setDefaultStyles overwrites them; TearDown has no other source for
        // the old values.
        saved = {RefreshListState::defaultHeaderStyle(), RefreshListState::defaultFooterStyle()};
        RefreshListState::setDefaultStyles(RefreshControlUtil::buildCustomHeader(),
                                           RefreshControlUtil::buildCustomFooter());
        // Built only after the defaults are in place, because a list keeps the styles that were
        // the default when it was made. Swapping these steps would test the component's texts
        // instead of the app's.
        state = std::make_unique<RefreshListState>();
        refreshes = std::make_unique<QSignalSpy>(state.get(), &RefreshListState::refreshRequested);
        loads = std::make_unique<QSignalSpy>(state.get(), &RefreshListState::loadMoreRequested);
    }

    void TearDown() override { RefreshListState::setDefaultStyles(saved.first, saved.second); }

    /// Pulls by `overscroll` points (negative: down past the top) and lets go.
    void pullAndRelease(qreal overscroll)
    {
        // Two steps imitate a moving finger: with -80 the header sees -40, short of its 50-point
        // trigger, and then -80, past it. The release acts on the last value.
        state->drag(overscroll / 2);
        state->drag(overscroll);
        state->release();
    }

    // Header style first, footer style second, in the order setDefaultStyles takes them.
    std::pair<RefreshIndicatorStyle, RefreshIndicatorStyle> saved;
    std::unique_ptr<RefreshListState> state;
    std::unique_ptr<QSignalSpy> refreshes;
    std::unique_ptr<QSignalSpy> loads;
};

} // namespace

TEST(RefreshControlUtil, HeaderAndFooterOfTheApp)
{
    const RefreshIndicatorStyle header = RefreshControlUtil::buildCustomHeader();
    EXPECT_EQ(QStringList({header.pullingText, header.readyText, header.processingText, header.processedText,
                           header.messageText}),
              QStringList({u"下拉刷新"_s, u"松开后开始刷新"_s, u"正在刷新..."_s, u"刷新完成"_s, u"最后刷新时间 %T"_s}));
    EXPECT_TRUE(header.showMessage);
    EXPECT_EQ(header.triggerDistance, 50);
    EXPECT_EQ(header.extent, 50);

    const RefreshIndicatorStyle footer = RefreshControlUtil::buildCustomFooter();
    EXPECT_EQ(QStringList({footer.pullingText, footer.readyText, footer.processingText, footer.processedText,
                           footer.noMoreText, footer.messageText}),
              QStringList({u"上拉加载更多"_s, u"松开后开始加载"_s, u"正在加载..."_s, u"加载完成"_s, u"没有更多内容了"_s,
                           u"加载时间 %T"_s}));
    // The footer carries a time text but does not show it, unlike the header.
    EXPECT_FALSE(footer.showMessage);
    // Distances the app leaves to the list component.
    EXPECT_EQ(footer.triggerDistance, RefreshIndicatorStyle::componentFooter().triggerDistance);
    EXPECT_EQ(footer.extent, RefreshIndicatorStyle::componentFooter().extent);

    for (const QColor &colour : {header.textColor, header.messageColor, footer.textColor, footer.messageColor}) {
        // QColor::rgb() leaves the alpha out, so the opacity needs its own check: 204 of 255 is 80
        // percent.
        EXPECT_EQ(colour.rgb(), QColor(0x33, 0x33, 0x33).rgb());
        EXPECT_EQ(colour.alpha(), 204);
    }
    // A failed refresh keeps the component's own text.
    EXPECT_EQ(header.failedText, RefreshIndicatorStyle::componentHeader().failedText);
}

TEST_F(RefreshListStateTest, HeaderFollowsThePullAndRefreshesOnlyPastTheTrigger)
{
    // The steps run in order on one state, so each also tests the change from the one before.
    // -49.5 is just short and -50 already arms, so the trigger value itself counts. Going from
    // -120 back to -30 disarms again, and an upward pull of 25 leaves the header idle. The idle
    // header still reports the pulling text.
    const struct
    {
        qreal overscroll;
        Header state;
        const char16_t *text;
    } steps[] = {
        {-20, Header::Pulling, u"下拉刷新"},     {-49.5, Header::Pulling, u"下拉刷新"},
        {-50, Header::Armed, u"松开后开始刷新"}, {-120, Header::Armed, u"松开后开始刷新"},
        {-30, Header::Pulling, u"下拉刷新"},     {0, Header::Idle, u"下拉刷新"},
        {25, Header::Idle, u"下拉刷新"},
    };
    for (const auto &step : steps) {
        state->drag(step.overscroll);
        EXPECT_EQ(state->headerState(), step.state) << step.overscroll;
        EXPECT_EQ(state->headerText(), QString::fromUtf16(step.text)) << step.overscroll;
    }
    // Letting go 10 points short of the trigger must drop the pull without a request and without
    // holding the header open.
    state->drag(-40);
    state->release();
    EXPECT_EQ(state->headerState(), Header::Idle);
    EXPECT_EQ(refreshes->count(), 0);
    EXPECT_FALSE(state->headerHeld());

    pullAndRelease(-60);
    EXPECT_EQ(refreshes->count(), 1);
    EXPECT_EQ(state->headerState(), Header::Refreshing);
    EXPECT_EQ(state->headerText(), u"正在刷新..."_s);
    EXPECT_TRUE(state->headerHeld());
    EXPECT_EQ(state->headerExtent(), 50);
}

TEST_F(RefreshListStateTest, FinishedRefreshShowsItsResultThenGivesItsPlaceBack)
{
    // The list has a refresh time from the start, so the message can be filled in before the first
    // refresh. %T in the style text becomes hours and minutes.
    const QDateTime before = state->lastRefreshTime();
    EXPECT_EQ(state->headerMessage(), u"最后刷新时间 "_s + before.toString(u"HH:mm"_s));

    pullAndRelease(-80);
    // Pulling while it refreshes starts nothing more.
    pullAndRelease(-80);
    EXPECT_EQ(refreshes->count(), 1);
    // Lets the clock move on by some milliseconds; otherwise the new refresh time could equal the
    // old one and the strict comparison below would fail.
    QTest::qWait(5);
    state->finishRefresh();
    EXPECT_EQ(state->headerState(), Header::Done);
    EXPECT_EQ(state->headerText(), u"刷新完成"_s);
    EXPECT_TRUE(state->headerHeld());
    EXPECT_GT(state->lastRefreshTime(), before);
    EXPECT_EQ(state->headerMessage(), u"最后刷新时间 "_s + state->lastRefreshTime().toString(u"HH:mm"_s));

    // Neither a pull nor a second finish changes the shown result.
    pullAndRelease(-80);
    // Passing false would switch the header to Failed if a second finish were accepted, so a state
    // that stays Done proves it was ignored.
    state->finishRefresh(false);
    EXPECT_EQ(state->headerState(), Header::Done);
    EXPECT_EQ(refreshes->count(), 1);

    // The result clears by timer without any further call, and only then does the next pull count
    // as the second refresh.
    ASSERT_TRUE(waitUntil([this] { return state->headerState() == Header::Idle; }, kPastHold));
    EXPECT_FALSE(state->headerHeld());
    pullAndRelease(-80);
    EXPECT_EQ(refreshes->count(), 2);
}

TEST_F(RefreshListStateTest, FailedRefreshShowsTheComponentTextAndKeepsTheTime)
{
    const QDateTime before = state->lastRefreshTime();
    pullAndRelease(-80);
    state->finishRefresh(false);
    EXPECT_EQ(state->headerState(), Header::Failed);
    EXPECT_EQ(state->headerText(), RefreshIndicatorStyle::componentHeader().failedText);
    // Only a successful refresh moves the time forward, so the message keeps telling when the
    // content was last renewed.
    EXPECT_EQ(state->lastRefreshTime(), before);
    ASSERT_TRUE(waitUntil([this] { return state->headerState() == Header::Idle; }, kPastHold));
}

TEST_F(RefreshListStateTest, FooterLoadsUntilNothingMoreAndARefreshLetsItLoadAgain)
{
    // Taken from the state because the app's footer leaves this distance to the component; a fixed
    // number here would break when that default changes.
    const qreal trigger = state->footerTriggerDistance();
    state->drag(trigger - 1);
    EXPECT_EQ(state->footerState(), Footer::Pulling);
    EXPECT_EQ(state->footerText(), u"上拉加载更多"_s);
    // The exact trigger distance arms the footer, as it does the header.
    state->drag(trigger);
    EXPECT_EQ(state->footerState(), Footer::Armed);
    EXPECT_EQ(state->footerText(), u"松开后开始加载"_s);
    state->release();
    EXPECT_EQ(loads->count(), 1);
    EXPECT_EQ(state->footerText(), u"正在加载..."_s);
    EXPECT_TRUE(state->footerHeld());

    // No refresh while loading.
    pullAndRelease(-80);
    EXPECT_EQ(refreshes->count(), 0);

    // The first argument tells whether the list has reached its end. False gives Done, which later
    // returns to Idle; true gives NoMore.
    state->finishLoad(false);
    EXPECT_EQ(state->footerState(), Footer::Done);
    EXPECT_EQ(state->footerText(), u"加载完成"_s);
    ASSERT_TRUE(waitUntil([this] { return state->footerState() == Footer::Idle; }, kPastHold));
    EXPECT_FALSE(state->footerHeld());

    pullAndRelease(trigger + 10);
    EXPECT_EQ(loads->count(), 2);
    state->finishLoad(true);
    EXPECT_EQ(state->footerState(), Footer::NoMore);
    EXPECT_EQ(state->footerText(), u"没有更多内容了"_s);
    EXPECT_TRUE(state->footerHeld());
    // Waits for the footer to give up its place, not for Idle: NoMore outlasts the hold, so a wait
    // for Idle would time out here.
    ASSERT_TRUE(waitUntil([this] { return !state->footerHeld(); }, kPastHold));
    EXPECT_EQ(state->footerState(), Footer::NoMore);

    // Nothing more: pulling up shows so and asks for nothing.
    pullAndRelease(trigger + 40);
    EXPECT_EQ(loads->count(), 2);
    EXPECT_EQ(state->footerText(), u"没有更多内容了"_s);

    // A failed refresh keeps "nothing more"; a successful one ends it.
    pullAndRelease(-80);
    state->finishRefresh(false);
    EXPECT_TRUE(state->noMore());
    // The header must be idle before the next pull, since a pull made while a finished refresh
    // still shows starts nothing.
    ASSERT_TRUE(waitUntil([this] { return state->headerState() == Header::Idle; }, kPastHold));
    pullAndRelease(-80);
    state->finishRefresh();
    // The end mark is lifted as soon as the refresh succeeds, before the header's result has
    // cleared.
    EXPECT_FALSE(state->noMore());
    EXPECT_EQ(state->footerState(), Footer::Idle);
    ASSERT_TRUE(waitUntil([this] { return state->headerState() == Header::Idle; }, kPastHold));
    pullAndRelease(trigger + 10);
    EXPECT_EQ(loads->count(), 3);
}

TEST_F(RefreshListStateTest, FailedLoadCanBeRetriedAndDisabledIndicatorsStartNothing)
{
    pullAndRelease(state->footerTriggerDistance() + 5);
    // The second argument is the success of the load. A failure does not mark the end of the list,
    // so the same pull can ask again once the text has cleared.
    state->finishLoad(false, false);
    EXPECT_EQ(state->footerState(), Footer::Failed);
    EXPECT_EQ(state->footerText(), RefreshIndicatorStyle::componentFooter().failedText);
    EXPECT_FALSE(state->noMore());
    ASSERT_TRUE(waitUntil([this] { return state->footerState() == Footer::Idle; }, kPastHold));
    pullAndRelease(state->footerTriggerDistance() + 5);
    EXPECT_EQ(loads->count(), 2);
    // With no arguments the load counts as successful with more to come, so the footer returns to
    // Idle and not to NoMore.
    state->finishLoad();
    ASSERT_TRUE(waitUntil([this] { return state->footerState() == Footer::Idle; }, kPastHold));

    // From here the counts must stand still: no refresh was ever requested, and the two loads are
    // those from above.
    state->setRefreshEnabled(false);
    state->setLoadMoreEnabled(false);
    pullAndRelease(-200);
    pullAndRelease(200);
    EXPECT_EQ(state->headerState(), Header::Idle);
    EXPECT_EQ(state->footerState(), Footer::Idle);
    EXPECT_EQ(refreshes->count(), 0);
    EXPECT_EQ(loads->count(), 2);

    // Turning an indicator off while it is pulled drops the pull.
    state->setRefreshEnabled(true);
    // -80 arms the header, so a release would send a request if switching off did not cancel the
    // pull first.
    state->drag(-80);
    state->setRefreshEnabled(false);
    state->release();
    EXPECT_EQ(refreshes->count(), 0);
}

TEST_F(RefreshListStateTest, ListsBuiltBeforeTheAppDefaultsKeepTheComponentTexts)
{
    // The fixture's list already exists at this point, so this change can reach only lists made
    // afterwards. TearDown undoes it.
    RefreshListState::setDefaultStyles(RefreshIndicatorStyle::componentHeader(),
                                       RefreshIndicatorStyle::componentFooter());
    RefreshListState plain;
    EXPECT_EQ(plain.headerText(), RefreshIndicatorStyle::componentHeader().pullingText);
    // The list made under the app's defaults keeps them.
    EXPECT_EQ(state->headerText(), u"下拉刷新"_s);
    EXPECT_EQ(state->headerTextColor().alpha(), 204);
}

namespace {

/// A list state following the loads of a page controller, whose pull and load-more handlers
/// start a load of list `kShown` unless told not to.
class FollowedLoadsTest : public RefreshListStateTest
{
protected:
    // Keys that tell lists apart within one ListLoads; the state follows only loads that carry its
    // own key.
    static constexpr int kShown = 3;
    static constexpr int kOther = 4;

    void SetUp() override
    {
        // The base SetUp creates the state, so it has to run before anything is attached to it.
        RefreshListStateTest::SetUp();
        state->setLoads(&pageLoads);
        state->setLoadKey(kShown);
        // Both objects live in one thread, so the handler runs inside the signal and `started` is
        // set by the time release() returns. The state can thus tell right after its signal
        // whether a load was begun. The flag passed to start is true for a load from the first
        // page and false for the next page.
        QObject::connect(state.get(), &RefreshListState::refreshRequested, &pageLoads, [this] {
            if (startsLoads)
                started = pageLoads.start(true, kShown);
        });
        QObject::connect(state.get(), &RefreshListState::loadMoreRequested, &pageLoads, [this] {
            if (startsLoads)
                started = pageLoads.start(false, kShown);
        });
    }

    /// A full list, so that the footer can be pulled; then up past the trigger and let go.
    void pullUp() { pullAndRelease(state->footerTriggerDistance() + 10); }

    ListLoads pageLoads;
    bool startsLoads = true;
    // Id of the last load begun by a handler; loads that a test starts directly do not change it.
    int started = 0;
};

} // namespace

TEST_F(FollowedLoadsTest, APullWaitsForTheLoadItStartedAndEndsWithItsOutcome)
{
    struct Case
    {
        const char *name;
        bool ok;
        Header shown;
        QString text;
    };
    const Case cases[] = {
        {"reply taken", true, Header::Done, u"刷新完成"_s},
        {"load failed", false, Header::Failed, RefreshIndicatorStyle::componentHeader().failedText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves its result on show, and a pull during that time would be ignored.
        ASSERT_TRUE(waitUntil([this] { return state->headerState() == Header::Idle; }, kPastHold));
        // A load of the list already on its way when the pull starts, and one of another list.
        const int earlier = pageLoads.start(true, kShown);
        const int other = pageLoads.start(true, kOther);
        pullAndRelease(-80);
        // Ids grow with each start, so a larger one proves that the pull began a load of its own.
        ASSERT_GT(started, other);
        EXPECT_EQ(state->headerState(), Header::Refreshing);

        // Neither ends the pull, nor does time.
        pageLoads.end(earlier, true);
        pageLoads.end(other, true);
        // Longer than a result is held, to show that the hold timer plays no part while a refresh
        // is still running.
        QTest::qWait(int(RefreshListState::kResultHold.count()) + 200);
        EXPECT_EQ(state->headerState(), Header::Refreshing);
        EXPECT_EQ(state->headerText(), u"正在刷新..."_s);
        EXPECT_TRUE(state->headerHeld());

        pageLoads.end(started, c.ok);
        EXPECT_EQ(state->headerState(), c.shown);
        EXPECT_EQ(state->headerText(), c.text);
        // Counts loads of both lists, so it is zero only when none of the three is left over.
        EXPECT_EQ(pageLoads.running(), 0);
    }
}

TEST_F(FollowedLoadsTest, ALaterLoadOfTheListEndsThePullAndAPullThatLoadsNothingEndsAtOnce)
{
    // The pull's load was replaced by a later one (its reply is dropped): the later one ends it.
    pullAndRelease(-80);
    // Kept apart so that the id of the replaced load can still be ended after the later one.
    const int pulled = started;
    const int later = pageLoads.start(true, kShown);
    pageLoads.end(later, false);
    EXPECT_EQ(state->headerState(), Header::Failed);
    // Nobody ended the pull's own load, yet none is running: a new load of a list takes the place
    // of its earlier one.
    EXPECT_EQ(pageLoads.running(), 0);
    pageLoads.end(pulled, true); // replaced: ending it changes nothing
    EXPECT_EQ(state->headerState(), Header::Failed);

    ASSERT_TRUE(waitUntil([this] { return state->headerState() == Header::Idle; }, kPastHold));
    // The request is still sent, but no load follows it. Without one there is nothing to wait for,
    // so the header goes straight to Done instead of staying on Refreshing.
    startsLoads = false;
    pullAndRelease(-80);
    EXPECT_EQ(refreshes->count(), 2);
    EXPECT_EQ(state->headerState(), Header::Done);
}

TEST_F(FollowedLoadsTest, ALoadMoreEndsWithItsPage)
{
    pullUp();
    ASSERT_EQ(loads->count(), 1);
    EXPECT_EQ(state->footerState(), Footer::Loading);
    // Starts and ends a load of the other list in one go; its success must not finish this footer.
    pageLoads.end(pageLoads.start(true, kOther), true);
    EXPECT_EQ(state->footerState(), Footer::Loading);
    pageLoads.end(started, false);
    EXPECT_EQ(state->footerState(), Footer::Failed);

    ASSERT_TRUE(waitUntil([this] { return !state->footerHeld(); }, kPastHold));
    pullUp();
    ASSERT_EQ(loads->count(), 2);
    // The third argument reports the end of the list and takes the footer to NoMore, like
    // finishLoad(true).
    pageLoads.end(started, true, true);
    EXPECT_EQ(state->footerState(), Footer::NoMore);
    EXPECT_EQ(state->footerText(), u"没有更多内容了"_s);

    // A load of the list from its first page lets it load again.
    ASSERT_TRUE(waitUntil([this] { return !state->footerHeld(); }, kPastHold));
    // No pull is involved here: a first-page load begun elsewhere, once it succeeds, also lifts
    // the end mark.
    pageLoads.end(pageLoads.start(true, kShown), true);
    EXPECT_FALSE(state->noMore());
    pullUp();
    EXPECT_EQ(loads->count(), 3);
}
