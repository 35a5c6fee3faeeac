// The dependency container: registration rules, route scope, shared ownership, and the rule that
// continuations bound to a gone context (destroyed, a closed controller, a route out of the
// stack) never run.
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "pagekit/result.h"
#include "pagekit_fixture.h"
#include "qml_test_support.h"
#include "toolkit/binding.h"

#include <QPointer>
#include <QTimer>

using pagekit::Container;

// One log shared by the probes and the tests, created at the first call and handed out by
// reference so that a test can clear it. The tests register probe controllers directly or by
// opening pages, then remove registrations or routes, run the deferred deletions and compare the
// log. Entries such as "A init", "A close" and "A freed" stand in the order in which they
// happened, so a comparison checks both the order and the number of hook runs.
QStringList &probeLog()
{
    static QStringList log;
    return log;
}

namespace {

/// One row of the registration table: what is done, and the hooks that must have run after.
struct RegistrationCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    // Shared pointers local to the steps are released when the function returns, before the log is
    // compared.
    std::function<void(Container &)> steps;
    QStringList expectedLog;
};

// PageKitTest already brings in the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class ContainerTable : public PageKitTest, public ::testing::WithParamInterface<RegistrationCase>
{
};

TEST_P(ContainerTable, RunsHooksExactlyAsTheRulesSay)
{
    GetParam().steps(container());
    // Freeing a controller can be deferred, so pending deletions are run before the comparison;
    // otherwise "freed" entries could be missing.
    flushDeletes();
    EXPECT_EQ(probeLog(), GetParam().expectedLog);
}

// Global because countingFactory is a plain function and can capture nothing. Each case that uses
// it sets it back to 0 first, since the value carries over from case to case.
int g_factoryRuns = 0;

std::unique_ptr<ProbeA> countingFactory()
{
    ++g_factoryRuns;
    return std::make_unique<ProbeA>();
}

