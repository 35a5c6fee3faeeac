// Behaviour of a container as its users see it: reads, writes, flushes and damaged files.
#include "kvstore/atomic_file_writer.h"
#include "kvstore/container.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using kvstore::AtomicFileWriter;
using kvstore::Container;

namespace {

// A missing file, broken JSON and a top level other than an object all come back as an empty
// object, so a check against it needs at least one expected key to prove anything.
QJsonObject readFileObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Returns 0 when stat fails, which no check for 0600 can mistake for success. The mask drops the
// file type: 0100600 becomes 0600.
mode_t fileMode(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 0777;
}

// Global because a Qt message handler is a plain function without state of its own.
int g_warnings = 0;
QtMessageHandler g_previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Other categories and levels are not counted, so Qt's own warnings cannot upset the exact
    // numbers the tests expect.
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == "kvstore")
        ++g_warnings;
    g_previousHandler(type, context, message);
}

class ContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        g_warnings = 0;
        g_previousHandler = qInstallMessageHandler(countingHandler);
    }
    void TearDown() override
    {
        qInstallMessageHandler(g_previousHandler);
        // The rename function is shared by the whole process. GoogleTest runs TearDown even after
        // a failed ASSERT, so a replaced rename does not reach the next test.
        AtomicFileWriter::setRenameFunctionForTesting(nullptr);
    }

    // The caller owns the container. Destroying it also flushes it, which the tests rely on when
    // they reopen the file.
    std::unique_ptr<Container> open() { return std::unique_ptr<Container>(Container::open("user_data", m_dir.path())); }
    QString filePath() const { return m_dir.filePath("user_data.json"); }
    // An ASSERT in here leaves only this helper, not the test that called it; the test goes on
    // with the failure recorded.
    void writeRaw(const QByteArray &bytes) const
    {
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QStringList temporaryFiles() const
    {
        return QDir(m_dir.path()).entryList({"user_data.json.tmp-*"}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_dir;
};

TEST_F(ContainerTest, ValuesRoundTripThroughTheFile)
{
    const QJsonObject user{
        {"id", 12}, {"token", "t"}, {"shopName", QStringLiteral("一号站")}, {"isLimited", QJsonValue::Null}};
    {
        // The inner scope destroys the first container, which writes the file; the second one has
        // to read everything back from it.
        auto box = open();
        EXPECT_TRUE(box->keys().isEmpty());
        box->write("USER_MODEL_KEY", user);
        box->write("IS_WORKING", true);
        box->write("IS_INREVIEW", false);
        box->write("COUNT", qint64(9007199254740993)); // beyond a double's exact range
        box->write("NAME", QStringLiteral("站长"));
    }
    auto box = open();
    EXPECT_EQ(box->read("USER_MODEL_KEY").toObject(), user);
    EXPECT_EQ(box->read("IS_WORKING"), QJsonValue(true));
    EXPECT_EQ(box->read("IS_INREVIEW"), QJsonValue(false));
    // This is 2^53 + 1. Passed through a double it would come back as 9007199254740992.
    EXPECT_EQ(box->read("COUNT").toInteger(), qint64(9007199254740993));
    EXPECT_EQ(box->read("NAME").toString(), QStringLiteral("站长"));
    EXPECT_TRUE(box->read("ABSENT").isUndefined());
    EXPECT_FALSE(box->contains("ABSENT"));
    QStringList keys = box->keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"COUNT", "IS_INREVIEW", "IS_WORKING", "NAME", "USER_MODEL_KEY"}));
    EXPECT_EQ(g_warnings, 0);
}

TEST_F(ContainerTest, WriteIsReadableAtOnceAndReachesTheFileShortlyAfter)
{
    auto box = open();
    box->write("IS_KEY_CONTROL_MODE", true);
    EXPECT_EQ(box->read("IS_KEY_CONTROL_MODE"), QJsonValue(true));
    EXPECT_TRUE(box->contains("IS_KEY_CONTROL_MODE"));
    EXPECT_TRUE(box->hasPendingChanges());
    EXPECT_FALSE(QFile::exists(filePath())); // nothing written synchronously
    // qWaitFor runs the event loop, without which a timed flush could not fire.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->hasPendingChanges(); }, 2000));
    EXPECT_EQ(readFileObject(filePath()), (QJsonObject{{"IS_KEY_CONTROL_MODE", true}}));
}

TEST_F(ContainerTest, LastWriteWinsOnDisk)
{
    auto box = open();
    box->write("USER_MODEL_KEY", QJsonObject{{"shopName", "A"}});
    box->write("IS_INREVIEW", true);
    // Puts IS_INREVIEW in the file first, so the later remove has to delete it from disk and not
    // just drop a write that was never made.
    ASSERT_TRUE(box->flush());
    box->write("USER_MODEL_KEY", QJsonObject{{"shopName", "B"}});
    // Lets the event loop run between two writes. Whether or not a flush falls into the gap, the
    // file must end with C.
    QTest::qWait(5);
    box->remove("IS_INREVIEW");
    box->write("USER_MODEL_KEY", QJsonObject{{"shopName", "C"}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->hasPendingChanges(); }, 2000));
    EXPECT_EQ(readFileObject(filePath()), (QJsonObject{{"USER_MODEL_KEY", QJsonObject{{"shopName", "C"}}}}));

    // A write just before the container goes away is flushed by its destruction.
    box->write("IS_WORKING", false);
    box.reset();
    EXPECT_EQ(readFileObject(filePath()).value("IS_WORKING"), QJsonValue(false));
}

