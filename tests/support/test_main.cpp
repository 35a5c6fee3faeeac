// Shared main of every test executable: a GUI application on the offscreen platform, test-mode
// standard paths (tests never touch a developer's data) and a pinned time zone.
#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    qputenv("TZ", "Asia/Shanghai");
    // Views render offscreen without a GPU, the same on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    tzset();
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    // Where tests find the sources (peers, fixtures) and the built libraries beside them.
    if (qEnvironmentVariableIsEmpty("BOOTVANE_SOURCE_DIR"))
        qputenv("BOOTVANE_SOURCE_DIR", QByteArray(BOOTVANE_SOURCE_DIR));
    if (qEnvironmentVariableIsEmpty("BOOTVANE_BIN_DIR"))
        qputenv("BOOTVANE_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    return RUN_ALL_TESTS();
}
