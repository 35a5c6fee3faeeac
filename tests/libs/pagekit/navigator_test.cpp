// The navigator: direct and named pushes, dialogs and sheets over pages, popping, replacing,
// removing by identity, and the awaited results.
#include "pagekit/navigator.h"
#include "pagekit_fixture.h"

#include <QPointer>
#include <QSignalSpy>

using pagekit::Result;
using pagekit::Route;
using pagekit::RouteOptions;

namespace {

// Registers ProbeB lazily: the controller is created when somebody first asks for it, not when the
// binding runs.
class BindingB : public pagekit::LazyBinding<ProbeB>
{
};

RouteOptions noTransition()
{
    return RouteOptions::of(Route::Transition::None);
}

using NavigatorTest = PageKitTest;

TEST_F(NavigatorTest, DirectPushIsNamedAfterTheViewClassAndADuplicateIsANoOp)
{
    int builds = 0;
    // Counts its runs, so that the test can tell a push that was refused up front from one that
    // built a view and threw it away.
    auto makeA = [&builds] {
        ++builds;
        return std::make_unique<PageA>();
    };
    const Result first = navigator().to(makeA);
    EXPECT_EQ(navigator().currentRoute(), "/PageA");
    EXPECT_FALSE(first.isCompleted());

    const Result duplicate = navigator().to(makeA);
    EXPECT_TRUE(duplicate.isCompleted()) << "completes at once";
    // Completed without a value is how a caller sees that nothing was opened. The first push, in
    // contrast, stays pending while its page is on the stack.
    EXPECT_FALSE(duplicate.hasValue());
    EXPECT_EQ(builds, 1) << "the builder does not even run";
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_EQ(probeLog(), QStringList({"A init"}));
}

TEST_F(NavigatorTest, NamedPushRunsTheBindingFirstSoTheViewsOwnControllerIsDropped)
{
    // The entry pairs a binding with a view under one name. The binding registers ProbeB before
    // PageB is built, so the controller that PageB brings along finds the type taken and is
    // dropped without an onInit.
    navigator().setRoutes({pagekit::routeEntry<BindingB, PageB>("/b")});
    navigator().to(pagekit::builder<PageA>());
    navigator().toNamed("/b", {{"id", 7}});
    // The dropped controller is freed by a deferred delete, so "B freed" reaches the log only
    // after this.
    flushDeletes();

    EXPECT_EQ(navigator().currentRoute(), "/b");
    EXPECT_EQ(navigator().previousRoute(), "/PageA");
    // One onInit (the lazy one, created when the view asked); the view's own one only freed.
    EXPECT_EQ(probeLog().filter("B "), QStringList({"B init", "B freed"}));
    auto *view = qobject_cast<PageB *>(navigator().topRoute()->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->sharedController(), container().find<ProbeB>());
    EXPECT_EQ(view->controller()->seenArguments.value("id"), 7) << "onInit reads the route's arguments";
    // A lazy controller belongs to the route whose binding registered it, so it goes away with
    // that route.
    EXPECT_EQ(container().routeOf(typeid(ProbeB)), navigator().topRoute()->id());
}

TEST_F(NavigatorTest, UnknownNameOpensNothing)
{
    navigator().to(pagekit::builder<PageA>());
    const Result result = navigator().toNamed("/nowhere");
    // A caller that awaits the result of a misspelled name is released at once instead of waiting
    // for a page that does not exist.
    EXPECT_TRUE(result.isCompleted());
    EXPECT_EQ(navigator().depth(), 1);
}

TEST_F(NavigatorTest, DialogsAndSheetsSitAboveThePageAndBackClosesThemFirst)
{
    navigator().to(pagekit::builder<PageA>());
    navigator().to(pagekit::builder<PageB>());
    navigator().dialog(pagekit::builder<PlainView>());

    EXPECT_EQ(navigator().currentRoute(), "/PageB") << "a dialog does not change the current route";
    EXPECT_EQ(navigator().previousRoute(), "/PageA");
    EXPECT_TRUE(navigator().isDialogOpen());
    EXPECT_FALSE(navigator().isBottomSheetOpen());

    navigator().bottomSheet(pagekit::builder<PlainView>());
    // Both questions look at the top route alone. The dialog is still on the stack under the
    // sheet, yet isDialogOpen() is false until the sheet is popped.
    EXPECT_FALSE(navigator().isDialogOpen());
    EXPECT_TRUE(navigator().isBottomSheetOpen());

    // The stack is PageA, PageB, dialog, sheet. Two calls to back() take off the sheet and then
    // the dialog, which leaves the two pages.
    ASSERT_TRUE(navigator().back());
    EXPECT_TRUE(navigator().isDialogOpen());
    ASSERT_TRUE(navigator().back());
    EXPECT_FALSE(navigator().isDialogOpen());
    EXPECT_EQ(navigator().currentRoute(), "/PageB");
    EXPECT_EQ(navigator().depth(), 2);
    EXPECT_TRUE(probeLog().filter("close").isEmpty()) << "no page was closed";
}

TEST_F(NavigatorTest, PageOverADialogBecomesTheCurrentRoute)
{
    navigator().to(pagekit::builder<PageA>());
    navigator().dialog(pagekit::builder<PlainView>());
    navigator().to(pagekit::builder<PageB>());
    EXPECT_EQ(navigator().currentRoute(), "/PageB");
    // The dialog lies between the two pages here, so it is not on top. After the pop it is on top
    // again, and the current route is looked up past it, at PageA.
    EXPECT_FALSE(navigator().isDialogOpen());
    navigator().back();
    EXPECT_TRUE(navigator().isDialogOpen());
    EXPECT_EQ(navigator().currentRoute(), "/PageA");
}

TEST_F(NavigatorTest, RemoveRouteByIdentityBelowTheTop)
{
    navigator().to(pagekit::builder<PageA>());
    const Result awaitedB = navigator().to(pagekit::builder<PageB>());
    navigator().dialog(pagekit::builder<PopupC>());
    // routes() lists the stack from the bottom up, so in PageA, PageB, PopupC index 1 is PageB.
    Route *pageB = navigator().routes().at(1);
    // A second handle on the result that to() already returned. Both have to complete when the
    // route goes, whichever one a caller holds.
    const Result awaitedOfB = pageB->result();
    QObject context;
    bool completed = false;
    awaitedOfB.then(&context, [&](const QVariant &value) { completed = !value.isValid(); });

    ASSERT_TRUE(navigator().removeRoute(pageB));
    EXPECT_TRUE(completed) << "removed by any path: completes without a value";
    EXPECT_TRUE(awaitedB.isCompleted());
    EXPECT_EQ(navigator().depth(), 2);
    EXPECT_TRUE(navigator().isDialogOpen());
    EXPECT_EQ(navigator().currentRoute(), "/PageA");
    // Only the removed route's controller closes; those of PageA below and of the dialog above
    // keep running.
    EXPECT_EQ(probeLog().filter("close"), QStringList({"B close"}));

    EXPECT_FALSE(navigator().removeRoute(pageB)) << "already gone: a no-op";
    EXPECT_EQ(navigator().depth(), 2);
}

TEST_F(NavigatorTest, ToOverStacksAPageOnItsOwnKindWhereToPushesNothing)
{
    navigator().to(pagekit::builder<PageA>(), {{"n", 1}});
    // A QPointer does not keep the controller alive. It turns null if the controller is destroyed
    // too early, which the end of the test checks.
    QPointer<ProbeA> first = container().find<ProbeA>().get();
    EXPECT_TRUE(navigator().to(pagekit::builder<PageA>(), {{"n", 2}}).isCompleted());
    EXPECT_EQ(navigator().depth(), 1) << "an ordinary push of the page on top does nothing";

    // The opener that stacks: the page below keeps its controller, the new page has its own.
    ASSERT_TRUE(container().withdraw<ProbeA>());
    // With the registration of the first page withdrawn, ProbeA is free again and the new page can
    // register its own controller. The first page goes on holding the withdrawn one.
    const Result second = navigator().toOver(pagekit::builder<PageA>(), {{"n", 3}});
    EXPECT_FALSE(second.isCompleted());
    ASSERT_EQ(navigator().depth(), 2);
    EXPECT_EQ(navigator().currentRoute(), "/PageA");
    EXPECT_EQ(navigator().previousRoute(), "/PageA");
    auto *top = qobject_cast<PageA *>(navigator().topRoute()->view());
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top->controller(), first.data());
    EXPECT_EQ(top->controller()->seenArguments.value("n"), 3);

