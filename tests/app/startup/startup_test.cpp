#include "app_main.h"
#include "env/app_settings.h"
#include "env/env.h"
#include "modules/splash_view/controllers/splash_view_controller.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "services/time_center_service.h"
#include "services/user_service.h"
#include "toolkit/binary_messenger.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/notify_util.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using pagekit::Container;
using pagekit::Navigator;

namespace {

/// Native halves whose answers arrive late, so the service inits take a while.
void installSlowPlatform(QString *apiBaseUrlSeenByUserService)
{
    auto &platform = toolkit::Binding::ensureInitialized().platformMessenger();
    toolkit::MethodChannel("bootvane/package_info", platform)
        .setMethodCallHandler(
            [apiBaseUrlSeenByUserService](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
                *apiBaseUrlSeenByUserService = app::apiBaseUrl();
                QTimer::singleShot(300, [r] {
                    r.success(QVariantMap{
                        {"packageName", "com.torvi.stationmaster"}, {"version", "1.0.0"}, {"buildNumber", "1"}});
                });
            });
    toolkit::MethodChannel("bootvane/device_info", platform)
        .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
            QTimer::singleShot(200, [r] { r.success(QVariantMap{{"model", "test"}}); });
        });
}

} // namespace

TEST(StartUp, ServicesStartInOrderBeforeTheFirstPageAndOnlyTheSplashBindingRuns)
{
    Navigator::instance().reset();
    Container::instance().reset();
    app::setApiBaseUrl(QStringLiteral("http://stale.invalid"));
    QString seenByUserService;
    installSlowPlatform(&seenByUserService);

    // Whenever a page is pushed, all three services must already be registered.
    int pagesPushed = 0;
    bool servicesThereAtFirstPage = false;
    QObject context;
    QObject::connect(&Navigator::instance(), &Navigator::routePushed, &context, [&] {
        if (pagesPushed++ == 0) {
            servicesThereAtFirstPage = Container::instance().isRegistered<app::UserService>()
                                       && Container::instance().isRegistered<app::SocketIoService>()
                                       && Container::instance().isRegistered<app::TimeCenterService>();
        }
    });

    std::optional<bool> started;
    app::main([&](bool ok) { started = ok; });
    EXPECT_EQ(pagesPushed, 0) << "no page may be built while the services start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.has_value(); }, 5000));
    EXPECT_TRUE(*started);

    EXPECT_EQ(seenByUserService, app::AppSettings::productionApiBaseUrl())
        << "the API host is set before the user service starts";
    EXPECT_EQ(pagesPushed, 1);
    EXPECT_TRUE(servicesThereAtFirstPage);
    EXPECT_EQ(Navigator::instance().currentRoute(), "/splash-view");
    // The three services and the splash page's controller, nothing else.
    EXPECT_TRUE(Container::instance().isRegistered<app::SplashViewController>());
    EXPECT_EQ(Container::instance().count(), 4);

    // The clock runs and the phone allows portrait-up and landscape-right only.
    EXPECT_GT(Container::instance().find<app::TimeCenterService>()->mCurrentMillis(), 0);
    EXPECT_EQ(toolkit::Binding::ensureInitialized().preferredOrientations(),
              toolkit::PortraitUp | toolkit::LandscapeRight);
}

namespace startuptest {

/// Whether a library whose file name holds `name` is mapped into this process.
bool mapped(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromLatin1(maps.readAll()).contains(name);
}

} // namespace startuptest

TEST(StartUp, TheAudioLibrariesAreLoadedWithTheSoundPlayerNotWithTheApp)
{
    using startuptest::mapped;
    // This process links App and no audio library of its own: until the sound player's module is
    // loaded (by the first init), QtMultimedia is not.
    if (!mapped(QStringLiteral("libnotify_player_module"))) {
        EXPECT_FALSE(mapped(QStringLiteral("libQt6Multimedia"))) << "App must not load QtMultimedia";
    }

    app::NotifyUtil::init();
    EXPECT_TRUE(mapped(QStringLiteral("libnotify_player_module")));
    EXPECT_TRUE(mapped(QStringLiteral("libQt6Multimedia")));
    app::NotifyUtil::resetForTesting();
}