// The logs are compared while the container still holds whatever the steps left registered. A
// probe that is still registered therefore shows its "init" but no "close" or "freed".
INSTANTIATE_TEST_SUITE_P(
    Rules, ContainerTable,
    ::testing::Values(RegistrationCase{"PutTwiceKeepsTheFirst",
                                       [](Container &c) {
                                           auto first = c.put(std::make_unique<ProbeA>());
                                           auto second = c.put(std::make_unique<ProbeA>());
                                           EXPECT_EQ(first, second) << "the caller gets the existing one";
                                           EXPECT_EQ(c.find<ProbeA>(), first);
                                       },
                                       // onInit once; the dropped instance is freed without hooks.
                                       {"A init", "A freed"}},
                      RegistrationCase{"LazyThenPutLazyWins",
                                       [](Container &c) {
                                           g_factoryRuns = 0;
                                           c.lazyPut<ProbeA>(countingFactory);
                                           EXPECT_TRUE(c.isRegistered<ProbeA>());
                                           EXPECT_EQ(g_factoryRuns, 0) << "isRegistered never creates";
                                           // Putting a type that has a lazy registration runs the
                                           // pending factory, so the count goes from 0 to 1, and
                                           // the caller gets the lazy instance instead of its own.
                                           auto got = c.put(std::make_unique<ProbeA>());
                                           EXPECT_EQ(g_factoryRuns, 1);
                                           EXPECT_EQ(c.find<ProbeA>(), got);
                                           EXPECT_EQ(g_factoryRuns, 1);
                                       },
                                       // The lazy one is created (and initialised) before the put one is dropped.
                                       {"A init", "A freed"}},
                      RegistrationCase{"LazyIsCreatedAtFirstFind",
                                       [](Container &c) {
                                           g_factoryRuns = 0;
                                           c.lazyPut<ProbeA>(countingFactory);
                                           c.lazyPut<ProbeA>(countingFactory); // stays: one registration
                                           EXPECT_TRUE(probeLog().isEmpty());
                                           auto a = c.find<ProbeA>();
                                           auto again = c.find<ProbeA>();
                                           EXPECT_EQ(a, again);
                                           EXPECT_EQ(g_factoryRuns, 1);
                                       },
                                       {"A init"}},
                      RegistrationCase{"RemoveThenPutRegistersTheNewOne",
                                       [](Container &c) {
                                           auto first = c.put(std::make_unique<ProbeA>());
                                           EXPECT_TRUE(c.remove<ProbeA>());
                                           EXPECT_FALSE(c.isRegistered<ProbeA>());
                                           const ProbeA *old = first.get();
                                           // Gives up the last local share, yet the expected log
                                           // has "A freed" after the second "A init", so the
                                           // object is freed later. As the old object still exists
                                           // when the new one is allocated, the two addresses
                                           // cannot coincide and comparing them is meaningful.
                                           first.reset();
                                           auto second = c.put(std::make_unique<ProbeA>());
                                           ASSERT_NE(second.get(), nullptr);
                                           EXPECT_NE(second.get(), old) << "a new instance, not the closed one";
                                           EXPECT_FALSE(second->isClosed());
                                       },
                                       {"A init", "A close", "A init", "A freed"}},
                      RegistrationCase{"RemovingAnUncreatedLazyRunsNothing",
                                       [](Container &c) {
                                           g_factoryRuns = 0;
                                           c.lazyPut<ProbeA>(countingFactory);
                                           // The result tells whether there was a registration to
                                           // end, so it is true even though nothing was created,
                                           // and false the second time.
                                           EXPECT_TRUE(c.remove<ProbeA>());
                                           EXPECT_FALSE(c.remove<ProbeA>());
                                           EXPECT_EQ(g_factoryRuns, 0);
                                       },
                                       {}},
                      RegistrationCase{"TypesAreIndependent",
                                       [](Container &c) {
                                           c.put(std::make_unique<ProbeA>());
                                           c.put(std::make_unique<ProbeB>());
                                           c.remove<ProbeA>();
                                           EXPECT_TRUE(c.isRegistered<ProbeB>());
                                       },
                                       {"A init", "B init", "A close", "A freed"}}),
    [](const ::testing::TestParamInfo<RegistrationCase> &info) { return info.param.name; });

using ContainerTest = PageKitTest;

TEST_F(ContainerTest, FindOfAnUnregisteredTypeGivesNullAndCreatesNothing)
{
    EXPECT_EQ(container().find<ProbeA>(), nullptr);
    EXPECT_FALSE(container().isRegistered<ProbeA>());
    EXPECT_EQ(container().count(), 0);
}

TEST_F(ContainerTest, RouteRemovalEndsExactlyThatRoutesRegistrations)
{
    navigator().to(pagekit::builder<PageA>());
    navigator().to(pagekit::builder<PageB>());
    pagekit::Route *first = navigator().routes().at(0);
    // PageA's controller was registered while its route was being built, and that ties it to this
    // route. The rest of the test relies on this link.
    EXPECT_EQ(container().routeOf(typeid(ProbeA)), first->id());

    // A registration made outside any build belongs to no route.
    container().put(std::make_unique<ProbeC>());
    // Drops the init entries, so the log compared below holds just what the route's removal
    // caused.
    probeLog().clear();

    ASSERT_TRUE(navigator().removeRoute(first));
    flushDeletes();
    EXPECT_EQ(probeLog(), QStringList({"A close", "A freed"}));
    EXPECT_FALSE(container().isRegistered<ProbeA>());
    EXPECT_TRUE(container().isRegistered<ProbeB>());
    EXPECT_TRUE(container().isRegistered<ProbeC>());
}

