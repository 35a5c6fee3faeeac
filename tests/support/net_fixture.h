#pragma once

#include "support/app_services.h"

#include "env/env.h"
#include "support/fake_http_server.h"
#include "support/quiet_update_server.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/log_util.h"
#include "utils/push_registration_id.h"
#include "utils/overlay_state.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

namespace nettest {

using namespace std::chrono_literals;

/// Short time-outs so that failure paths finish quickly.
inline constexpr auto kConnectTimeout = 300ms;
inline constexpr auto kReceiveTimeout = 300ms;
inline constexpr auto kRetryDelay = 50ms;
/// Upper bound of any wait in these tests (not a performance figure).
inline constexpr int kWaitMs = 5000;

/// The native halves the app talks to: package, device and connectivity.
struct FakePlatform
{
    QString deviceModel = QStringLiteral("iPhone14,2");
    /// What the connectivity half answers; empty: it answers with a channel error.
    QString connectivity = QStringLiteral("wifi");
    int connectivityChecks = 0;
    /// Runs as each check is asked, before it is answered.
    std::function<void()> whileChecking;

    void install()
    {
        auto &platform = toolkit::Binding::ensureInitialized().platformMessenger();
        toolkit::MethodChannel("bootvane/package_info", platform)
            .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
                r.success(QVariantMap{
                    {"packageName", "com.torvi.stationmaster"}, {"version", "2.3.1"}, {"buildNumber", "45"}});
            });
        toolkit::MethodChannel("bootvane/device_info", platform)
            .setMethodCallHandler([this](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
                r.success(QVariantMap{{"model", deviceModel}});
            });
        toolkit::MethodChannel("message_bridge", platform)
            .setMethodCallHandler(
                [](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) { r.success(); });
        toolkit::MethodChannel("bootvane/connectivity", platform)
            .setMethodCallHandler([this](const toolkit::MethodCall &call, const toolkit::MethodResultSender &r) {
                if (call.method != QLatin1String("check")) {
                    r.notImplemented();
                    return;
                }
                ++connectivityChecks;
                if (whileChecking)
                    whileChecking();
                if (connectivity.isEmpty())
                    r.error("UNAVAILABLE", "no network service");
                else
                    r.success(connectivity);
            });
    }
};

/// The app's services against a fake API server, with toasts recorded and the log emptied.
class NetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(storage.isValid());
        platform.install();
        startUserService();
        apptest::startSocketIoService();
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(updateServer.start());
        app::setApiBaseUrl(server.url().toString());
        app::setPushRegistrationId({});
        app::HttpUtil::setTimingForTesting({kConnectTimeout, kReceiveTimeout, kRetryDelay});
        app::LogUtil::resetForTesting();
        // A toast equal to the last one would not be noticed: start from a text no test uses.
        app::CommonUtil::showToast(QStringLiteral("-"));
        app::CommonUtil::dismissLoading();
        toastRecorder.start();
    }

    void TearDown() override
    {
        toastRecorder.stop();
        app::LogUtil::resetForTesting();
        apptest::resetAppState();
    }

    /// (Re)starts the user service with the current fake platform and registers it.
    void startUserService()
    {
        pagekit::Container::instance().remove<app::UserService>();
        userService = apptest::startUserService(storage.path(), kWaitMs);
        app::setApiBaseUrl(server.url().toString());
    }

    void logIn(std::optional<qint64> id, std::optional<QString> token)
    {
        app::UserModel user;
        user.id = id;
        user.token = token;
        user.userType = 2;
        userService->setCurrentUser(user);
    }

    /// Runs one request to its end and returns what the caller received.
    template <class Send>
    app::HttpUtil::Reply await(Send &&send)
    {
        bool finished = false;
        app::HttpUtil::Reply result;
        QObject context;
        send(&context, [&](const app::HttpUtil::Reply &reply) {
            result = reply;
            finished = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, kWaitMs));
        return result;
    }

    app::HttpUtil::Reply post(const QString &path, const QVariant &data = QVariantMap{},
                              app::HttpUtil::PostOptions options = {})
    {
        return await([&](QObject *context, app::HttpUtil::Done done) {
            app::HttpUtil::create()->post(path, data, context, std::move(done), options);
        });
    }

    app::HttpUtil::Reply get(const QString &path, const QVariantMap &data = {}, bool useLoading = false)
    {
        return await([&](QObject *context, app::HttpUtil::Done done) {
            app::HttpUtil::create()->get(path, data, context, std::move(done), useLoading);
        });
    }

    /// The "http_error" records of the log.
    static QVariantList httpErrors()
    {
        QVariantList found;
        for (const QVariant &record : app::LogUtil::records()) {
            if (record.toMap().value("type").toString() == QLatin1String("http_error"))
                found.append(record.toMap().value("http_error").toMap().value("msg"));
        }
        return found;
    }

    QTemporaryDir storage;
    FakePlatform platform;
    FakeHttpServer server;
    /// Where the homes' and settings pages' update checks go: it never offers a version.
    apptest::QuietUpdateServer updateServer;
    app::UserService *userService = nullptr;
    apptest::ToastRecorder toastRecorder;
    QStringList &toasts = toastRecorder.toasts;
};

} // namespace nettest
