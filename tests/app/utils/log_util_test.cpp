#include "support/net_fixture.h"

#include "utils/lifecycle_event_handler.h"

#include "kvstore/atomic_file_writer.h"

#include <QFile>
#include <QJsonDocument>
#include <QMutex>
#include <QSemaphore>

#include <atomic>

using namespace nettest;
using app::LogUtil;

namespace {

/// The probe and the uploader under the test's control: each call waits until the test answers.
struct FakeLogTransport
{
    struct Upload
    {
        QVariantList records;
        std::function<void(const std::optional<QJsonObject> &)> done;
    };
    QList<std::function<void(bool)>> probes;
    QList<Upload> uploads;

    void install()
    {
        LogUtil::setProbeForTesting(
            [this](QObject *, std::function<void(bool)> answer) { probes.append(std::move(answer)); });
        LogUtil::setUploaderForTesting([this](const QVariantList &records, QObject *,
                                              std::function<void(const std::optional<QJsonObject> &)> done) {
            uploads.append({records, std::move(done)});
        });
    }
    void answerProbe(bool online) { probes.takeFirst()(online); }
    void answerUpload(std::optional<QJsonObject> reply) { uploads.takeFirst().done(reply); }
};

/// The "i" of each record's message, in order.
QList<int> indexes(const QVariantList &records)
{
    QList<int> out;
    for (const QVariant &record : records) {
        const QVariantMap map = record.toMap();
        const QString type = map.value("type").toString();
        out.append(map.value(type).toMap().value("msg").toMap().value("i", -1).toInt());
    }
    return out;
}

QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out.append(i);
    return out;
}

/// The file's bytes (empty when there is no file).
QByteArray fileBytes()
{
    QFile file(LogUtil::logFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The whole log as compact JSON, as the file must hold it.
QByteArray logBytes()
{
    return QJsonDocument::fromVariant(LogUtil::records()).toJson(QJsonDocument::Compact);
}

/// A file write that holds each write until the test lets it go, and records what it was given.
struct GatedFileWrite
{
    QMutex mutex;
    QByteArrayList started; // the content of each write, in order
    QSemaphore go;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<bool> fail{false};

    void install()
    {
        LogUtil::setFileWriteForTesting([this](const QString &path, const QByteArray &data, QString *error) {
            const int now = ++running;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            {
                QMutexLocker lock(&mutex);
                started.append(data);
            }
            go.acquire();
            bool ok = false;
            if (fail && error)
                *error = QStringLiteral("disk full");
            else if (!fail)
                ok = kvstore::AtomicFileWriter::write(path, data, error);
            --running;
            return ok;
        });
    }
    qsizetype startedCount()
    {
        QMutexLocker lock(&mutex);
        return started.size();
    }
    QByteArray startedAt(qsizetype i)
    {
        QMutexLocker lock(&mutex);
        return started.value(i);
    }
};

class LogUtilTest : public NetFixture
{
protected:
    void SetUp() override
    {
        NetFixture::SetUp();
        QFile::remove(LogUtil::logFilePath());
        LogUtil::setClockForTesting([] { return qint64(1'700'000'000'123); });
        transport.install();
    }
    void TearDown() override
    {
        gate.go.release(1000); // a write still held ends before the reset waits for it
        LogUtil::resetForTesting();
        NetFixture::TearDown();
    }
    void record(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            LogUtil::recordLog("ble_state", {{"i", i}});
    }
    /// The file is written off this thread: waits until no write runs or waits.
    static void waitForFile()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return !LogUtil::isWritingFile(); }, kWaitMs));
    }

    FakeLogTransport transport;
    /// Installed by the tests that hold writes.
    GatedFileWrite gate;
};

} // namespace

TEST_F(LogUtilTest, RecordShape)
{
    LogUtil::recordLog("ble_cmd", {{"ble_name", "V1"}, {"cmd", QVariantList{1, 2, 255}}});
    ASSERT_EQ(LogUtil::records().size(), 1);
    const QByteArray json = QJsonDocument::fromVariant(LogUtil::records().at(0)).toJson(QJsonDocument::Compact);
    EXPECT_EQ(json, R"({"ble_cmd":{"msg":{"ble_name":"V1","cmd":[1,2,255]},"ts":1700000000123},"type":"ble_cmd"})");
}

