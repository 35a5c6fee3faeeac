#pragma once

#include "pagekit/controller.h"

#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <chrono>

namespace app {

/// The splash page's logic: 1.2 s after the page is on screen it routes by the stored login:
/// to the login page without a token, otherwise (after starting the live-counter connection and
/// setting notLimited) to the vehicle-manager home for user type 7 or the station-master home.
/// The wait belongs to the page: a splash page removed in the meantime does not route.
class SplashViewController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
public:
    static constexpr auto kJumpDelay = std::chrono::milliseconds(1200);

    SplashViewController();

    /// Routes at once by the current user (what the wait ends in).
    void doJump();
    /// Whether the jump is still waiting (tests).
    [[nodiscard]] bool isJumpPending() const { return m_jumpTimer.isActive(); }

protected:
    void onReady() override;
    void onClose() override;

private:
    QTimer m_jumpTimer;
};

} // namespace app