TEST_F(ContainerTest, PermanentRegistrationsSurviveOffAll)
{
    navigator().to(pagekit::builder<PageA>());
    // A permanent service registered while a route is being built is still not tied to it.
    navigator().setRoutes(
        {{"/with-service", [] { Container::instance().put(std::make_unique<ProbeC>(), Container::Scope::Permanent); },
          pagekit::builder<PageB>()}});
    navigator().toNamed("/with-service");
    probeLog().clear();

    pagekit::RouteOptions noTransition;
    noTransition.transition = pagekit::Route::Transition::None;
    navigator().offAll(pagekit::builder<PageA>(), {}, noTransition);
    flushDeletes();

    // The old routes close from the top down, B and then A. "A close" comes before "A init", so
    // the new PageA gets a fresh controller instead of the one being closed. The frees come last,
    // once the deferred deletions run. ProbeC has no entry because it was not touched.
    EXPECT_EQ(probeLog(), QStringList({"B close", "A close", "A init", "B freed", "A freed"}));
    EXPECT_TRUE(container().isRegistered<ProbeC>());
    EXPECT_FALSE(container().find<ProbeC>()->isClosed());
}

TEST_F(ContainerTest, ControllerRemovedWhileItsViewIsShownIsClosedButNotFreed)
{
    navigator().to(pagekit::builder<PageA>());
    navigator().to(pagekit::builder<PageB>());
    auto *view = qobject_cast<PageA *>(navigator().routes().at(0)->view());
    ASSERT_NE(view, nullptr);
    // A QPointer watches the controller without owning a share. A shared_ptr here would keep it
    // alive and spoil the check at the end that it is freed.
    QPointer<ProbeA> controller = view->controller();

    EXPECT_TRUE(container().remove<ProbeA>());
    flushDeletes();
    ASSERT_FALSE(controller.isNull()) << "the view still holds its controller";
    EXPECT_TRUE(controller->isClosed());
    // Filtering on "A " leaves out the entries of ProbeB, whose page is open as well.
    EXPECT_EQ(probeLog().filter("A "), QStringList({"A init", "A close"}));

    // The route ends: its registrations are already gone, so no second onClose; the view goes
    // and with it the last share of the controller.
    navigator().removeRoute(navigator().routes().at(0));
    flushDeletes();
    EXPECT_TRUE(controller.isNull());
    EXPECT_EQ(probeLog().filter("A "), QStringList({"A init", "A close", "A freed"}));
}

TEST_F(ContainerTest, WithdrawnRegistrationMakesWayWhileItsPageKeepsAWorkingController)
{
    // A page of A, another page above it, then a new page of A with its own arguments: without
    // the withdrawal the new page would be handed the first page's controller.
    navigator().to(pagekit::builder<PageA>(), {{"n", 1}});
    navigator().to(pagekit::builder<PageB>());
    auto *firstView = qobject_cast<PageA *>(navigator().routes().at(0)->view());
    ASSERT_NE(firstView, nullptr);
    QPointer<ProbeA> first = firstView->controller();
    probeLog().clear();

    // Unlike remove(), withdraw() frees the type for a new registration without closing the
    // instance. The first page's route stays responsible for closing it.
    EXPECT_TRUE(container().withdraw<ProbeA>());
    EXPECT_FALSE(container().isRegistered<ProbeA>());
    EXPECT_FALSE(first->isClosed()) << "its page is still in the stack";
    navigator().to(pagekit::builder<PageA>(), {{"n", 2}});
    auto *secondView = qobject_cast<PageA *>(navigator().topRoute()->view());
    ASSERT_NE(secondView, nullptr);
    EXPECT_NE(secondView->controller(), first.data());
    // A value of 1 here would mean the new page had been handed the controller of the first page.
    EXPECT_EQ(secondView->controller()->seenArguments.value("n"), 2);
    EXPECT_EQ(container().find<ProbeA>().get(), secondView->controller());

    // Each controller is closed with its own route, once.
    navigator().removeRoute(navigator().topRoute());
    flushDeletes();
    EXPECT_FALSE(first->isClosed());
    // The log was cleared after the first controller's init, so these three entries belong to the
    // second controller. Removing the first route then adds one more "A close" and "A freed".
    EXPECT_EQ(probeLog().filter("A "), QStringList({"A init", "A close", "A freed"}));
    navigator().removeRoute(navigator().routes().at(0));
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(probeLog().filter("A "), QStringList({"A init", "A close", "A freed", "A close", "A freed"}));

    // Without a route (or uncreated) a withdrawal ends the registration at once; nothing registered: false.
    container().put(std::make_unique<ProbeC>());
    probeLog().clear();
    EXPECT_TRUE(container().withdraw<ProbeC>());
    flushDeletes();
    EXPECT_EQ(probeLog(), QStringList({"C close", "C freed"}));
    EXPECT_FALSE(container().withdraw<ProbeC>());
}

