// Shared main of every test executable: a GUI application on the offscreen platform, test-mode
// standard paths (tests never touch a developer's data) and a pinned time zone.
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    qputenv("TZ", "Asia/Shanghai");
    // Views render offscreen without a GPU, the same on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    tzset();
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    // Test-mode folders are named after the application only, and ctest runs many processes of
    // one executable at once (other checkouts too), so each test process gets data, config and
    // cache folders of its own. A child process started by a test inherits its parent's folders;
    // the process that named them removes them at exit.
    const bool ownsFolders = qEnvironmentVariableIsEmpty("BOOTVANE_TEST_FOLDERS");
    if (ownsFolders)
        qputenv("BOOTVANE_TEST_FOLDERS", QStringLiteral("%1-%2")
                                             .arg(QCoreApplication::applicationName())
                                             .arg(QCoreApplication::applicationPid())
                                             .toLocal8Bit());
    QCoreApplication::setApplicationName(qEnvironmentVariable("BOOTVANE_TEST_FOLDERS"));
    // Where tests find the sources (peers, fixtures) and the built libraries beside them.
    if (qEnvironmentVariableIsEmpty("BOOTVANE_SOURCE_DIR"))
        qputenv("BOOTVANE_SOURCE_DIR", QByteArray(BOOTVANE_SOURCE_DIR));
    if (qEnvironmentVariableIsEmpty("BOOTVANE_BIN_DIR"))
        qputenv("BOOTVANE_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    const int result = RUN_ALL_TESTS();
    if (ownsFolders) {
        for (const auto location :
             {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation}) {
            const QString folder = QStandardPaths::writableLocation(location);
            if (folder.endsWith(QCoreApplication::applicationName()))
                QDir(folder).removeRecursively();
        }
    }
    return result;
}
