// The navigator host in a window: barrier taps, dragging a sheet down and the back swipe.
#include "example/counter_view.h"
#include "pagekit/navigator_host.h"
#include "pagekit_fixture.h"
#include "qml_test_support.h"
#include "toolkit/binding.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

/// A sheet whose body is 300 points high.
class SheetView : public pagekit::View
{
    Q_OBJECT
public:
    SheetView()
        : View(QUrl(QStringLiteral("qrc:/qt/qml/PageKitExample/example/SheetContent.qml")))
    {
    }
};

// Shows a 390 by 844 window with a NavigatorHost filling it and pushes CounterView, so each test
// starts with one page on the stack. Tests drive the host with synthetic mouse events and then ask
// the navigator what is open.
class HostTest : public PageKitTest
{
protected:
    void SetUp() override
    {
        PageKitTest::SetUp();
        QQmlEngine *engine = toolkit::Binding::ensureInitialized().qmlEngine();
        // The navigator gets the same engine as the window, and gets it before the first push at
        // the end of SetUp.
        navigator().setEngine(engine);
        m_window = std::make_unique<QQuickView>(engine, nullptr);
        m_window->setInitialProperties({});
        m_window->setResizeMode(QQuickView::SizeRootObjectToView);
        m_window->resize(390, 844);
        QQmlComponent component(engine);
        component.setData(R"(
            import QtQuick
            import PageKit
            MaxScaleTextWidget {
                NavigatorHost { objectName: "host"; anchors.fill: parent }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/WindowRoot.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        ASSERT_NE(root, nullptr);
        // Hands over a root that is already built, so URL and component stay empty. The window
        // owns the root from here on and resizes it to its own size.
        m_window->setContent(QUrl(), nullptr, root);
        m_window->show();
        // Mouse events sent before the window is exposed could get lost.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_host = root->findChild<pagekit::NavigatorHost *>(QStringLiteral("host"));
        ASSERT_NE(m_host, nullptr);
        navigator().to(pagekit::builder<CounterView>());
    }
    void TearDown() override
    {
        // The window goes first, taking the host with it, so m_host dangles from here on.
        m_window.reset();
        PageKitTest::TearDown();
    }

    /// Waits until every frame has finished its transition.
    void settle() { QTest::qWait(400); }

    std::unique_ptr<QQuickView> m_window;
    pagekit::NavigatorHost *m_host = nullptr;
};

TEST_F(HostTest, BarrierTapClosesADismissibleSheetOnly)
{
    pagekit::RouteOptions fixed;
    fixed.barrierDismissible = false;
    navigator().bottomSheet(pagekit::builder<SheetView>(), fixed);
    settle();
    // The sheet is 300 points high at the bottom of an 844 point window, so it covers about y 544
    // to 844. A click at y 100 hits the barrier and one at y 700 hits the sheet.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_TRUE(navigator().isBottomSheetOpen()) << "the barrier is modal but not dismissible";
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 700));
    EXPECT_TRUE(navigator().isBottomSheetOpen()) << "a tap on the sheet itself";
    navigator().back();
    settle();

    navigator().bottomSheet(pagekit::builder<SheetView>());
    settle();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_FALSE(navigator().isBottomSheetOpen());
    // The route closes at once, but its frame stays until the exit transition ends, so the frame
    // count is polled.
    EXPECT_TRUE(waitFor([&] { return m_host->frameCount() == 1; }));
}