TEST_F(ContainerTest, ControllerThatLeavesItsOwnPageIsNotFreedUnderItsRunningMethod)
{
    navigator().to(pagekit::builder<PageA>());
    navigator().to(pagekit::builder<PageB>());
    // The shared pointer returned by find() is gone after this statement, so the test holds no
    // share that could keep the controller alive in place of the code under test.
    QPointer<ProbeB> controller = container().find<ProbeB>().get();
    bool aliveAfterBack = false;
    // As a controller method would: leave the page, then touch its own state.
    QTimer::singleShot(0, controller.data(), [&] {
        // Ends the route that owns this controller while a function running on the controller's
        // behalf is still on the stack. The controller must be closed by the time back() returns,
        // but not yet freed.
        pagekit::Navigator::instance().back();
        aliveAfterBack = !controller.isNull() && controller->isClosed();
    });
    waitFor([&] { return aliveAfterBack; }, 1000);
    EXPECT_TRUE(aliveAfterBack);
    // The function has returned to the event loop, so the deferred deletion may now go ahead and
    // the pointer must become null.
    flushDeletes();
    EXPECT_TRUE(controller.isNull());
}

TEST_F(ContainerTest, OnReadyRunsAfterTheNextFrameAndNeverAfterClose)
{
    container().put(std::make_unique<ProbeA>());
    container().put(std::make_unique<ProbeB>());
    // Closed before a frame was shown, so its pending onReady has to be dropped. The "ready" entry
    // expected below is A's alone.
    container().remove<ProbeB>();
    EXPECT_EQ(probeLog().filter("ready"), QStringList());
    // Called by hand in place of a real frame. The log is read straight after, so onReady must run
    // inside this call.
    toolkit::Binding::ensureInitialized().notifyFrameSwapped();
    EXPECT_EQ(probeLog().filter("ready"), QStringList({"A ready"}));
    toolkit::Binding::ensureInitialized().notifyFrameSwapped();
    EXPECT_EQ(probeLog().filter("ready"), QStringList({"A ready"})) << "once only";
}

/// Stands in for a network reply: finishes later, handing its body to a callback.
class FakeReply : public QObject
{
public:
    void onFinished(std::function<void(const QByteArray &)> callback) { m_callback = std::move(callback); }
    // Runs the callback synchronously. onFinished() must have been called first, because calling
    // an empty std::function throws std::bad_function_call.
    void finish(const QByteArray &body) { m_callback(body); }

private:
    std::function<void(const QByteArray &)> m_callback;
};

TEST(ContinuationTest, GuardedContinuationRunsOnlyWhileItsContextLives)
{
    FakeReply liveReply;
    FakeReply lateReply;
    auto live = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    QByteArray seenByLive;
    bool goneRan = false;
    // guarded() wraps the callback and watches the context without owning it, so the reset below
    // really destroys the object. The wrapper stays callable afterwards and then does nothing.
    liveReply.onFinished(pagekit::guarded(live.get(), [&](const QByteArray &body) { seenByLive = body; }));
    lateReply.onFinished(pagekit::guarded(gone.get(), [&](const QByteArray &) { goneRan = true; }));

    gone.reset(); // the page went away while its request was in flight
    liveReply.finish("ok");
    lateReply.finish("late");

    EXPECT_EQ(seenByLive, "ok");
    EXPECT_FALSE(goneRan);
}

