#pragma once

#include "support/app_services.h"

#include "env/env.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "support/fake_http_server.h"
#include "support/quiet_update_server.h"
#include "support/ui_steps.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "utils/common_util.h"
#include "utils/http_util.h"
#include "utils/overlay_state.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>

namespace starttest {

using namespace std::chrono_literals;

/// Upper bound of any wait in these tests (not a performance figure).
inline constexpr int kWaitMs = 5000;

/// Lets GoogleTest print texts readably.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

/// The shared look-up (support/visual_tree.h: the items under its root), by its old name here.
using ::findItem;

/// The native halves the app's services talk to: package, device, bridge and connectivity.
inline void installFakePlatform()
{
    auto &platform = toolkit::Binding::ensureInitialized().platformMessenger();
    toolkit::MethodChannel("bootvane/package_info", platform)
        .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
            r.success(
                QVariantMap{{"packageName", "com.torvi.stationmaster"}, {"version", "2.3.1"}, {"buildNumber", "45"}});
        });
    toolkit::MethodChannel("bootvane/device_info", platform)
        .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
            r.success(QVariantMap{{"model", "iPhone14,2"}});
        });
    toolkit::MethodChannel("message_bridge", platform)
        .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) { r.success(); });
    toolkit::MethodChannel("bootvane/connectivity", platform)
        .setMethodCallHandler([](const toolkit::MethodCall &, const toolkit::MethodResultSender &r) {
            r.success(QStringLiteral("wifi"));
        });
}

/// The app's services against a fake API server, an empty page stack, and the toasts recorded.
class StartFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(storage.isValid());
        pagekit::Navigator::instance().reset();
        pagekit::Container::instance().reset();
        installFakePlatform();
        userService = apptest::startUserService(storage.path(), kWaitMs);
        socketService = apptest::startSocketIoService();
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(updateServer.start());
        app::setApiBaseUrl(server.url().toString());
        app::HttpUtil::setTimingForTesting({300ms, 300ms, 50ms});
        app::CommonUtil::dismissLoading();
        toastRecorder.start();
    }

    void TearDown() override
    {
        toastRecorder.stop();
        apptest::resetAppState();
        app::CommonUtil::dismissLoading();
    }

    /// Runs the post-frame callbacks (onReady of new controllers), as a presented frame does.
    static void frame() { toolkit::Binding::ensureInitialized().notifyFrameSwapped(); }

    static QStringList routeNames()
    {
        QStringList names;
        for (const pagekit::Route *route : pagekit::Navigator::instance().routes())
            names.append(route->name());
        return names;
    }

    QTemporaryDir storage;
    FakeHttpServer server;
    apptest::QuietUpdateServer updateServer;
    app::UserService *userService = nullptr;
    app::SocketIoService *socketService = nullptr;
    apptest::ToastRecorder toastRecorder;
    QStringList &toasts = toastRecorder.toasts;
};

} // namespace starttest