TEST_F(LogUtilTest, FiftiethRecordStartsTheUpload)
{
    record(1, 49);
    QTest::qWait(1);
    EXPECT_TRUE(transport.probes.isEmpty());
    EXPECT_FALSE(LogUtil::isUploading());

    record(50, 50);
    ASSERT_EQ(transport.probes.size(), 1);
    transport.answerProbe(true);
    ASSERT_EQ(transport.uploads.size(), 1);
    EXPECT_EQ(indexes(transport.uploads.at(0).records), range(1, 50));
    EXPECT_TRUE(LogUtil::records().isEmpty());
    transport.answerUpload(QJsonObject{{"status", 0}});
    EXPECT_FALSE(LogUtil::isUploading());
    EXPECT_TRUE(transport.probes.isEmpty()) << "nothing left, no follow-up";
}

TEST_F(LogUtilTest, RecordsDuringAnUploadGoOutWithItOrInTheFollowUp)
{
    record(1, 50);
    record(51, 52); // while the probe runs: no second attempt, and they join this upload
    ASSERT_EQ(transport.probes.size(), 1);
    transport.answerProbe(true);
    ASSERT_EQ(transport.uploads.size(), 1);
    EXPECT_EQ(indexes(transport.uploads.at(0).records), range(1, 52));

    record(53, 53); // while the request runs
    EXPECT_TRUE(transport.probes.isEmpty());
    // Any reply with a status counts as delivered, also a failure code of the envelope.
    transport.answerUpload(QJsonObject{{"status", 500}});
    ASSERT_EQ(transport.probes.size(), 1) << "one record left starts the follow-up at once";
    transport.answerProbe(true);
    ASSERT_EQ(transport.uploads.size(), 1);
    EXPECT_EQ(indexes(transport.uploads.at(0).records), QList<int>{53});
}

TEST_F(LogUtilTest, FailedUploadPutsTheRecordsBackWithoutRetryingAtOnce)
{
    record(1, 50);
    transport.answerProbe(true);
    record(51, 52);
    transport.answerUpload(std::nullopt);
    EXPECT_EQ(indexes(LogUtil::records()), range(1, 52));
    EXPECT_FALSE(LogUtil::isUploading());
    EXPECT_TRUE(transport.probes.isEmpty());

    // The next record is past the mark again and tries once more.
    record(53, 53);
    ASSERT_EQ(transport.probes.size(), 1);
    transport.answerProbe(true);
    EXPECT_EQ(indexes(transport.uploads.at(0).records), range(1, 53));
}

TEST_F(LogUtilTest, OfflineKeepsTheRecordsAndRewritesTheFile)
{
    record(1, 50);
    transport.answerProbe(false);
    EXPECT_EQ(LogUtil::records().size(), 50);
    EXPECT_FALSE(LogUtil::isUploading());

    const auto fileContent = [] { return QJsonDocument::fromJson(fileBytes()).toVariant(); };
    waitForFile();
    EXPECT_TRUE(QFileInfo(LogUtil::logFilePath()).isAbsolute());
    EXPECT_EQ(QFileInfo(LogUtil::logFilePath()).fileName(), "logs.txt");
    EXPECT_EQ(fileContent(), QVariant(LogUtil::records()));

    record(51, 51);
    ASSERT_EQ(transport.probes.size(), 1) << "each further record probes again";
    transport.answerProbe(false);
    waitForFile();
    EXPECT_EQ(indexes(fileContent().toList()), range(1, 51));
    EXPECT_TRUE(transport.uploads.isEmpty());
}

// The offline copy stays the exact JSON of the whole log while records come back from a failed
// upload in front of newer ones and the oldest are dropped at the limit.
TEST_F(LogUtilTest, OfflineFileFollowsTheLogThroughRestoresAndTrimming)
{
    record(1, 50);
    LogUtil::recordLog("ble_cmd", {{"ble_name", "TV-0301 \"北\"\n"}, {"cmd", QVariantList{170, 0, 13, 10}}});
    ASSERT_EQ(transport.probes.size(), 1);
    transport.answerProbe(false);
    waitForFile();
    EXPECT_EQ(fileBytes(), logBytes());

    record(52, 52); // probes again; online this time, and the upload fails
    transport.answerProbe(true);
    ASSERT_EQ(transport.uploads.size(), 1);
    record(53, 54);
    transport.answerUpload(std::nullopt);
    record(55, 55);
    ASSERT_EQ(transport.probes.size(), 1);
    transport.answerProbe(false);
    waitForFile();
    const QList<int> expected = QList<int>{} << range(1, 50) << -1 << range(52, 55);
    EXPECT_EQ(indexes(QJsonDocument::fromJson(fileBytes()).toVariant().toList()), expected);
    EXPECT_EQ(fileBytes(), logBytes());

    record(56, LogUtil::kMaxRecords + 20); // one probe waits meanwhile; the oldest go
    ASSERT_EQ(transport.probes.size(), 1);
    transport.answerProbe(false);
    waitForFile();
    const QList<int> kept = indexes(QJsonDocument::fromJson(fileBytes()).toVariant().toList());
    ASSERT_EQ(kept.size(), LogUtil::kMaxRecords);
    EXPECT_EQ(kept.first(), 21);
    EXPECT_EQ(kept.last(), LogUtil::kMaxRecords + 20);
    EXPECT_EQ(fileBytes(), logBytes());
}