    navigator().back();
    flushDeletes();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isClosed()) << "the first page works on with its own controller";
    EXPECT_EQ(qobject_cast<PageA *>(navigator().topRoute()->view())->controller(), first.data());
    // The two inits belong to the pushes with n 1 and n 3, and the close and the free to the upper
    // page alone. The refused push with n 2 left no trace.
    EXPECT_EQ(probeLog().filter("A "), QStringList({"A init", "A init", "A close", "A freed"}));
}

/// A probe registered outside every build.
using ProbeD = Probe<'D'>;

TEST_F(NavigatorTest, AControllerClosesItsOwnRouteWithItsResultAndNothingElse)
{
    QObject context;
    navigator().to(pagekit::builder<PageA>());
    QVariant closedWith;
    navigator().to(pagekit::builder<PageB>()).then(&context, [&](const QVariant &v) { closedWith = v; });
    Route *routeB = navigator().topRoute();
    // Holding a shared_ptr keeps the controller alive after its route is gone, so that ownRoute()
    // and closeOwnRoute() can still be called on it below.
    std::shared_ptr<ProbeB> b = container().find<ProbeB>();
    EXPECT_EQ(b->ownRoute(), routeB);
    EXPECT_EQ(container().find<ProbeA>()->ownRoute(), navigator().routes().at(0));

    // A page and a dialog opened over it meanwhile stay; only its own route goes, with the value.
    navigator().to(pagekit::builder<PopupC>());
    navigator().dialog(pagekit::builder<PlainView>());
    // The stack is PageA, PageB, PopupC, dialog. Taking PageB out from the middle leaves three
    // routes, with the dialog still on top and PageA now the page below PopupC.
    ASSERT_TRUE(b->closeOwnRoute(true));
    EXPECT_EQ(closedWith, QVariant(true));
    EXPECT_EQ(navigator().depth(), 3);
    EXPECT_TRUE(navigator().isDialogOpen());
    EXPECT_EQ(navigator().previousRoute(), "/PageA");
    EXPECT_EQ(b->ownRoute(), nullptr);

    // Gone already: closes nothing, whatever is on top.
    EXPECT_FALSE(b->closeOwnRoute(false));
    EXPECT_EQ(navigator().depth(), 3);

    // The controller of a dialog closes that dialog, also from below a later one.
    std::shared_ptr<ProbeC> c = container().find<ProbeC>();
    navigator().dialog(pagekit::builder<PlainView>());
    // PopupC was pushed with to(), so it counts as a page here. From PageA, PopupC, dialog, dialog
    // its removal leaves three routes, and the current route falls back to PageA.
    EXPECT_TRUE(c->closeOwnRoute());
    EXPECT_EQ(navigator().currentRoute(), "/PageA");
    EXPECT_EQ(navigator().depth(), 3);

    // A lazy registration made while its route was built belongs to that route.
    navigator().setRoutes({pagekit::routeEntry<BindingB, PageB>("/b")});
    navigator().toNamed("/b");
    EXPECT_EQ(container().find<ProbeB>()->ownRoute(), navigator().topRoute());

    // Registered outside every build: no route, and nothing is closed.
    std::shared_ptr<ProbeD> d = container().put(std::make_unique<ProbeD>());
    EXPECT_EQ(d->ownRoute(), nullptr);
    EXPECT_FALSE(d->closeOwnRoute(true));
    // Still PageA, the two dialogs and the named page, so the refused call took nothing off the
    // top.
    EXPECT_EQ(navigator().depth(), 4);
}

