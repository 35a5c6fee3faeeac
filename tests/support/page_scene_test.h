#pragma once
// A page test in a shown PageScene (375 × 812): pages are pushed by route name without a
// transition, and no QML warning may be printed while the test runs. `Fixture` is the test's
// own fixture (services, fake server, route table); it must provide frame().
#include "pagekit/navigator.h"
#include "pagekit/route.h"
#include "support/page_scene.h"
#include "support/qml_warning_collector.h"
#include "support/ui_steps.h"
#include "utils/overlay_state.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <memory>

namespace apptest {

template <class Fixture>
class ScenePageTest : public Fixture
{
protected:
    static constexpr int kSceneWaitMs = 10000;

    void SetUp() override
    {
        Fixture::SetUp();
        openScene();
    }

    void TearDown() override
    {
        closeScene();
        Fixture::TearDown();
    }

    /// Shows the scene once a toast of an earlier test is gone (it would be in the pictures);
    /// from here on every QML warning fails the test. A test that sets up more between its
    /// fixture and the scene calls this from its own SetUp.
    void openScene()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return !app::OverlayState::instance().toastVisible(); }, kSceneWaitMs));
        warnings = std::make_unique<QmlWarningCollector>();
        const QString error = scene.show(375, 812);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    /// Empties the navigator and removes the scene, then checks the QML warnings.
    void closeScene()
    {
        pagekit::Navigator::instance().reset();
        QTest::qWait(50);
        scene.root.reset();
        if (!warnings) // the set-up stopped before the scene
            return;
        const QStringList qmlWarnings = warnings->qmlWarnings();
        warnings.reset();
        EXPECT_EQ(qmlWarnings, QStringList());
    }

    /// Replaces the stack with the page named `route`, without a transition.
    void push(const QString &route, const QVariantMap &arguments = {})
    {
        pagekit::Navigator::instance().offAllNamed(route, arguments,
                                                   pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        this->frame();
    }

    /// The item of the top route's view, or null.
    [[nodiscard]] QQuickItem *page() const
    {
        const auto *route = pagekit::Navigator::instance().topRoute();
        return route && route->view() ? route->view()->item() : nullptr;
    }

    /// A mouse click at the centre of `item`, then `settleMs` of events (none with 0).
    static void tap(QQuickItem *item, int settleMs = 100) { ::tap(item, settleMs); }

    /// Lets transitions finish, then saves the scene as renders/<area>/<name>.png and
    /// returns the picture.
    QImage render(const QString &name) { return ::render(&scene.window, renderFolder(), name); }

    PageScene scene;
    std::unique_ptr<QmlWarningCollector> warnings;
};

} // namespace apptest
