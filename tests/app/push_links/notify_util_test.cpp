#include "utils/notify_util.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <gtest/gtest.h>

TEST(NotifyUtil, WithoutAnAudioDeviceThePlayerStaysClosedAndStartUpGoesOn)
{
    app::NotifyUtil::resetForTesting();
    app::NotifyUtil::initWith(QAudioDevice());
    EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());

    // The machine's own default device: whatever it has, init returns, and the player is open
    // only where there is an output.
    app::NotifyUtil::init();
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());
    }
    app::NotifyUtil::init(); // a second call keeps the one player
    app::NotifyUtil::resetForTesting();
    EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());
}