TEST_F(ContainerTest, RemoveAndUndefinedWriteDeleteTheKey)
{
    auto box = open();
    box->write("A", 1);
    box->write("B", 2);
    box->write("C", 3);
    ASSERT_TRUE(box->flush());
    box->remove("A");
    box->write("B", QJsonValue(QJsonValue::Undefined));
    box->remove("NEVER_THERE");
    EXPECT_FALSE(box->contains("A"));
    EXPECT_FALSE(box->contains("B"));
    ASSERT_TRUE(box->flush());
    EXPECT_EQ(readFileObject(filePath()), (QJsonObject{{"C", 3}}));
    // Removing what is absent changes nothing and schedules nothing.
    box->remove("A");
    EXPECT_FALSE(box->hasPendingChanges());
}

TEST_F(ContainerTest, DamagedFileOpensEmptyWithOneWarningAndIsReplacedByTheNextFlush)
{
    // The last three cases are complete JSON values and still count as damage, because the top
    // level of a container's file has to be an object.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty file", ""},
        {"cut short", R"({"USER_MODEL_KEY":{"token":"abc")"},
        {"not JSON", "\x00\xff\xfe garbage"},
        {"array", "[1,2,3]"},
        {"string", R"("USER_MODEL_KEY")"},
        {"number", "42"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(c.bytes);
        g_warnings = 0;
        auto box = open();
        EXPECT_TRUE(box->keys().isEmpty());
        EXPECT_EQ(g_warnings, 1);
        box->write("IS_KEY_CONTROL_MODE", true);
        ASSERT_TRUE(box->flush());
        EXPECT_EQ(readFileObject(filePath()), (QJsonObject{{"IS_KEY_CONTROL_MODE", true}}));
    }
}

TEST_F(ContainerTest, PathThatCannotBeReadOrReplacedOpensEmptyAndFailsFlushes)
{
    // A folder under the file's name can neither be read as a file nor be replaced by renaming a
    // file over it, so reading and flushing fail even for root.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("user_data.json"));
    auto box = open();
    EXPECT_TRUE(box->keys().isEmpty());
    EXPECT_EQ(g_warnings, 1);
    box->write("IS_WORKING", true);
    EXPECT_EQ(box->read("IS_WORKING"), QJsonValue(true)); // memory still serves the app
    EXPECT_FALSE(box->flush());
    // A failed flush keeps the change pending, so a later attempt can still save it.
    EXPECT_TRUE(box->hasPendingChanges());
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

TEST_F(ContainerTest, UnreadableFileOpensEmpty)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    writeRaw(R"({"IS_WORKING":true})");
    ASSERT_EQ(::chmod(QFile::encodeName(filePath()).constData(), 0), 0);
    auto box = open();
    EXPECT_TRUE(box->keys().isEmpty());
    EXPECT_EQ(g_warnings, 1);
    box->write("IS_WORKING", false);
    EXPECT_TRUE(box->flush()); // the folder is writable, so the file is replaced
    EXPECT_EQ(fileMode(filePath()), 0600u);
}

mode_t g_temporaryMode = 0;
QByteArray g_temporaryContent;

// Runs when the temporary file is complete but still under its own name, the moment at which its
// mode and content can be looked at. The real rename follows, so the flush ends as usual. The
// findings go to globals because the hook is a plain function pointer.
int inspectingRename(const char *from, const char *to)
{
    struct stat st
    {
    };
    g_temporaryMode = ::stat(from, &st) == 0 ? (st.st_mode & 0777) : 0;
    QFile temporary(QFile::decodeName(from));
    g_temporaryContent = temporary.open(QIODevice::ReadOnly) ? temporary.readAll() : QByteArray();
    return std::rename(from, to);
}

TEST_F(ContainerTest, FileAndTemporaryFileAreOwnerOnly)
{
    const mode_t previousMask = ::umask(0); // a permissive umask must not widen the files
    AtomicFileWriter::setRenameFunctionForTesting(&inspectingRename);
    auto box = open();
    box->write("USER_MODEL_KEY", QJsonObject{{"token", "secret"}});
    // The result is kept and checked only after the old umask is back. An ASSERT here could leave
    // the test with mask 0 still set for the whole process.
    const bool flushed = box->flush();
    ::umask(previousMask);
    ASSERT_TRUE(flushed);
    EXPECT_EQ(g_temporaryMode, 0600u);
    EXPECT_EQ(QJsonDocument::fromJson(g_temporaryContent).object().value("USER_MODEL_KEY").toObject().value("token"),
              QJsonValue("secret"));
    EXPECT_EQ(fileMode(filePath()), 0600u);

    // An existing file with wider permissions is narrowed by the next flush.
    ASSERT_EQ(::chmod(QFile::encodeName(filePath()).constData(), 0644), 0);
    box->write("IS_WORKING", true);
    ASSERT_TRUE(box->flush());
    EXPECT_EQ(fileMode(filePath()), 0600u);
}

