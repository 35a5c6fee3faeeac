/*
 * Drives AppLoader with real files and checks both outcomes: an entry that ran, or a Result whose
 * error text names what went wrong. Each failing case stops loadAndRun at a different stage: no
 * file, a file that won't load, or no matching symbol. The last test also changes the process-wide
 * host identity and puts it back.
 */
#include "toolkit/app_loader.h"
#include "toolkit/host_identity.h"

#include <QDir>
#include <gtest/gtest.h>

using toolkit::AppLoader;

namespace {
// This only joins directory and name without touching the disk, so it also serves for the library
// that does not exist.
QString fixture(const char *name)
{
    return QDir(qEnvironmentVariable("BOOTVANE_BIN_DIR")).filePath(QString::fromLatin1(name));
}
} // namespace

TEST(AppLoader, RunsTheEntryOfTheLibrary)
{
    // Cleared first, so the value checked below must have been set during this call.
    qunsetenv("FIXTURE_APP_ENTRY_RAN");
    const auto result = AppLoader::loadAndRun(fixture("libfixture_app_with_entry.so"));
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(qgetenv("FIXTURE_APP_ENTRY_RAN"), "1");
}

TEST(AppLoader, ReportsAMissingLibraryClearly)
{
    const auto result = AppLoader::loadAndRun(fixture("libDoesNotExist.so"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("missing")) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains("libDoesNotExist.so"));
}

TEST(AppLoader, ReportsAMissingEntrySymbolClearly)
{
    const auto result = AppLoader::loadAndRun(fixture("libfixture_app_without_entry.so"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("toolkit_app_entry")) << result.error.toStdString();
}

TEST(AppLoader, ReportsAFileThatIsNoLibrary)
{
    const QString path = QDir::temp().filePath("bootvane-not-a-library.so");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists, so it passes the existence check and fails only when QLibrary tries to load
    // it.
    file.write("not an ELF file");
    file.close();
    const auto result = AppLoader::loadAndRun(path);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("could not be loaded")) << result.error.toStdString();
    QFile::remove(path);
}

TEST(AppLoader, UsesTheEntryAndLibrarySettingTheHostNames)
{
    // The other tests rely on the identity that was in place before, so it is restored at the end.
    const toolkit::HostIdentity saved = toolkit::hostIdentity();
    toolkit::HostIdentity identity;
    identity.entrySymbol = "other_app_entry";
    identity.settingsPrefix = "LOADER_TEST_";
    toolkit::setHostIdentity(identity);
    // The variable name is the prefix LOADER_TEST_ joined to the setting name APP_LIBRARY.
    qputenv("LOADER_TEST_APP_LIBRARY", "/nowhere/libOther.so");
    EXPECT_EQ(AppLoader::defaultLibraryPath(), "/nowhere/libOther.so");
    const auto result = AppLoader::loadAndRun(fixture("libfixture_app_with_entry.so"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("other_app_entry")) << result.error.toStdString();
    qunsetenv("LOADER_TEST_APP_LIBRARY");
    toolkit::setHostIdentity(saved);
}
