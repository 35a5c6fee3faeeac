#include "utils/notify_util.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <gtest/gtest.h>

namespace notifytest {

/// Every test starts with the player closed and ends with the module found beside the executable.
class NotifyUtil : public ::testing::Test
{
protected:
    void SetUp() override { app::NotifyUtil::resetForTesting(); }
    void TearDown() override { app::NotifyUtil::setModulePathForTesting({}); }
};

TEST_F(NotifyUtil, WithoutAnAudioDeviceThePlayerStaysClosedAndStartUpGoesOn)
{
    app::NotifyUtil::initWithoutDeviceForTesting();
    EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());

    // The machine's own default device: whatever it has, init returns, and the player is open
    // only where there is an output.
    app::NotifyUtil::init();
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());
    }
    const bool open = app::NotifyUtil::isPlayerOpen();
    app::NotifyUtil::init(); // a second call keeps the one player
    EXPECT_EQ(app::NotifyUtil::isPlayerOpen(), open);
    app::NotifyUtil::resetForTesting();
    EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());
}

} // namespace notifytest