TEST_F(NavigatorTest, AwaitedResultsCompleteOnPopWithAValueAndOnReplacementWithout)
{
    QObject context;
    navigator().to(pagekit::builder<PageA>());

    QVariant popped;
    navigator().to(pagekit::builder<PageB>()).then(&context, [&](const QVariant &v) { popped = v; });
    // The continuation runs inside back(), which is why the value can be checked on the next line
    // without an event loop.
    navigator().back(42);
    EXPECT_EQ(popped, QVariant(42));

    bool replacedWithoutValue = false;
    navigator().to(pagekit::builder<PageB>()).then(&context, [&](const QVariant &v) {
        // An invalid QVariant is what a continuation gets when the route ended without a value, as
        // it does when off() replaces it.
        replacedWithoutValue = !v.isValid();
    });
    navigator().off(pagekit::builder<PopupC>());
    EXPECT_TRUE(replacedWithoutValue);
    EXPECT_EQ(navigator().currentRoute(), "/PopupC");

    bool dialogResult = false;
    navigator().dialog(pagekit::builder<PlainView>()).then(&context, [&](const QVariant &v) {
        dialogResult = v.toBool();
    });
    navigator().back(true);
    EXPECT_TRUE(dialogResult);

    // A continuation may navigate at once: the stack is settled when it runs.
    navigator().to(pagekit::builder<PageB>()).then(&context, [&](const QVariant &) {
        // Before back() the stack is PageA, PopupC, PageB. The pop leaves two routes, and the push
        // from the continuation makes three. If the old PageB were still on top at that moment,
        // this push would be a duplicate and do nothing.
        navigator().to(pagekit::builder<PageB>());
    });
    navigator().back();
    EXPECT_EQ(navigator().currentRoute(), "/PageB");
    EXPECT_EQ(navigator().depth(), 3);
}