TEST_F(HostTest, NoTapOnASheetOrItsBarrierReachesATapHandlerOfThePageUnderIt)
{
    // A tap handler over the whole page: it reacts to taps other items take as well, unless
    // something of the sheet grabs the press first.
    QQmlComponent component(toolkit::Binding::ensureInitialized().qmlEngine());
    component.setData("import QtQuick\nItem { property int taps: 0; TapHandler { onTapped: parent.taps++ } }",
                      QUrl(QStringLiteral("qrc:/test/TapCatcher.qml")));
    std::unique_ptr<QQuickItem> catcher(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_NE(catcher, nullptr) << component.errorString().toStdString();
    QQuickItem *page = navigator().topRoute()->view()->item();
    ASSERT_NE(page, nullptr);
    // This sets the visual parent only; the unique_ptr stays the owner. The explicit size is
    // needed because a plain Item is 0 by 0 and its handler would see no taps.
    catcher->setParentItem(page);
    catcher->setSize(page->size());
    settle();
    // Proves that the catcher works before a sheet covers it. Without this, an unchanged count
    // later could mean that taps never arrived at all.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 700));
    ASSERT_EQ(catcher->property("taps").toInt(), 1) << "the handler sees taps on the page";

    pagekit::RouteOptions fixed;
    fixed.barrierDismissible = false;
    navigator().bottomSheet(pagekit::builder<SheetView>(), fixed);
    settle();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 700)); // on the sheet
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(200, 100)); // on the barrier
    // Gives a late tap time to show up before the count is checked for staying at 1.
    QTest::qWait(50);
    EXPECT_EQ(catcher->property("taps").toInt(), 1);
    EXPECT_TRUE(navigator().isBottomSheetOpen());
    navigator().back();
    settle();
    catcher->setParentItem(nullptr);
}

TEST_F(HostTest, DraggingASheetDownClosesItWhenAsked)
{
    // Moves in steps of 20 with a short delay each, so the host sees a gradual drag instead of a
    // jump. From 600 to 840 that is 13 moves over 240 points, most of the sheet's height; 600 to
    // 640 covers just 40.
    auto drag = [&](int fromY, int toY) {
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(200, fromY));
        for (int y = fromY; y <= toY; y += 20)
            QTest::mouseMove(m_window.get(), QPoint(200, y), 10);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(200, toY));
    };
    pagekit::RouteOptions fixed;
    fixed.enableDrag = false;
    navigator().bottomSheet(pagekit::builder<SheetView>(), fixed);
    settle();
    drag(600, 840);
    settle();
    EXPECT_TRUE(navigator().isBottomSheetOpen());
    navigator().back();
    settle();

    navigator().bottomSheet(pagekit::builder<SheetView>());
    settle();
    drag(600, 640); // a short drag springs back
    settle();
    EXPECT_TRUE(navigator().isBottomSheetOpen());
    drag(600, 840);
    EXPECT_TRUE(waitFor([&] { return !navigator().isBottomSheetOpen(); }));
}

TEST_F(HostTest, BackSwipeFromTheLeftEdgePopsAPageThatAllowsIt)
{
    // Starts 5 points from the left edge and moves at x 5, 35 and so on up to 275, then releases
    // at 300, well past the middle of the 390 point window.
    auto swipe = [&] {
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(5, 400));
        for (int x = 5; x <= 300; x += 30)
            QTest::mouseMove(m_window.get(), QPoint(x, 400), 10);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(300, 400));
    };
    pagekit::RouteOptions noSwipe;
    noSwipe.popGesture = false;
    navigator().to(pagekit::builder<PageA>(), {}, noSwipe);
    settle();
    swipe();
    settle();
    EXPECT_EQ(navigator().currentRoute(), "/PageA");

    // off() puts PageB in PageA's place with default options, so the same swipe that PageA ignored
    // now pops down to CounterView.
    navigator().off(pagekit::builder<PageB>());
    settle();
    swipe();
    // Checked without waiting: the route is gone as soon as the swipe is released, while its frame
    // leaves later.
    EXPECT_EQ(navigator().currentRoute(), "/CounterView");
    EXPECT_TRUE(waitFor([&] { return m_host->frameCount() == 1; }));

    swipe(); // the first page has nothing below it
    settle();
    EXPECT_EQ(navigator().depth(), 1);
}

} // namespace

#include "host_test.moc"
