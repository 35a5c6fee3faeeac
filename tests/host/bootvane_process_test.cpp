/*
 * Starts the real Bootvane program as a child process with a chosen app library and checks its
 * exit code and printed text. The library's path travels in an environment variable, and the
 * offscreen platform lets it run without a display.
 */
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ProcessRun
{
    // Negative values come from the helper: -2 when the wait failed, by time-out or because the
    // program didn't start, and -3 after a crash.
    int exitCode = -1;
    QString output;
};

ProcessRun runBootvane(const QString &appLibrary)
{
    const QDir bin(qEnvironmentVariable("BOOTVANE_BIN_DIR"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("BOOTVANE_APP_LIBRARY"), bin.filePath(appLibrary));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(bin.filePath(QStringLiteral("Bootvane")), {});
    if (!process.waitForFinished(20000)) {
        process.kill();
        // Waits for the killed child to end before its remaining output is read.
        process.waitForFinished();
        return {-2, QString::fromLocal8Bit(process.readAll())};
    }
    // Qt's exit code means something only after a normal exit.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3,
            QString::fromLocal8Bit(process.readAll())};
}

} // namespace

TEST(BootvaneProcess, ExitsZeroWhenItsWindowIsClosed)
{
    const ProcessRun run = runBootvane(QStringLiteral("libfixture_closing_app.so"));
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
}

TEST(BootvaneProcess, ExitsNonZeroWithAClearMessageWhenTheAppCannotStart)
{
    const ProcessRun missing = runBootvane(QStringLiteral("libNoSuchApp.so"));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.output.contains(QStringLiteral("the app library is missing"))) << missing.output.toStdString();

    const ProcessRun noEntry = runBootvane(QStringLiteral("libfixture_app_without_entry.so"));
    EXPECT_EQ(noEntry.exitCode, 1);
    EXPECT_TRUE(noEntry.output.contains(QStringLiteral("bootvane_app_entry"))) << noEntry.output.toStdString();
}