TEST_F(NavigatorTest, OffReplacesTheTopWithFreshRegistrationsEvenForTheSameClass)
{
    navigator().to(pagekit::builder<PageA>());
    navigator().to(pagekit::builder<PageB>());
    // Kept for comparing addresses only. The log below shows no "B freed", so the old controller
    // still occupies its memory and the new one cannot have the same address.
    ProbeB *old = container().find<ProbeB>().get();
    navigator().off(pagekit::builder<PageB>());
    // Unlike to(), off() does not treat the same class on top as a duplicate. The old registration
    // is closed before the new page registers, otherwise the new controller would be dropped in
    // favour of the old one.
    EXPECT_EQ(probeLog().filter("B "), QStringList({"B init", "B close", "B init"}));
    EXPECT_NE(container().find<ProbeB>().get(), old);
    EXPECT_EQ(navigator().depth(), 2);
}

TEST_F(NavigatorTest, OffAllWithoutTransitionEndsEveryPagesRegistrations)
{
    QSignalSpy removed(&navigator(), &pagekit::Navigator::routeRemoved);
    QSignalSpy pushed(&navigator(), &pagekit::Navigator::routePushed);
    navigator().to(pagekit::builder<PageA>());
    navigator().to(pagekit::builder<PageB>());
    navigator().bottomSheet(pagekit::builder<PopupC>());
    // Clears what the setup pushes recorded, so that the log and the pushed spy show offAll()
    // alone. The removed spy needs no clearing because nothing has been removed yet.
    probeLog().clear();
    pushed.clear();

    navigator().offAll(pagekit::builder<PageB>(), {}, noTransition());

    // Routes close from the top down, and all of them before the new page's controller starts.
    EXPECT_EQ(probeLog(), QStringList({"C close", "B close", "A close", "B init"}));
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_EQ(navigator().currentRoute(), "/PageB");
    ASSERT_EQ(removed.size(), 3);
    for (const auto &args : removed)
        EXPECT_EQ(args.at(1).value<Route::Exit>(), Route::Exit::Immediate);
    ASSERT_EQ(pushed.size(), 1);
    // The second argument of routePushed says whether the new route is animated in.
    EXPECT_FALSE(pushed.at(0).at(1).toBool()) << "enters without animation";
}

