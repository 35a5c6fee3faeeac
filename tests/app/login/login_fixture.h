#pragma once

#include "support/app_services.h"
#include "support/quiet_update_server.h"

#include "env/env.h"
#include "modules/login/controllers/login_controller.h"
#include "modules/login/views/login_view.h"
#include "motion_sensors/native/motion_sensors_plugin.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "services/time_center_service.h"
#include "services/user_service.h"
#include "support/fake_http_server.h"
#include "toolkit/binding.h"
#include "toolkit/lifecycle.h"
#include "toolkit/method_channel.h"
#include "toolkit/plugin_registry.h"
#include "url_launcher/native/url_launcher_plugin.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/overlay_state.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace logintest {

using namespace std::chrono_literals;

/// Upper bound of any wait in these tests (not a performance figure).
inline constexpr int kWaitMs = 5000;

inline const QString kProductionPackage = QStringLiteral("com.torvi.stationmaster");
inline const QString kDevPackage = QStringLiteral("com.torvi.stationmaster.dev");

/// The one API server of the process: the shared client of the code request keeps the host of
/// its first use, so every test of a run talks to the same server. Each test sets the replies.
struct Api
{
    FakeHttpServer server;
    /// Where the home's update check goes after a login: it never offers a version.
    apptest::QuietUpdateServer updateServer;
    FakeHttpServer::Responder codeReply;
    FakeHttpServer::Responder loginReply;

    static Api &instance()
    {
        static Api *api = [] {
            auto *made = new Api;
            made->server.listen();
            made->updateServer.start();
            made->server.route(app::LoginController::kVerifyCodePath, [made](const FakeHttpRequest &r) {
                return made->codeReply ? made->codeReply(r)
                                       : FakeHttpReply::json(R"({"code":0,"data":{"bizId":"b-1"}})");
            });
            made->server.route(app::LoginController::kLoginPath, [made](const FakeHttpRequest &r) {
                return made->loginReply ? made->loginReply(r) : FakeHttpReply::json(R"({"code":500,"msg":"x"})");
            });
            return made;
        }();
        return *api;
    }
};

/// The value of a form field of a request ("" when absent).
inline QString formValue(const FakeHttpRequest &request, const QString &key)
{
    for (const auto &[k, v] : request.form()) {
        if (k == key)
            return v;
    }
    return {};
}

/// The requests the API server received for `path`.
inline QList<FakeHttpRequest> requestsTo(const QString &path)
{
    QList<FakeHttpRequest> found;
    for (const FakeHttpRequest &r : Api::instance().server.requests()) {
        if (r.path == path)
            found.append(r);
    }
    return found;
}

/// The app's services and native halves around a login page opened the way the app opens it:
/// the whole stack replaced by a new LoginView.
class LoginFixture : public ::testing::Test
{
protected:
    /// Package name the fake package information answers (decides the build flavour).
    virtual QString packageName() const { return kProductionPackage; }

    void SetUp() override
    {
        ASSERT_TRUE(storage.isValid());
        qputenv("BOOTVANE_URL_LAUNCHER_DRY_RUN", "1");
        toolkit::Lifecycle::instance().setState(toolkit::AppLifecycleState::Resumed);
        installPlatform();
        auto &api = Api::instance();
        api.codeReply = {};
        api.loginReply = {};
        api.server.clearRequests();
        app::setApiBaseUrl(api.server.url().toString());
        app::HttpUtil::setTimingForTesting({300ms, 300ms, 50ms});
        startServices();
        app::CommonUtil::showToast(QStringLiteral("-"));
        app::CommonUtil::dismissLoading();
        toastRecorder.start();
    }

    void TearDown() override
    {
        toastRecorder.stop();
        apptest::resetAppState();
    }