// A burst of offline records, each answered at once while the event loop is busy with the burst:
// the guard never waits for the file, the first copy is written while the others are folded into
// one write of the newest, and the file ends as the whole log.
TEST_F(LogUtilTest, BurstOfOfflineRecordsEndsWithTheWholeLogInTheFile)
{
    std::atomic<int> writes{0};
    LogUtil::setFileWriteForTesting([&writes](const QString &path, const QByteArray &data, QString *error) {
        ++writes;
        return kvstore::AtomicFileWriter::write(path, data, error);
    });
    int probes = 0;
    LogUtil::setProbeForTesting([&probes](QObject *, std::function<void(bool)> answer) {
        ++probes;
        answer(false);
    });
    record(1, 49);
    LogUtil::recordLog("ble_cmd", {{"ble_name", "TV-0301 \"北\"\n"}, {"cmd", QVariantList{170, 0, 13, 10}}});
    record(51, 400);
    EXPECT_EQ(probes, 351) << "each record from the 50th on probes";
    EXPECT_FALSE(LogUtil::isUploading());
    EXPECT_EQ(LogUtil::records().size(), 400);

    waitForFile();
    EXPECT_EQ(fileBytes(), logBytes());
    EXPECT_EQ(writes, 2) << "the first copy, then one write of the newest";
    EXPECT_TRUE(transport.uploads.isEmpty());
}

// While a write runs nothing else is written: copies made meanwhile wait, the newest replacing the
// older, and the newest is written when the running write ends.
TEST_F(LogUtilTest, NothingIsWrittenWhileAWriteRuns)
{
    gate.install();
    record(1, 50);
    transport.answerProbe(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.startedCount() == 1; }, kWaitMs));
    EXPECT_EQ(indexes(QJsonDocument::fromJson(gate.startedAt(0)).toVariant().toList()), range(1, 50));

    for (int i = 51; i <= 55; ++i) {
        record(i, i);
        ASSERT_EQ(transport.probes.size(), 1);
        transport.answerProbe(false);
        EXPECT_FALSE(LogUtil::isUploading()) << "the guard does not wait for the file";
    }
    QTest::qWait(50);
    EXPECT_EQ(gate.startedCount(), 1);
    EXPECT_TRUE(LogUtil::isWritingFile());

    gate.go.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.startedCount() == 2; }, kWaitMs));
    EXPECT_EQ(indexes(QJsonDocument::fromJson(gate.startedAt(1)).toVariant().toList()), range(1, 55));
    gate.go.release();
    waitForFile();
    QTest::qWait(20);
    EXPECT_EQ(gate.startedCount(), 2) << "the older copies that waited are never written";
    EXPECT_EQ(gate.mostAtOnce, 1);
    EXPECT_EQ(fileBytes(), logBytes());
}

// A copy taken while offline is written as it was, even when an upload has taken the records
// out of the log before the write could start.
TEST_F(LogUtilTest, WaitingCopyIsWrittenAsItWasTaken)
{
    gate.install();
    record(1, 50);
    transport.answerProbe(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.startedCount() == 1; }, kWaitMs));
    record(51, 51);
    transport.answerProbe(false); // waits behind the running write
    record(52, 52);
    transport.answerProbe(true); // back online: the log goes out
    ASSERT_EQ(transport.uploads.size(), 1);
    EXPECT_TRUE(LogUtil::records().isEmpty());

    gate.go.release(2);
    waitForFile();
    EXPECT_EQ(indexes(QJsonDocument::fromJson(fileBytes()).toVariant().toList()), range(1, 51));
}

