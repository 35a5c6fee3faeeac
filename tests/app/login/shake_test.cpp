// Shake detection: the detector's threshold, gaps and reset over a driven clock, and the login
// page's way to the developer environment page in development builds only.
#include "login_fixture.h"
#include "modules/main_tab/views/main_tab_view.h"
#include "motion_sensors/motion_sensors_channel.h"
#include "utils/dev_shake_shortcut.h"
#include "utils/shake_detector.h"

#include "support/qstring_printer.h"

#include <QSignalSpy>

#include <cmath>

using namespace logintest;
using app::ShakeDetector;

namespace {

/// A sample of `g` times gravity, spread over the three axes.
void feed(ShakeDetector &detector, double g)
{
    const double axis = g * ShakeDetector::kGravity / std::sqrt(3.0);
    detector.onSample(axis, -axis, axis);
}

} // namespace

TEST(ShakeDetector, ThresholdGapsAndReset)
{
    struct Sample
    {
        qint64 atMs;
        double g;
    };
    const struct
    {
        const char *name;
        QList<Sample> samples;
        int shakes;
        int finalCount;
    } cases[] = {
        {"resting phone", {{600, 1.0}, {1200, 1.0}}, 0, 0},
        {"exactly the threshold is no shake", {{600, 2.7}}, 0, 0},
        {"above the threshold", {{600, 2.71}}, 1, 1},
        {"within 500 ms of the start is ignored", {{499, 5.0}}, 0, 0},
        {"500 ms after the start counts", {{500, 5.0}}, 1, 1},
        {"a candidate sooner than 500 ms after a shake is ignored", {{600, 5.0}, {1099, 5.0}}, 1, 1},
        {"every shake at least 500 ms apart counts", {{600, 5.0}, {1100, 5.0}, {1700, 5.0}}, 3, 3},
        {"ignored candidates do not move the last shake", {{600, 5.0}, {900, 5.0}, {1100, 5.0}}, 2, 2},
        {"3000 ms is not yet a reset", {{600, 5.0}, {3600, 5.0}}, 2, 2},
        {"more than 3000 ms of quiet restarts the count", {{600, 5.0}, {1200, 5.0}, {4201, 5.0}}, 3, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 now = 10'000;
        ShakeDetector detector;
        detector.setClock([&] { return now; });
        QSignalSpy shaken(&detector, &ShakeDetector::shaken);
        detector.startListening();
        const qint64 start = now;
        for (const Sample &s : c.samples) {
            now = start + s.atMs;
            feed(detector, s.g);
        }
        EXPECT_EQ(shaken.size(), c.shakes);
        EXPECT_EQ(detector.shakeCount(), c.finalCount);
    }
}

TEST(ShakeDetector, IgnoresSamplesOnceStopped)
{
    qint64 now = 0;
    ShakeDetector detector;
    detector.setClock([&] { return now; });
    QSignalSpy shaken(&detector, &ShakeDetector::shaken);
    detector.startListening();
    detector.stopListening();
    now = 1000;
    feed(detector, 5.0);
    EXPECT_EQ(shaken.size(), 0);
}

namespace {

class ShakeOnLoginTest : public LoginFixture
{
protected:
    QString packageName() const override { return m_package; }

    /// Injects one accelerometer sample through the motion sensors' native half.
    static void inject(double x, double y, double z)
    {
        toolkit::MethodChannel(plugins::motion_sensors::kChannel, toolkit::Binding::ensureInitialized().messenger())
            .invokeMethod("inject", QVariantMap{{"x", x}, {"y", y}, {"z", z}});
    }

    /// Restarts the page's detector on a clock the test drives.
    void driveDetectorClock(app::LoginController *controller)
    {
        ShakeDetector *detector = controller->shakeDetector();
        ASSERT_NE(detector, nullptr);
        detector->stopListening();
        detector->setClock([this] { return shakeNow; });
        detector->startListening();
    }

    QString m_package = kDevPackage;
    qint64 shakeNow = 0;
};

} // namespace

TEST_F(ShakeOnLoginTest, InADevelopmentBuildAShakeOpensTheDeveloperPageOnce)
{
    app::LoginController *controller = openLoginPage();
    ASSERT_TRUE(userService->isDevBuild());
    driveDetectorClock(controller);
    auto &navigator = pagekit::Navigator::instance();

    shakeNow += 600;
    // Samples sent before the platform side heard the listen are lost: send until one counts
    // (the clock stands still, so the repeats fall within 500 ms of it and are ignored).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            inject(30, 0, 0);
            QTest::qWait(10);
            return navigator.currentRoute() == "/DevEnvConfigView";
        },
        kWaitMs));
    EXPECT_EQ(controller->shakeDetector()->shakeCount(), 1);
    EXPECT_EQ(navigator.topRoute()->transition(), pagekit::Route::Transition::DialogStyle);
    EXPECT_EQ(navigator.depth(), 2);

    // A second counted shake while the developer page is on top opens no second one.
    shakeNow += 600;
    inject(0, 30, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->shakeDetector()->shakeCount() == 2; }, kWaitMs));
    QTest::qWait(20);
    EXPECT_EQ(navigator.depth(), 2);

    // Leaving the login page stops the detector.
    QPointer<ShakeDetector> detector = controller->shakeDetector();
    navigator.offAll(pagekit::builder<app::MainTabView>());
    EXPECT_TRUE(!detector || !detector->isListening());
}

TEST_F(ShakeOnLoginTest, InAProductionBuildShakingDoesNothing)
{
    m_package = kProductionPackage;
    pagekit::Container::instance().reset();
    installPlatform();
    startServices();
    app::LoginController *controller = openLoginPage();
    ASSERT_FALSE(userService->isDevBuild());
    EXPECT_EQ(controller->shakeDetector(), nullptr);
    inject(30, 30, 30);
    QTest::qWait(50);
    EXPECT_EQ(pagekit::Navigator::instance().currentRoute(), "/LoginView");
}

TEST_F(ShakeOnLoginTest, TheDevelopmentShortcutShakesThroughTheSameDetector)
{
    app::LoginController *controller = openLoginPage();
    driveDetectorClock(controller);
    QWindow window;
    window.resize(100, 100);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    app::installDevShakeShortcut(&window);

    shakeNow += 600;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::keySequence(&window, app::kDevShakeShortcut);
            QTest::qWait(10);
            return pagekit::Navigator::instance().currentRoute() == "/DevEnvConfigView";
        },
        kWaitMs));
    EXPECT_EQ(controller->shakeDetector()->shakeCount(), 1);
}
