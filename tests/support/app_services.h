#pragma once

// What the App fixtures share: starting the app-lifetime services the way start-up does,
// recording the toasts the app shows, and clearing the app-wide state between tests.
// Header-only, since only tests that link App include it.
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/socket_io_service.h"
#include "services/user_service.h"
#include "utils/http_util.h"
#include "utils/overlay_state.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace apptest {

/// Starts a UserService on the store in `storageDirectory` (the fake native halves answer its
/// package and device questions), waits for its init and registers it for the app's lifetime.
inline app::UserService *startUserService(const QString &storageDirectory, int waitMs = 5000)
{
    auto service = std::make_unique<app::UserService>();
    service->setStorageDirectory(storageDirectory);
    bool done = false;
    service->init([&] { done = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, waitMs));
    return pagekit::Container::instance()
        .put<app::UserService>(std::move(service), pagekit::Container::Scope::Permanent)
        .get();
}

/// Starts a SocketIoService (counters at zero, no connection) and registers it.
inline app::SocketIoService *startSocketIoService()
{
    auto socket = std::make_unique<app::SocketIoService>();
    socket->init();
    return pagekit::Container::instance()
        .put<app::SocketIoService>(std::move(socket), pagekit::Container::Scope::Permanent)
        .get();
}

/// Records every toast the app shows between start() and stop() (or its end).
class ToastRecorder
{
public:
    ~ToastRecorder() { stop(); }
    void start()
    {
        m_connection = QObject::connect(&app::OverlayState::instance(), &app::OverlayState::toastChanged,
                                        [this] { toasts.append(app::OverlayState::instance().toastText()); });
    }
    void stop() { QObject::disconnect(m_connection); }

    QStringList toasts;

private:
    QMetaObject::Connection m_connection;
};

/// Empties the page stack and the container and restores the HTTP client's timing.
inline void resetAppState()
{
    pagekit::Navigator::instance().reset();
    pagekit::Container::instance().reset();
    app::HttpUtil::setTimingForTesting({});
    QTest::qWait(1); // let deferred deletions run
}

} // namespace apptest