// Fails as a disk error would and touches neither file, so the temporary one is left for the
// writer to remove.
int failingRename(const char *, const char *)
{
    errno = EIO;
    return -1;
}

TEST_F(ContainerTest, FailedRenameKeepsTheOldFileAndRetriesLater)
{
    auto box = open();
    box->write("USER_MODEL_KEY", QJsonObject{{"id", 1}});
    ASSERT_TRUE(box->flush());
    const QByteArray before = [&] {
        QFile f(filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    AtomicFileWriter::setRenameFunctionForTesting(&failingRename);
    box->write("USER_MODEL_KEY", QJsonObject{{"id", 2}});
    EXPECT_FALSE(box->flush());
    EXPECT_FALSE(box->flush());
    EXPECT_EQ(g_warnings, 1); // one line per run of failures
    EXPECT_TRUE(box->hasPendingChanges());
    EXPECT_EQ(box->read("USER_MODEL_KEY").toObject().value("id"), QJsonValue(2));
    QFile file(filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(temporaryFiles().isEmpty());

    AtomicFileWriter::setRenameFunctionForTesting(nullptr);
    // No write comes before this flush; the change still pending from the failed ones is what gets
    // saved.
    EXPECT_TRUE(box->flush());
    EXPECT_FALSE(box->hasPendingChanges());
    EXPECT_EQ(readFileObject(filePath()).value("USER_MODEL_KEY").toObject().value("id"), QJsonValue(2));
}

int g_renamesToFail = 0;

// Fails as many calls as g_renamesToFail says, then renames for real. With 3 the counter goes 3,
// 2, 1, 0 and the fourth call creates the file.
int renameFailingFirst(const char *from, const char *to)
{
    if (g_renamesToFail > 0) {
        --g_renamesToFail;
        errno = EIO;
        return -1;
    }
    return std::rename(from, to);
}

TEST_F(ContainerTest, TimedFlushThatFailedIsRetriedWithoutAnotherWrite)
{
    // A brief disk error during the timed flush, then nothing else written: the retry alone has
    // to bring the login to the file before the app may be killed.
    for (const int failures : {1, 3}) {
        // One failure checks that a retry happens at all, three that a retry which fails is itself
        // followed by another.
        SCOPED_TRACE(failures);
        // Without this the second round would find the first round's file, and the wait for it to
        // exist would succeed at once.
        QFile::remove(filePath());
        g_renamesToFail = failures;
        AtomicFileWriter::setRenameFunctionForTesting(&renameFailingFirst);
        auto box = open();
        box->write("USER_MODEL_KEY", QJsonObject{{"token", "t-1"}});
        // The counter reaches 0 at the last failing rename, and the file appears only with the
        // next one, so it is the second wait that proves the retry.
        EXPECT_TRUE(QTest::qWaitFor([&] { return g_renamesToFail == 0; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(filePath()); }, 10000));
        EXPECT_FALSE(box->hasPendingChanges());
        EXPECT_EQ(readFileObject(filePath()).value("USER_MODEL_KEY").toObject().value("token"), QJsonValue("t-1"));
        box.reset();
    }
}

TEST_F(ContainerTest, LeftoverTemporaryFilesAreRemovedOnOpen)
{
    writeRaw(R"({"IS_WORKING":true})");
    for (const char *name : {"user_data.json.tmp-abc123", "user_data.json.tmp-XyZ987"}) {
        QFile leftover(m_dir.filePath(name));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write(R"({"IS_WOR)");
    }
    QFile other(m_dir.filePath("other.json.tmp-abc123"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    auto box = open();
    EXPECT_EQ(box->read("IS_WORKING"), QJsonValue(true));
    EXPECT_TRUE(temporaryFiles().isEmpty());
    EXPECT_TRUE(other.exists()); // another container's files are left alone
}

TEST_F(ContainerTest, OpensInTheAppDataFolderByDefaultAndCreatesMissingFolders)
{
    const QString nested = m_dir.filePath("a/b");
    // Neither folder exists yet, so the flush can only succeed if both are created on the way.
    std::unique_ptr<Container> box(Container::open("user_data", nested));
    box->write("K", "v");
    ASSERT_TRUE(box->flush());
    EXPECT_TRUE(QFile::exists(nested + "/user_data.json"));

    std::unique_ptr<Container> standard(Container::open("kvstore_test_default"));
    EXPECT_EQ(QFileInfo(standard->filePath()).absolutePath(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Nothing was written to this container, so there is normally no file and the call does
    // nothing; one that is there does not stay behind in the app data folder.
    QFile::remove(standard->filePath());
}

} // namespace