    void installPlatform()
    {
        auto &platform = toolkit::Binding::ensureInitialized().platformMessenger();
        toolkit::MethodChannel("bootvane/package_info", platform)
            .setMethodCallHandler(
                [pkg = packageName()](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
                    r.success(QVariantMap{{"packageName", pkg}, {"version", "2.3.1"}, {"buildNumber", "45"}});
                });
        toolkit::MethodChannel("bootvane/device_info", platform)
            .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
                r.success(QVariantMap{{"model", "iPhone14,2"}});
            });
        toolkit::MethodChannel("message_bridge", platform)
            .setMethodCallHandler(
                [](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) { r.success(); });
        toolkit::MethodChannel("bootvane/connectivity", platform)
            .setMethodCallHandler(
                [this](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) { r.success(connectivity); });
        // The real native halves of the URL launcher and the motion sensors.
        urlLauncherRegistrar = std::make_unique<toolkit::PluginRegistrar>("UrlLauncherPlugin", &platform);
        UrlLauncherPlugin::registerWithRegistrar(urlLauncherRegistrar.get());
        motionRegistrar = std::make_unique<toolkit::PluginRegistrar>("MotionSensorsPlugin", &platform);
        MotionSensorsPlugin::registerWithRegistrar(motionRegistrar.get());
    }

    void startServices()
    {
        auto &container = pagekit::Container::instance();
        userService = apptest::startUserService(storage.path(), kWaitMs);
        // The user service picks the host by flavour; the tests talk to the fake server.
        app::setApiBaseUrl(Api::instance().server.url().toString());
        socketService = apptest::startSocketIoService();
        auto clock = std::make_unique<app::TimeCenterService>();
        clock->setMicrosClock([this] { return clockMicros; });
        clock->init();
        timeCenter =
            container.put<app::TimeCenterService>(std::move(clock), pagekit::Container::Scope::Permanent).get();
        QObject::connect(timeCenter, &app::TimeCenterService::currentSecondsChanged, timeCenter,
                         [this](qint64 seconds) { toldSeconds = seconds; });
        toldSeconds = timeCenter->currentSeconds();
    }

    /// Opens the login page as the app does, and lets its first frame pass (onReady).
    app::LoginController *openLoginPage()
    {
        pagekit::Navigator::instance().offAll(pagekit::builder<app::LoginView>(), {},
                                              pagekit::RouteOptions::of(pagekit::Route::Transition::None));
        auto *view = qobject_cast<app::LoginView *>(pagekit::Navigator::instance().topRoute()->view());
        EXPECT_NE(view, nullptr);
        toolkit::Binding::ensureInitialized().notifyFrameSwapped();
        return view ? view->controller() : nullptr;
    }

    /// Moves the app clock on and waits until it has told its listeners of a new second (its
    /// timer wakes at the next whole second of real time).
    void advanceClock(std::chrono::milliseconds by)
    {
        clockMicros += by.count() * 1000;
        const qint64 target = clockMicros / 1000;
        EXPECT_EQ(timeCenter->mCurrentMillis(), target);
        EXPECT_TRUE(QTest::qWaitFor([&] { return toldSeconds == target / 1000; }, kWaitMs));
    }

    /// Fills a valid form: number typed as the field formats it, and a complete code.
    static void fillForm(app::LoginController *c, const QString &phone = "13800138000", const QString &code = "1234")
    {
        c->phoneTextChanged(c->formatPhoneInput(phone, int(phone.size())).value("text").toString());
        c->codeTextChanged(code);
    }

    /// Waits until the request count for `path` reaches `count`.
    static bool waitForRequests(const QString &path, int count)
    {
        return QTest::qWaitFor([&] { return requestsTo(path).size() >= count; }, kWaitMs);
    }

    QTemporaryDir storage;
    QString connectivity = QStringLiteral("wifi");
    qint64 clockMicros = 1'700'000'000'000'000;
    std::unique_ptr<toolkit::PluginRegistrar> urlLauncherRegistrar;
    std::unique_ptr<toolkit::PluginRegistrar> motionRegistrar;
    app::UserService *userService = nullptr;
    app::SocketIoService *socketService = nullptr;
    app::TimeCenterService *timeCenter = nullptr;
    qint64 toldSeconds = 0; // the last second the clock announced
    apptest::ToastRecorder toastRecorder;
    QStringList &toasts = toastRecorder.toasts;
};

} // namespace logintest