TEST(ContinuationTest, ResultContinuationIsDroppedWithItsContext)
{
    pagekit::Result result;
    auto gone = std::make_unique<QObject>();
    QObject live;
    QVariant seen;
    bool goneRan = false;
    result.then(gone.get(), [&](const QVariant &) { goneRan = true; });
    result.then(&live, [&](const QVariant &value) { seen = value; });
    // Shares its flag with the continuation whose context is destroyed, so one check at the end
    // covers both cases.
    result.then(nullptr, [&](const QVariant &) { goneRan = true; }); // refused: no context
    gone.reset();

    EXPECT_TRUE(result.complete(7));
    EXPECT_FALSE(result.complete(8)) << "only the first completion counts";
    // Both completions ran before this check, so 7 shows that the second value was neither stored
    // over the first nor passed on to the continuation.
    EXPECT_EQ(seen, QVariant(7));
    EXPECT_FALSE(goneRan);

    // A continuation added after completion runs at once.
    QVariant late;
    result.then(&live, [&](const QVariant &value) { late = value; });
    EXPECT_EQ(late, QVariant(7));
}

TEST_F(ContainerTest, GuardedContinuationIsDroppedOnceItsPageClosesOrItsRouteLeaves)
{
    navigator().to(pagekit::builder<PageA>());
    // This share keeps the controller alive after its registration ends, so what silences the
    // continuation later is the closing and not the destruction.
    const std::shared_ptr<ProbeA> controller = container().find<ProbeA>();
    QPointer<pagekit::Route> route = navigator().topRoute();
    ASSERT_TRUE(controller && route);
    int byController = 0;
    int byRoute = 0;
    auto onController = pagekit::guarded(controller.get(), [&] { ++byController; });
    auto onRoute = pagekit::guarded(route.data(), [&] { ++byRoute; });
    // Both contexts are active, so each counter goes to 1. After the controller closes, the second
    // pair of calls raises only byRoute, to 2.
    onController();
    onRoute();

    navigator().to(pagekit::builder<PageB>());
    container().remove<ProbeA>(); // a newer page of its kind took the registration: A closes
    onController();
    onRoute();
    EXPECT_EQ(byController, 1) << "the controller still exists, but it has closed";
    EXPECT_EQ(byRoute, 2) << "the route is still in the stack";

    ASSERT_TRUE(navigator().removeRoute(route.data()));
    // No deferred deletions are run between the removal and this call, so leaving the stack must
    // be enough to stop the continuation.
    onRoute();
    EXPECT_EQ(byRoute, 2);
}

TEST_F(ContainerTest, LazyFactoryThatLooksItsOwnTypeUpGetsNullInsteadOfRecursing)
{
    // Directly, and through another lazy type that needs the first one.
    std::shared_ptr<ProbeA> seenByA;
    std::shared_ptr<ProbeA> seenByB;
    // The outer find() starts this factory, which asks for its own type and gets null because the
    // instance is still being made. It then looks up ProbeB, whose factory asks for ProbeA and
    // gets null too. ProbeB is finished first, then ProbeA, and the outer find() returns the new
    // ProbeA.
    container().lazyPut<ProbeA>([&] {
        seenByA = container().find<ProbeA>();
        container().find<ProbeB>();
        return std::make_unique<ProbeA>();
    });
    container().lazyPut<ProbeB>([&] {
        seenByB = container().find<ProbeA>();
        return std::make_unique<ProbeB>();
    });
    auto a = container().find<ProbeA>();
    ASSERT_NE(a, nullptr) << "the outer lookup still gets its instance";
    EXPECT_EQ(seenByA, nullptr);
    EXPECT_EQ(seenByB, nullptr);
    // The null answers during creation must leave no trace: later lookups return the same
    // instance.
    EXPECT_EQ(container().find<ProbeA>(), a);
    EXPECT_NE(container().find<ProbeB>(), nullptr);
}

} // namespace