// A failed write leaves the records in the log and the guard released; the next offline answer
// writes the whole log again.
TEST_F(LogUtilTest, FailedWriteLeavesTheRecords)
{
    gate.fail = true;
    gate.go.release(100);
    gate.install();
    record(1, 50);
    transport.answerProbe(false);
    waitForFile();
    EXPECT_EQ(gate.startedCount(), 1);
    EXPECT_EQ(indexes(LogUtil::records()), range(1, 50));
    EXPECT_FALSE(LogUtil::isUploading());
    EXPECT_TRUE(fileBytes().isEmpty()) << "nothing was written";

    gate.fail = false;
    record(51, 51);
    transport.answerProbe(false);
    waitForFile();
    EXPECT_EQ(gate.startedCount(), 2);
    EXPECT_EQ(indexes(QJsonDocument::fromJson(fileBytes()).toVariant().toList()), range(1, 51));
}

TEST_F(LogUtilTest, KeepsTheNewestRecordsOnly)
{
    // The probe never answers, so nothing leaves the log.
    record(1, LogUtil::kMaxRecords + 7);
    EXPECT_EQ(LogUtil::records().size(), LogUtil::kMaxRecords);
    EXPECT_EQ(indexes(LogUtil::records()).first(), 8);
    EXPECT_EQ(indexes(LogUtil::records()).last(), LogUtil::kMaxRecords + 7);
}

TEST_F(LogUtilTest, PauseUploadsWhatIsThere)
{
    app::LifecycleEventHandler handler;
    handler.didChangeAppLifecycleState(toolkit::AppLifecycleState::Paused);
    EXPECT_TRUE(transport.probes.isEmpty()) << "empty log: nothing to do";

    record(1, 3);
    for (auto state : {toolkit::AppLifecycleState::Inactive, toolkit::AppLifecycleState::Resumed,
                       toolkit::AppLifecycleState::Hidden})
        handler.didChangeAppLifecycleState(state);
    EXPECT_TRUE(transport.probes.isEmpty());

    handler.didChangeAppLifecycleState(toolkit::AppLifecycleState::Paused);
    ASSERT_EQ(transport.probes.size(), 1);
    transport.answerProbe(true);
    ASSERT_EQ(transport.uploads.size(), 1);
    EXPECT_EQ(indexes(transport.uploads.at(0).records), range(1, 3));
}

TEST_F(LogUtilTest, RegisteredHandlerFollowsTheAppLifecycle)
{
    app::LifecycleEventHandler::addToLifecycle();
    record(1, 2);
    auto &lifecycle = toolkit::Lifecycle::instance();
    lifecycle.setState(toolkit::AppLifecycleState::Paused);
    EXPECT_EQ(transport.probes.size(), 1);
    lifecycle.setState(toolkit::AppLifecycleState::Resumed);
}

// The real uploader: one JSON array to "/app_log/save" through the HTTP client.
TEST_F(LogUtilTest, UploadPostsJsonToTheServer)
{
    LogUtil::setUploaderForTesting({});
    server.route("POST", "/app_log/save", FakeHttpReply::json(R"({"code":0})"));
    record(1, 50);
    transport.answerProbe(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return !LogUtil::isUploading(); }, kWaitMs));
    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpRequest sent = server.requests().at(0);
    EXPECT_EQ(sent.path, "/app_log/save");
    EXPECT_TRUE(sent.header("Content-Type").startsWith("application/json"));
    EXPECT_EQ(indexes(QJsonDocument::fromJson(sent.body).toVariant().toList()), range(1, 50));
    EXPECT_TRUE(LogUtil::records().isEmpty());
}

// A failing server: the records come back, followed by the client's own "http_error" record,
// and the upload is not repeated until new records arrive.
TEST_F(LogUtilTest, FailedRealUploadRestoresRecordsOnce)
{
    LogUtil::setUploaderForTesting({});
    server.route("POST", "/app_log/save", FakeHttpReply::text("down", 503));
    record(1, 50);
    transport.answerProbe(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return !LogUtil::isUploading(); }, kWaitMs));
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 1);
    const QVariantList records = LogUtil::records();
    ASSERT_EQ(records.size(), 51);
    EXPECT_EQ(indexes(records.mid(0, 50)), range(1, 50));
    EXPECT_EQ(records.at(50).toMap().value("type").toString(), "http_error");
    EXPECT_TRUE(transport.probes.isEmpty());
}

TEST_F(LogUtilTest, RealProbeFindsALocalName)
{
    qputenv("BOOTVANE_PROBE_HOST", "localhost");
    std::optional<bool> online;
    QObject context;
    LogUtil::probeInternet(&context, [&](bool answer) { online = answer; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return online.has_value(); }, kWaitMs));
    EXPECT_EQ(online, std::optional<bool>(true));
    qunsetenv("BOOTVANE_PROBE_HOST");
}
