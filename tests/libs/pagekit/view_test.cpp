// The example page module through the navigator and the QML hosts, offscreen: it loads without
// any QML warning, opens by name and directly, and its controller's lifecycle is visible.
#include "example/counter_binding.h"
#include "example/counter_view.h"
#include "pagekit/navigator_host.h"
#include "pagekit_fixture.h"
#include "qml_test_support.h"
#include "toolkit/binding.h"
#include "toolkit/lifecycle.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be referenced like this, or the linker may drop it and
// `import PageKit` fails. The macro belongs at global scope, outside the namespace below.
Q_IMPORT_QML_PLUGIN(PageKitPlugin)

namespace {

class ViewTest : public PageKitTest
{
protected:
    void SetUp() override
    {
        // The base class empties the navigator first; the engine and the routes are set on that
        // empty state.
        PageKitTest::SetUp();
        navigator().setEngine(toolkit::Binding::ensureInitialized().qmlEngine());
        navigator().setRoutes({pagekit::routeEntry<CounterBinding, CounterView>("/counter")});
        // The event log is static and outlives a test. Clearing it last keeps entries caused by
        // the reset above out of the comparisons.
        CounterController::events().clear();
    }
    void TearDown() override
    {
        // The hosts go before the base class empties the navigator, so no host is left to react to
        // the routes being removed.
        m_root.reset();
        PageKitTest::TearDown();
        // The lifecycle state is shared by the process, and a test may end while Paused; the next
        // one must start from Resumed.
        toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
    }