TEST_F(NavigatorTest, UntilPopsToTheNamedRouteAndNeverPopsTheLast)
{
    navigator().setRoutes({pagekit::routeEntry<BindingB, PageB>("/b")});
    navigator().toNamed("/b");
    navigator().to(pagekit::builder<PageA>());
    navigator().dialog(pagekit::builder<PopupC>());
    // Takes off the dialog and PageA and stops at the route with this name, which itself stays.
    navigator().untilNamed("/b");
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_EQ(navigator().currentRoute(), "/b");

    // No route has this name, so the search would run through the whole stack; it has to stop at
    // the last route instead of emptying it.
    navigator().untilNamed("/never");
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_FALSE(navigator().back()) << "the last route stays";
    EXPECT_EQ(navigator().depth(), 1);
}

TEST_F(NavigatorTest, ArgumentsAreThoseOfTheRouteBeingBuiltThenOfTheTop)
{
    navigator().to(pagekit::builder<PageA>(), {{"title", "first"}});
    EXPECT_EQ(container().find<ProbeA>()->seenArguments.value("title"), "first");
    // dialog() takes its options before the arguments, while to() takes the arguments first, hence
    // the empty braces in the middle.
    navigator().dialog(pagekit::builder<PopupC>(), {}, {{"title", "sheet"}});
    EXPECT_EQ(container().find<ProbeC>()->seenArguments.value("title"), "sheet");
    EXPECT_EQ(navigator().arguments().value("title"), "sheet");
    // A building route exists only during a push. Once the push has returned, arguments() answers
    // for the top route.
    EXPECT_EQ(navigator().buildingRoute(), nullptr);
}

TEST_F(NavigatorTest, DismissTakesTheRouteOutWithoutAValue)
{
    navigator().to(pagekit::builder<PageA>());
    Result sheet = navigator().bottomSheet(pagekit::builder<PlainView>());
    // The route takes itself out here, without back() on the navigator. For whoever awaits it this
    // looks like a removal: completed, with no value.
    navigator().topRoute()->dismiss();
    EXPECT_TRUE(sheet.isCompleted());
    EXPECT_FALSE(sheet.hasValue());
    EXPECT_FALSE(navigator().isBottomSheetOpen());
}

/// One way of stacking dialogs and sheets over page B before off(PageC-like page) replaces it.
struct OffCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char *name;
    QList<Route::Kind> above; // pushed over B, bottom first
};

// Combines the shared fixture with a parameter, so the test body runs once for each stack listed
// below, each time with a fresh setup.
class OffOverPopups : public PageKitTest, public ::testing::WithParamInterface<OffCase>
{
};

