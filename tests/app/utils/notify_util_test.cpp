#include "utils/notify_util.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QStringList>
#include <gtest/gtest.h>

namespace notifytest {

/// Every test starts with the player closed and ends with the module found beside the executable.
class NotifyUtil : public ::testing::Test
{
protected:
    void SetUp() override { app::NotifyUtil::resetForTesting(); }
    void TearDown() override { app::NotifyUtil::setModulePathForTesting({}); }
};

/// The messages of the sound player's category while it lives.
class NotifyLines
{
public:
    NotifyLines() { s_previous = qInstallMessageHandler(collect); }
    ~NotifyLines()
    {
        qInstallMessageHandler(s_previous);
        s_lines.clear();
    }
    NotifyLines(const NotifyLines &) = delete;
    NotifyLines &operator=(const NotifyLines &) = delete;

    [[nodiscard]] QStringList lines() const { return s_lines; }

private:
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && QLatin1String(context.category) == QLatin1String("app.notify"))
            s_lines.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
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

TEST_F(NotifyUtil, WithoutADeviceItSaysSoOnce)
{
    NotifyLines log;
    app::NotifyUtil::initWithoutDeviceForTesting();
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("no audio output device: the sound player stays closed")});
    EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());
}

TEST_F(NotifyUtil, AModuleThatCannotBeLoadedLeavesThePlayerClosedAndIsSaidOnce)
{
    app::NotifyUtil::setModulePathForTesting(QDir::temp().filePath(QStringLiteral("no-such-folder/libnone.so")));
    NotifyLines log;
    app::NotifyUtil::init();
    EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());
    app::NotifyUtil::init(); // tried once: nothing more to say
    app::NotifyUtil::initWithoutDeviceForTesting();
    EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());
    app::NotifyUtil::resetForTesting();
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.lines().constFirst().startsWith(
        QStringLiteral("the sound player stays closed: its module could not be loaded:")));
}

TEST_F(NotifyUtil, AModuleWithoutTheEntryLeavesThePlayerClosed)
{
    // A library that loads but is not the player's module: the toolkit's.
    app::NotifyUtil::setModulePathForTesting(
        QDir(qEnvironmentVariable("BOOTVANE_BIN_DIR")).filePath(QStringLiteral("libToolkit.so")));
    NotifyLines log;
    app::NotifyUtil::init();
    EXPECT_FALSE(app::NotifyUtil::isPlayerOpen());
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.lines().constFirst().endsWith(QStringLiteral("has no entry")));
}

TEST_F(NotifyUtil, BackBesideTheExecutableTheModuleLoadsAgain)
{
    app::NotifyUtil::setModulePathForTesting(QDir::temp().filePath(QStringLiteral("no-such-folder/libnone.so")));
    app::NotifyUtil::init();
    app::NotifyUtil::setModulePathForTesting({});
    NotifyLines log;
    app::NotifyUtil::initWithoutDeviceForTesting();
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("no audio output device: the sound player stays closed")});
}

} // namespace notifytest
