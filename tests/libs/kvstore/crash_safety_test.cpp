// A process killed at any moment while it saves leaves a file that parses and holds a complete
// earlier state. The test binary runs itself as the writing child and kills it with SIGKILL.
#include "kvstore/container.h"
#include "support/tied_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using kvstore::Container;

namespace {

constexpr char kChildDirVariable[] = "KVSTORE_CRASH_CHILD_DIR";
constexpr int kRounds = 12;
constexpr qsizetype kBlobSize = 256 * 1024; // big enough that a kill often lands mid-write
constexpr auto kChildStartTimeout = std::chrono::milliseconds(15000);

// The content that belongs to step n, so that a reader can tell a complete state from a mix.
QString blobFor(qint64 n)
{
    const QString unit = QStringLiteral("%1|").arg(n);
    return unit.repeated(kBlobSize / unit.size());
}

// Child side: saves step after step and reports each step once flush() has returned.
TEST(KvStoreCrashChild, WriteLoop)
{
    const QString dir = qEnvironmentVariable(kChildDirVariable);
    if (dir.isEmpty())
        GTEST_SKIP() << "runs only as the child of KvStoreCrashSafety";
    std::unique_ptr<Container> box(Container::open("user_data", dir));
    qint64 n = box->read("n").toInteger();
    for (;;) {
        ++n;
        box->write("n", n);
        box->write("blob", blobFor(n));
        if (!box->flush())
            FAIL() << "flush failed";
        std::printf("flushed %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}

qint64 lastReported(const QByteArray &output)
{
    qint64 last = 0;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith("flushed "))
            last = line.mid(8).toLongLong();
    }
    return last;
}

TEST(KvStoreCrashSafety, KillDuringFlushNeverCorruptsTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("user_data.json");
    qint64 previous = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildDirVariable, dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        tiedprocess::tie(child); // it writes until killed
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KvStoreCrashChild.WriteLoop"});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray output;
        while (!output.contains("flushed ")) {
            ASSERT_TRUE(child.waitForReadyRead(int(kChildStartTimeout.count())))
                << child.readAllStandardError().constData();
            output += child.readAllStandardOutput();
        }
        QThread::usleep(QRandomGenerator::global()->bounded(30000));
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished());
        output += child.readAllStandardOutput();
        const qint64 reported = lastReported(output);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        ASSERT_TRUE(document.isObject());
        const qint64 onDisk = document.object().value("n").toInteger();
        // At most the step in progress is lost; a step reported as flushed never is.
        EXPECT_GE(onDisk, reported);
        EXPECT_LE(onDisk, reported + 1);
        EXPECT_GT(onDisk, previous);
        EXPECT_EQ(document.object().value("blob").toString(), blobFor(onDisk));
        previous = onDisk;
    }
    // Reopening after the last kill gives the state on disk and clears leftover temporary files.
    std::unique_ptr<Container> box(Container::open("user_data", dir.path()));
    EXPECT_EQ(box->read("n").toInteger(), previous);
    EXPECT_TRUE(QDir(dir.path()).entryList({"user_data.json.tmp-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
