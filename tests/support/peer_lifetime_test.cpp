// The peers a test starts end with the test process, also when it dies without running a
// destructor or a post-routine. The test binary runs itself as a child that starts one peer of
// each kind (X server, broker, simulator, socket.io peer), reports their process ids and waits;
// the test kills the child and then waits for each peer to be gone.
#include "support/mosquitto_broker.h"
#include "support/node_peer.h"
#include "support/station_sim_process.h"
#include "support/tied_process.h"
#include "support/virtual_display.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr char kChildVariable[] = "BOOTVANE_PEER_LIFETIME_CHILD";
/// Starting node twice, mosquitto and Xvfb on a loaded machine.
constexpr int kChildReadyMs = 120000;
/// A peer ended by the kernel is gone at once; this allows for a loaded machine.
constexpr int kGoneMs = 20000;

struct Peer
{
    std::string name;
    qint64 pid = 0;
    QByteArray startTime; // tells the peer from a later process that got its id
};

/// The start time of process `pid` (field 22 of /proc/<pid>/stat); empty when there is no such
/// process or it has ended and waits to be reaped (a zombie).
QByteArray liveStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return {};
    return fields.at(19);
}

bool alive(const Peer &peer)
{
    const QByteArray now = liveStartTime(peer.pid);
    return !now.isEmpty() && now == peer.startTime;
}

/// Parses the child's "peers name=pid ..." line.
std::vector<Peer> parsePeers(const QByteArray &line)
{
    std::vector<Peer> peers;
    for (const QByteArray &field : line.trimmed().split(' ').mid(1)) {
        const QList<QByteArray> pair = field.split('=');
        if (pair.size() == 2)
            peers.push_back({pair.at(0).toStdString(), pair.at(1).toLongLong(), {}});
    }
    return peers;
}

// Child side: starts one peer of each kind, reports them and waits to be killed.
TEST(PeerLifetimeChild, StartsPeersAndWaits)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "runs only as the child of PeerLifetime";
    const rlimit noCore{0, 0}; // the abort below is the test's, not a crash to keep
    ::setrlimit(RLIMIT_CORE, &noCore);
    VirtualDisplay display;
    ASSERT_EQ(display.error(), "");
    MosquittoBroker broker;
    const QString brokerError = broker.start();
    ASSERT_TRUE(brokerError.isEmpty()) << brokerError.toStdString();
    StationSimProcess sim;
    const QString simError = sim.start();
    ASSERT_TRUE(simError.isEmpty()) << simError.toStdString();
    NodePeer socketio;
    const QString peerError = socketio.start();
    ASSERT_TRUE(peerError.isEmpty()) << peerError.toStdString();
    std::printf("peers xvfb=%lld mosquitto=%lld station-sim=%lld socketio-peer=%lld\n",
                static_cast<long long>(display.pid()), broker.processId(), sim.processId(), socketio.processId());
    std::fflush(stdout);
    // Killed long before this; the bound only keeps a forgotten child from running on.
    QTest::qWait(kChildReadyMs + kGoneMs);
}

struct Death
{
    const char *name;
    int signal;
};

void PrintTo(const Death &death, std::ostream *out)
{
    *out << death.name;
}

class PeerLifetime : public ::testing::TestWithParam<Death>
{
};

TEST_P(PeerLifetime, NoPeerOutlivesItsTestProcess)
{
    // The child dies without removing its temporary folders (the broker's): they go with this one.
    const QTemporaryDir childTemp;
    ASSERT_TRUE(childTemp.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("TMPDIR"), childTemp.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tiedprocess::tie(child);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PeerLifetimeChild.StartsPeersAndWaits")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    const QDeadlineTimer ready(kChildReadyMs);
    while (!output.contains("\npeers ") && child.state() == QProcess::Running && !ready.hasExpired()) {
        child.waitForReadyRead(500);
        output += child.readAllStandardOutput();
    }
    const qsizetype at = output.indexOf("\npeers ");
    const qsizetype end = output.indexOf('\n', at + 1);
    ASSERT_TRUE(at >= 0 && end > at) << "the child did not report its peers:\n" << output.constData();
    std::vector<Peer> peers = parsePeers(output.mid(at + 1, end - at - 1));
    ASSERT_EQ(peers.size(), 4u) << output.constData();
    for (Peer &peer : peers) {
        peer.startTime = liveStartTime(peer.pid);
        ASSERT_FALSE(peer.startTime.isEmpty()) << peer.name << " (" << peer.pid << ") is not running";
    }

    ::kill(pid_t(child.processId()), GetParam().signal);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const auto anyAlive = [&] {
        return std::any_of(peers.begin(), peers.end(), [](const Peer &peer) { return alive(peer); });
    };
    (void)QTest::qWaitFor([&] { return !anyAlive(); }, kGoneMs);
    for (const Peer &peer : peers) {
        if (!alive(peer))
            continue;
        ADD_FAILURE() << peer.name << " (" << peer.pid << ") outlived its test process by " << kGoneMs << " ms";
        ::kill(pid_t(peer.pid), SIGKILL); // not left behind by this test either
    }
}

INSTANTIATE_TEST_SUITE_P(Deaths, PeerLifetime, ::testing::Values(Death{"SIGKILL", SIGKILL}, Death{"SIGABRT", SIGABRT}),
                         [](const ::testing::TestParamInfo<Death> &info) { return std::string(info.param.name); });

} // namespace