    static QString textOf(QQuickItem *root, const char *name)
    {
        // A failed lookup gives "<missing>", which shows up in the failed comparison and cannot be
        // mistaken for an empty text.
        auto *item = root->findChild<QObject *>(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

    /// Loads an app root made of the PageKit hosts, as the app's AppRoot.qml does.
    QQuickItem *loadHostRoot()
    {
        QQmlComponent component(navigator().engine());
        component.setData(R"(
            import QtQuick
            import PageKit

            MaxScaleTextWidget {
                width: 390
                height: 844
                maxScale: 1

                NavigatorHost {
                    objectName: "host"
                    anchors.fill: parent
                    loadingOverlay: Item { objectName: "overlay" }
                    toastLayer: Item { objectName: "toasts" }
                }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/HostRoot.qml")));
        // The root stays owned by the fixture, so the returned pointer is valid until TearDown()
        // or another call. It is null when creation fails, which the callers check with ASSERT_NE.
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        for (const QQmlError &error : component.errors())
            ADD_FAILURE() << error.toString().toStdString();
        return m_root.get();
    }

    std::unique_ptr<QQuickItem> m_root;
};

TEST_F(ViewTest, ExamplePageLoadsWithoutAnyQmlWarning)
{
    // The collector must exist before the page is loaded, because it gathers messages only while
    // it lives.
    WarningCollector collector;
    navigator().to(pagekit::builder<CounterView>(), {{"title", "Bay 3"}, {"start", 3}});
    ASSERT_NE(navigator().topRoute(), nullptr);
    // The item is there as soon as to() returns, so the texts can be read without processing
    // events.
    QQuickItem *item = navigator().topRoute()->view()->item();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(textOf(item, "title"), "Bay 3");
    EXPECT_EQ(textOf(item, "count"), "3");

    auto *view = qobject_cast<CounterView *>(navigator().topRoute()->view());
    view->controller()->increment();
    // Read straight after the call: the change signal updates the QML binding synchronously.
    EXPECT_EQ(textOf(item, "count"), "4");
    EXPECT_EQ(textOf(item, "tally"), "Bay 3 4");
    EXPECT_EQ(collector.warnings(), QStringList());
}

TEST_F(ViewTest, ObservablesNotifyOnlyOnChangeButModelsAlways)
{
    navigator().to(pagekit::builder<CounterView>());
    CounterController *controller = qobject_cast<CounterView *>(navigator().topRoute()->view())->controller();
    QSignalSpy count(controller, &CounterController::countChanged);
    QSignalSpy tally(controller, &CounterController::tallyChanged);
    controller->reset(); // already 0
    EXPECT_EQ(count.size(), 0);
    controller->increment();
    controller->reset();
    controller->reset();
    // The increment from 0 to 1 and the first reset back to 0 are the two changes; the second
    // reset finds 0 already there. The tally is notified once, by increment(), and not by any of
    // the three resets.
    EXPECT_EQ(count.size(), 2);
    EXPECT_EQ(tally.size(), 1);
}

TEST_F(ViewTest, ControllerLifecycleWhenOpenedDirectlyThenByNameOverIt)
{
    auto &events = CounterController::events();
    navigator().to(pagekit::builder<CounterView>());
    // The init hook has run by the time to() returns, while the ready hook still waits for a
    // frame.
    EXPECT_EQ(events, QStringList({"init"}));
    // No window renders here, so the test reports the swapped frame itself to trigger the ready
    // hook.
    toolkit::Binding::ensureInitialized().notifyFrameSwapped();
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
    // Hidden adds no entry to the log: the expected list goes from "paused" straight to "resumed".
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Hidden);
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
    EXPECT_EQ(events, QStringList({"init", "ready", "paused", "resumed"}));
    events.clear();

    // By name over the open page: the registration in force stays, so both views share one
    // controller and nothing is initialised again; the new candidates are only freed.
    navigator().toNamed("/counter");
    // Objects handed to deleteLater() stay alive until this flush, so the log is compared after
    // it.
    flushDeletes();
    EXPECT_EQ(events, QStringList({"destroyed"}));
    const auto routes = navigator().routes();
    ASSERT_EQ(routes.size(), 2);
    auto *lower = qobject_cast<CounterView *>(routes.at(0)->view());
    auto *upper = qobject_cast<CounterView *>(routes.at(1)->view());
    EXPECT_EQ(lower->controller(), upper->controller());
    events.clear();

    // The named route made no registration of its own, so leaving it closes nothing.
    navigator().back();
    flushDeletes();
    EXPECT_EQ(events, QStringList());

    // This removes the first page, whose view made the registration, so now the shared controller
    // is closed and then destroyed.
    navigator().reset();
    flushDeletes();
    EXPECT_EQ(events, QStringList({"close", "destroyed"}));
    toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Paused);
    EXPECT_EQ(events, QStringList({"close", "destroyed"})) << "no longer observing";
}

TEST_F(ViewTest, OpenedByNameTheLazyControllerIsTheOneInitialised)
{
    auto &events = CounterController::events();
    navigator().toNamed("/counter", {{"title", "Named"}});
    flushDeletes();
    // Two controllers are made: the one registered lazily by the binding is initialised and kept,
    // and the spare one that comes with the view is destroyed without an "init" of its own.
    EXPECT_EQ(events, QStringList({"init", "destroyed"}));
    EXPECT_EQ(navigator().currentRoute(), "/counter");
    // The arguments given to toNamed() reach the page, which shows the title taken from them.
    EXPECT_EQ(textOf(navigator().topRoute()->view()->item(), "title"), "Named");
}

TEST_F(ViewTest, HostShowsPagesDialogsAndOverlaysInOrder)
{
    WarningCollector collector;
    QQuickItem *root = loadHostRoot();
    ASSERT_NE(root, nullptr);
    auto *host = root->findChild<pagekit::NavigatorHost *>("host");
    ASSERT_NE(host, nullptr);

    navigator().to(pagekit::builder<CounterView>());
    // The frame exists as soon as to() returns; only its entry and exit animations need waiting
    // for.
    ASSERT_EQ(host->frameCount(), 1);
    QQuickItem *page = navigator().topRoute()->view()->item();
    EXPECT_TRUE(host->isAncestorOf(page));
    QQuickItem *pageFrame = host->frameOf(navigator().topRoute());

    navigator().dialog(pagekit::builder<CounterView>()); // a dialog with real content
    QQuickItem *dialogFrame = host->frameOf(navigator().topRoute());
    ASSERT_NE(dialogFrame, nullptr);
    // The z values checked here and below must rise in the order page, dialog, loading overlay,
    // toasts, so that a toast is never covered.
    EXPECT_GT(dialogFrame->z(), pageFrame->z());
    EXPECT_TRUE(pageFrame->isVisible()) << "the page stays visible under the dialog";

    auto *overlay = root->findChild<QQuickItem *>("overlay");
    auto *toasts = root->findChild<QQuickItem *>("toasts");
    ASSERT_TRUE(overlay && toasts);
    EXPECT_EQ(overlay->parentItem(), host);
    EXPECT_GT(overlay->z(), dialogFrame->z());
    EXPECT_GT(toasts->z(), overlay->z());
    // The overlay sets no size of its own in the QML, so it must have been given that of the host,
    // which fills the 390 by 844 root.
    EXPECT_EQ(overlay->size(), QSizeF(390, 844));

    // back() closes the dialog; its frame leaves after its exit animation.
    navigator().back();
    EXPECT_TRUE(waitFor([&] { return host->frameCount() == 1; }));

    // A second page slides in and, once in place, hides the one below.
    navigator().to(pagekit::builder<PageA>());
    // The lower page stays visible while the new one slides over it, hence the polling and not a
    // direct check.
    EXPECT_TRUE(waitFor([&] { return !pageFrame->isVisible(); }));
    navigator().back();
    // Both conditions are needed: the upper frame must be gone and the page below shown again.
    EXPECT_TRUE(waitFor([&] { return host->frameCount() == 1 && pageFrame->isVisible(); }));

    // Replacing the whole stack without transition takes the old frames off at once.
    pagekit::RouteOptions none;
    none.transition = pagekit::Route::Transition::None;
    navigator().offAll(pagekit::builder<CounterView>(), {}, none);
    // Checked without waiting, since with no transition there is no exit animation to keep the old
    // frames alive.
    EXPECT_EQ(host->frameCount(), 1);
    EXPECT_EQ(collector.warnings(), QStringList());
}

TEST_F(ViewTest, RoutesPushedBeforeTheHostExistsAppearWhenItStarts)
{
    WarningCollector collector;
    navigator().toNamed("/counter"); // the initial route, opened before the app root runs
    QQuickItem *root = loadHostRoot();
    ASSERT_NE(root, nullptr);
    auto *host = root->findChild<pagekit::NavigatorHost *>("host");
    ASSERT_NE(host, nullptr);
    // The host picks up the existing routes while it is being created, so the frame is there
    // without any wait.
    EXPECT_EQ(host->frameCount(), 1);
    EXPECT_TRUE(host->isAncestorOf(navigator().topRoute()->view()->item()));
    EXPECT_TRUE(host->frameOf(navigator().topRoute())->isVisible());
    EXPECT_EQ(collector.warnings(), QStringList());
}

/// A view whose QML file does not exist.
class BrokenView : public pagekit::PageView<ProbeA>
{
    Q_OBJECT
public:
    // The URL is well formed but names nothing, so the failure comes when the view is built, after
    // its probe controller has been registered.
    BrokenView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/PageKitExample/Missing.qml")))
    {
    }
};

TEST_F(ViewTest, AViewThatFailsToBuildIsNotPushedAndItsRegistrationsEnd)
{
    navigator().to(pagekit::builder<CounterView>());
    // A hand-written builder, the same kind of callable that to() takes from pagekit::builder().
    const pagekit::Result result = navigator().to([] { return std::make_unique<BrokenView>(); });
    // The result is completed even though nothing was pushed, so a caller waiting on it is not
    // left hanging. A depth of 1 means the counter page is still in place.
    EXPECT_TRUE(result.isCompleted());
    EXPECT_EQ(navigator().depth(), 1);
    EXPECT_FALSE(container().isRegistered<ProbeA>());
    // The controller went through init and close. "A ready" is missing because no frame was
    // reported, and "A freed" because the object has not been destroyed yet at this point.
    EXPECT_EQ(probeLog(), QStringList({"A init", "A close"}));
}

} // namespace

#include "view_test.moc"