TEST_P(OffOverPopups, ReplacesThePageAndClosesWhatIsAboveIt)
{
    navigator().to(pagekit::builder<PageA>());
    const Result pageB = navigator().to(pagekit::builder<PageB>());
    QList<Result> popups;
    // Pushes the popups in list order, so the last kind in the list ends up on top. Their results
    // are kept to check that each one completes.
    for (Route::Kind kind : GetParam().above) {
        popups.append(kind == Route::Kind::Dialog ? navigator().dialog(pagekit::builder<PlainView>())
                                                  : navigator().bottomSheet(pagekit::builder<PlainView>()));
    }
    // off() replaces the topmost page, not the topmost route. For TwoDialogs the stack goes from
    // PageA, PageB, dialog, dialog to PageA, PopupC.
    navigator().off(pagekit::builder<PopupC>());
    flushDeletes();

    QStringList names;
    for (Route *route : navigator().routes())
        names.append(route->name());
    EXPECT_EQ(names, QStringList({"/PageA", "/PopupC"}));
    EXPECT_FALSE(navigator().isDialogOpen());
    EXPECT_FALSE(navigator().isBottomSheetOpen());
    EXPECT_TRUE(pageB.isCompleted()) << "the replaced page's result completes";
    EXPECT_FALSE(pageB.hasValue());
    for (const Result &popup : std::as_const(popups)) {
        EXPECT_TRUE(popup.isCompleted());
        EXPECT_FALSE(popup.hasValue());
    }
    EXPECT_TRUE(probeLog().contains("B close")) << "the replaced page's controller closes";
    EXPECT_FALSE(container().isRegistered<ProbeB>());
}

// The lambda makes googletest use the case's own name instead of an index, so a failure reads as
// Stacks/OffOverPopups with TwoDialogs at its end.
INSTANTIATE_TEST_SUITE_P(Stacks, OffOverPopups,
                         ::testing::Values(OffCase{"Nothing", {}}, OffCase{"Dialog", {Route::Kind::Dialog}},
                                           OffCase{"Sheet", {Route::Kind::BottomSheet}},
                                           OffCase{"TwoDialogs", {Route::Kind::Dialog, Route::Kind::Dialog}},
                                           OffCase{"DialogUnderSheet",
                                                   {Route::Kind::Dialog, Route::Kind::BottomSheet}}),
                         [](const auto &info) { return std::string(info.param.name); });

/// A controller whose onInit sends the user on to page B (a redirect).
class Redirecting : public pagekit::Controller
{
protected:
    // Runs while the page of this controller is still being built, so one push is nested inside
    // another.
    void onInit() override { redirect = pagekit::Navigator::instance().to(pagekit::builder<PageB>()); }

public:
    // Kept so that the test can follow the nested push, whose result nobody else holds.
    Result redirect;
};

class RedirectingPage : public pagekit::PageView<Redirecting>
{
    Q_OBJECT
public:
    RedirectingPage()
        : PageView(QUrl())
    {
    }
};

TEST_F(NavigatorTest, APushFromOnInitLandsAboveThePageBeingBuilt)
{
    navigator().to(pagekit::builder<PageA>());
    // The page being built must have its place on the stack before its controller's onInit runs.
    // Otherwise PageB would land below RedirectingPage and be hidden by the page that redirects to
    // it.
    const Result redirecting = navigator().to(pagekit::builder<RedirectingPage>());
    QStringList names;
    for (Route *route : navigator().routes())
        names.append(route->name());
    EXPECT_EQ(names, QStringList({"/PageA", "/RedirectingPage", "/PageB"}));
    EXPECT_EQ(navigator().currentRoute(), "/PageB");
    EXPECT_FALSE(redirecting.isCompleted());

    // The redirect's result is that of page B: it completes when B is popped.
    auto controller = container().find<Redirecting>();
    ASSERT_NE(controller, nullptr);
    // The copy shares its state with the controller's member: taken while still pending, it sees
    // the completion and the value 42 after the pop.
    const Result redirect = controller->redirect;
    EXPECT_FALSE(redirect.isCompleted());
    ASSERT_TRUE(navigator().back(42));
    EXPECT_TRUE(redirect.isCompleted());
    EXPECT_EQ(redirect.value(), 42);
    EXPECT_EQ(navigator().currentRoute(), "/RedirectingPage");
}

} // namespace

#include "navigator_test.moc"
