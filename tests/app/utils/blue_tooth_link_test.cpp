// The Bluetooth LE link against a scripted air (exact edge cases: which scan result matches,
// which service is taken, which frames pass, what a drop leaves behind) and against the station
// simulator's vehicles (find, connect, get control, drop cleanly).
#include "ble/client/ble_adapter.h"
#include "ble/client/ble_central.h"
#include "ble/native/ble_plugin.h"
#include "support/app_services.h"
#include "support/fake_ble_air.h"
#include "support/station_sim_process.h"
#include "toolkit/binding.h"
#include "toolkit/plugin_registry.h"
#include "utils/blue_tooth_util.h"
#include "utils/control_util.h"
#include "utils/log_util.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using app::BlueToothUtil;
using app::ConnectState;
using app::ControlUtil;
using app::LogUtil;
using plugins::BleCentral;

namespace {

// An upper bound for waits that end as soon as their condition holds, so a larger value does not
// slow a passing test.
constexpr int kWaitMs = 5000;
// These ids are shared with the simulator: its vehicle is checked against kVehicleService and
// kCarA as well, so they cannot be changed here alone.
const QString kVehicleService = QStringLiteral("b0a70001-5e1c-4c3a-9f00-2d6e5c1a7b01");
const QString kStateChar = QStringLiteral("b0a70002-5e1c-4c3a-9f00-2d6e5c1a7b01");
const QString kCommandChar = QStringLiteral("b0a70003-5e1c-4c3a-9f00-2d6e5c1a7b01");
const QString kCarA = QStringLiteral("C0:5E:00:00:01:2D");
const QString kCarB = QStringLiteral("C0:5E:00:00:01:2E");

// Builds a state frame of eight bytes. Byte 1 grants control, byte 6 is the value the phone keeps
// as its echo byte, and byte 7 is the checksum. For example, validFrame(5, 1, 20, 7) grants
// control and leaves 7 in `_echoByte`.
QList<quint8> validFrame(quint8 mode, quint8 grant, quint8 echoed, quint8 toEcho)
{
    QList<quint8> frame{mode, grant, 0x10, 0, 0, echoed, toEcho, 0};
    // Filled in last, when the bytes it covers are final.
    frame[7] = ControlUtil::checksum(frame.constData());
    return frame;
}

/// The simulator's layout: GAP, GATT, the vehicle service, and optionally services after it.
FakeBleAir::Device vehicle(const QString &id, const QList<FakeBleAir::Service> &after = {})
{
    FakeBleAir::Device d{id, {}, true};
    d.services.append({FakeBleAir::sigUuid(0x1800), {{FakeBleAir::sigUuid(0x2A00), true, false, false, false, {}}}});
    d.services.append({FakeBleAir::sigUuid(0x1801), {}});
    // The order of the services matters, since the link takes the last one that is not a standard
    // service. The value given to the state characteristic is what the first read returns, and so
    // the first frame of a link.
    d.services.append({kVehicleService,
                       {{kStateChar, true, false, false, true, validFrame(0, 0, 0, 1)},
                        {kCommandChar, false, false, true, false, {}}}});
    // Placed behind the vehicle service, where they compete with it for being the last.
    d.services.append(after);
    return d;
}

// Returns the messages of one record type in the order they were logged. A record keeps its
// content under a key that is named like its type, hence the second lookup with `type`.
QVariantList recordsOf(const QString &type)
{
    QVariantList found;
    for (const QVariant &r : LogUtil::records()) {
        const QVariantMap map = r.toMap();
        if (map.value("type") == type)
            found.append(map.value(type).toMap().value("msg"));
    }
    return found;
}

// What a command looks like on the air and in the log: its own bytes followed by 13 and 10,
// carriage return and line feed. The bytes become ints so that they compare equal to numbers read
// from JSON.
QVariantList tenBytes(const QList<quint8> &frame)
{
    QVariantList list;
    for (const quint8 b : frame)
        list.append(int(b));
    list << 13 << 10;
    return list;
}

// The link, the control state and the log are static and outlive a test, so SetUp() and TearDown()
// have to bring them back to a known start. The counters and frames are fed by callbacks
// registered for `panel`, as a control panel would do.
class BlueToothLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogUtil::resetForTesting();
        LogUtil::setProbeForTesting([](QObject *, std::function<void(bool)> answer) { answer(false); });
        ControlUtil::clearData();
        // Must exist before the callbacks are registered, as they are bound to it and fall silent
        // when it is destroyed.
        panel = std::make_unique<QObject>();
        BlueToothUtil::setOnData(panel.get(), [this](const QList<quint8> &frame) { frames.append(frame); });
        BlueToothUtil::setOnServicesDiscovered(panel.get(), [this] { ++discovered; });
        BlueToothUtil::setOnDisconnect(panel.get(), [this] { ++lost; });
    }

    void TearDown() override
    {
        // The link is released while the air is still there to answer, and only then are the
        // callbacks cleared. They capture this fixture, so none may stay registered after the
        // test.
        bool done = false;
        BlueToothUtil::disconnect([&] { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWaitMs));
        BlueToothUtil::setOnData(nullptr, {});
        BlueToothUtil::setOnServicesDiscovered(nullptr, {});
        BlueToothUtil::setOnDisconnect(nullptr, {});
        // The state is static as well; without this the next test would start in the state this
        // one ended in.
        BlueToothUtil::currState().setValue(ConnectState::search);
        LogUtil::resetForTesting();
    }

    /// The central speaks to the air at `url`, as the app does with BOOTVANE_BLE_BACKEND=sim.
    void useAir(const QString &url, const char *backend = "sim")
    {
        // The backend and the address are set before the plugin is registered, so that the new
        // plugin finds the air of this test and not that of the last one.
        qputenv("BOOTVANE_BLE_BACKEND", backend);
        qputenv("BOOTVANE_BLE_SIM_URL", url.toUtf8());
        registrar = std::make_unique<toolkit::PluginRegistrar>(
            QStringLiteral("BlePlugin"), &toolkit::Binding::ensureInitialized().platformMessenger());
        BlePlugin::registerWithRegistrar(registrar.get());
        // The plugin behind the central has just been replaced, so its event streams are started
        // again.
        BleCentral::restartEvents();
    }

    bool startFakeAir()
    {
        if (!air.start())
            return false;
        useAir(air.url());
        return true;
    }

    // The state changes through messages, so the wait has to keep the event loop running; reading
    // the state right after a call would be too early.
    static bool waitState(ConnectState state)
    {
        return QTest::qWaitFor([&] { return BlueToothUtil::currState().value() == state; }, kWaitMs);
    }

    /// Starts the link to `name` on the fake air and lets `id` be heard; true once wired.
    bool linkUp(const QString &id, const QString &name)
    {
        // The scan must be running before a result is sent, or nobody would hear it.
        BlueToothUtil::initWithSlaverDeviceName(name);
        if (!QTest::qWaitFor([&] { return air.isScanning(); }, kWaitMs))
            return false;
        air.sendScanResults({{id, name}});
        // Reads of an earlier link are still in the air's list, so a higher count is waited for
        // and not just a non-empty list. The frames have no such count: clear them before a second
        // link, or the last wait is met by old ones.
        const qsizetype reads = air.requests("read").size();
        return QTest::qWaitFor([&] { return air.requests("read").size() > reads; }, kWaitMs)
               && waitState(ConnectState::connected) && QTest::qWaitFor([&] { return !frames.isEmpty(); }, kWaitMs);
    }

    /// Two vehicles on the fake air; the link is up to the first and has been granted control.
    bool driveTheFirstOfTwoVehicles()
    {
        if (!startFakeAir())
            return false;
        air.addDevice(vehicle(kCarA));
        air.addDevice(vehicle(kCarB));
        if (!linkUp(kCarA, "TV-0301"))
            return false;
        // The frame differs from the one read first, so it is not dropped as a repeat, and its
        // second byte, 1, grants control.
        air.sendValue(kCarA, kVehicleService, kStateChar, validFrame(5, 1, 20, 7));
        return QTest::qWaitFor([] { return ControlUtil::controlGranted; }, kWaitMs);
    }

    // True once the disconnect has called back, which it also does when no link is held.
    bool disconnectLink()
    {
        bool done = false;
        BlueToothUtil::disconnect([&] { done = true; });
        return QTest::qWaitFor([&] { return done; }, kWaitMs);
    }

    // Declared first and therefore destroyed last, after the registrar and the panel that depend
    // on it.
    FakeBleAir air;
    std::unique_ptr<toolkit::PluginRegistrar> registrar;
    std::unique_ptr<QObject> panel;
    QList<QList<quint8>> frames;
    // Counted over the whole test, so a second link makes it 2.
    int discovered = 0;
    int lost = 0;
};

TEST_F(BlueToothLinkTest, OnlyTheLastResultOfAScanEventIsMatchedTrimmedAndCaseSensitive)
{
    ASSERT_TRUE(startFakeAir());
    air.addDevice(vehicle(kCarA));
    air.addDevice(vehicle(kCarB));
    BlueToothUtil::initWithSlaverDeviceName("TV-0301");
    ASSERT_TRUE(QTest::qWaitFor([&] { return air.isScanning(); }, kWaitMs));
    EXPECT_TRUE(waitState(ConnectState::search));
    // The scan runs for 25 s and lists every device; picking the vehicle by name is left to the
    // link.
    const QJsonObject scan = air.requests("startScan").constFirst();
    EXPECT_EQ(scan.value("timeoutMs").toInt(), 25000);
    EXPECT_EQ(scan.keys(), QStringList({"id", "op", "timeoutMs"})); // no filter of any kind

    // An event without results must be harmless, and the last case has the wanted name only as a
    // prefix, so the whole name has to be equal.
    const QList<QList<std::pair<QString, QString>>> unmatched = {
        {},
        {{kCarA, "TV-0301"}, {kCarB, "TV-0302"}}, // the target, but not last
        {{kCarB, "TV-0302"}, {kCarA, "tv-0301"}}, // case differs
        {{kCarA, "TV-03011"}},
    };
    for (const auto &event : unmatched)
        air.sendScanResults(event);
    // That nothing happens can only be shown by letting time pass.
    QTest::qWait(200);
    EXPECT_FALSE(BlueToothUtil::device.has_value());
    EXPECT_TRUE(air.requests("connect").isEmpty());

    // Now the target comes last and its blanks are trimmed, so the same device that was passed
    // over before is taken.
    air.sendScanResults({{kCarB, "TV-0302"}, {kCarA, "  TV-0301 "}});
    ASSERT_TRUE(waitState(ConnectState::connected));
    EXPECT_EQ(BlueToothUtil::device, kCarA);
    // The scan is stopped as soon as the target is found, long before its 25 s are over.
    EXPECT_FALSE(air.isScanning());
    const QList<QJsonObject> connects = air.requests("connect");
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects.first().value("deviceId").toString(), kCarA);
    EXPECT_EQ(connects.first().value("timeoutMs").toInt(), 10000);
    // Only the established link is logged; searching and connecting leave no record.
    EXPECT_EQ(recordsOf("ble_state"), QVariantList({QVariantMap{{"state", "connected"}}}));
}

TEST_F(BlueToothLinkTest, AdapterOffIsWaitedForAndAScanEndedByItStartsNothingElse)
{
    ASSERT_TRUE(startFakeAir());
    air.addDevice(vehicle(kCarA));
    air.setAdapterState("off");
    // A state other than `search`, so that the check below can tell whether the waiting link has
    // touched it.
    BlueToothUtil::currState().setValue(ConnectState::disconnect); // what the last link left
    BlueToothUtil::initWithSlaverDeviceName("TV-0301");
    QTest::qWait(300);
    EXPECT_TRUE(air.requests("startScan").isEmpty());
    EXPECT_EQ(BlueToothUtil::currState().value(), ConnectState::disconnect);

    air.setAdapterState("on");
    // The scan asked for earlier starts by itself once the adapter is on, and only then does the
    // state change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return air.isScanning(); }, kWaitMs));
    EXPECT_TRUE(waitState(ConnectState::search));

    // Switching the adapter off ends the scan. Its return does not start another: the count stays
    // at 1 until a new link is asked for.
    air.setAdapterState("off");
    air.setAdapterState("on");
    QTest::qWait(300);
    EXPECT_EQ(air.requests("startScan").size(), 1);
    EXPECT_EQ(BlueToothUtil::currState().value(), ConnectState::search);
}

TEST_F(BlueToothLinkTest, FramesPassOnceEachAndOnlyWithEightBytesAndAValidChecksum)
{
    ASSERT_TRUE(startFakeAir());
    air.addDevice(vehicle(kCarA));
    ASSERT_TRUE(linkUp(kCarA, "TV-0301"));
    EXPECT_EQ(discovered, 1);
    // Notifications and the first read come from the vehicle service's state characteristic.
    ASSERT_EQ(air.requests("setNotify").size(), 1);
    EXPECT_EQ(air.requests("setNotify").first().value("characteristic").toString(), kStateChar);
    EXPECT_EQ(air.requests("read").first().value("service").toString(), kVehicleService);
    // The value of the first read reaches the panel like any notified frame.
    EXPECT_EQ(frames, QList<QList<quint8>>({validFrame(0, 0, 0, 1)}));

    const QList<quint8> granted = validFrame(5, 1, 20, 7);
    QList<quint8> garbled = validFrame(5, 1, 21, 8);
    // Flipping every bit of the checksum makes it wrong whatever its value was.
    garbled[7] ^= 0xFF;
    // The cases build on each other through `lastData`. A frame of the wrong length leaves it
    // alone, but one with a bad checksum is stored before it is refused. That is why the last case
    // passes: the garbled frame has replaced `granted`, so the same bytes are no longer a repeat.
    const struct
    {
        const char *what;
        QList<quint8> value;
        bool reachesPanel;
        QList<quint8> lastData;
    } cases[] = {
        {"valid", granted, true, granted},
        {"repeat", granted, false, granted},
        {"seven bytes", granted.first(7), false, granted},
        {"nine bytes", QList<quint8>(granted) << 0, false, granted},
        {"bad checksum", garbled, false, garbled},
        {"bad checksum again", garbled, false, garbled},
        {"valid after it", granted, true, granted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        frames.clear();
        // The second value below has a valid checksum and new content, so only its characteristic
        // can keep it from the panel.
        air.sendValue(kCarA, kVehicleService, kStateChar, c.value);
        air.sendValue(kCarA, kVehicleService, kStateChar + "0", validFrame(9, 1, 0, 0)); // another char: ignored
        QTest::qWait(100);
        EXPECT_EQ(frames.size(), c.reachesPanel ? 1 : 0);
        EXPECT_EQ(BlueToothUtil::lastData, c.lastData);
    }
    EXPECT_TRUE(ControlUtil::controlGranted);
    // Byte 6 of the granted frame. The garbled one carried 8, which must not have been taken over.
    EXPECT_EQ(ControlUtil::_echoByte, 7);
}

TEST_F(BlueToothLinkTest, CommandsGoToEveryWritableCharacteristicOfTheLastNonStandardService)
{
    ASSERT_TRUE(startFakeAir());
    // "Extra service after": a standard service behind the vehicle's is passed over.
    air.addDevice(
        vehicle(kCarA, {{FakeBleAir::sigUuid(0x180A), {{FakeBleAir::sigUuid(0x2A29), true, true, true, false, {}}}}}));
    // The device now ends with service 0x180A, whose characteristic could be written to; taking
    // simply the last service would send the commands there.
    ASSERT_TRUE(linkUp(kCarA, "TV-0301"));
    ASSERT_NE(BlueToothUtil::vehicleService(), nullptr);
    EXPECT_EQ(BlueToothUtil::vehicleService()->uuid, kVehicleService);

    const QList<quint8> cmd = ControlUtil::toList(ControlUtil::encodeCmd(30, false, true, 1));
    BlueToothUtil::sendData(cmd);
    ASSERT_TRUE(QTest::qWaitFor([&] { return air.requests("write").size() == 1; }, kWaitMs));
    // The state characteristic belongs to the same service but is not writable, so one command
    // makes one write.
    const QJsonObject write = air.requests("write").first();
    EXPECT_EQ(write.value("service").toString(), kVehicleService);
    EXPECT_EQ(write.value("characteristic").toString(), kCommandChar);
    EXPECT_TRUE(write.value("withoutResponse").toBool());
    // The line ending is added on sending; the caller passes the command without it.
    EXPECT_EQ(write.value("value").toArray().toVariantList(), tenBytes(cmd));
    // The log holds the bytes as sent, line ending included, together with the name that was
    // searched for.
    EXPECT_EQ(recordsOf("ble_cmd"), QVariantList({QVariantMap{{"ble_name", "TV-0301"}, {"cmd", tenBytes(cmd)}}}));
}

TEST_F(BlueToothLinkTest, AReadOnlyServiceGetsNoCommandAndNothingIsLoggedWithoutALink)
{
    ASSERT_TRUE(startFakeAir());
    // Nothing held: nothing written, nothing logged.
    BlueToothUtil::sendData(ControlUtil::encodeCmd(30, false, true, 1));

    // The added service is not a standard one and comes last, so it is taken in place of the
    // vehicle's. Its only characteristic cannot be written to, which leaves the command without a
    // receiver.
    FakeBleAir::Device d = vehicle(kCarA);
    d.services.append({"b0a70009-5e1c-4c3a-9f00-2d6e5c1a7b01",
                       {{"b0a7000a-5e1c-4c3a-9f00-2d6e5c1a7b01", true, false, false, true, validFrame(1, 0, 0, 0)}}});
    air.addDevice(d);
    ASSERT_TRUE(linkUp(kCarA, "TV-0301"));
    BlueToothUtil::sendData(ControlUtil::encodeCmd(30, false, true, 2));
    QTest::qWait(200);
    EXPECT_TRUE(air.requests("write").isEmpty());
    // A command is logged only when it is written, so neither of the two attempts leaves a record.
    EXPECT_TRUE(recordsOf("ble_cmd").isEmpty());
}

TEST_F(BlueToothLinkTest, AConnectTimeOutReportsTheLinkLost)
{
    ASSERT_TRUE(startFakeAir());
    FakeBleAir::Device d = vehicle(kCarA);
    // The device is heard by the scan but refuses the connection.
    d.connectable = false;
    air.addDevice(d);
    BlueToothUtil::initWithSlaverDeviceName("TV-0301");
    ASSERT_TRUE(QTest::qWaitFor([&] { return air.isScanning(); }, kWaitMs));
    air.sendScanResults({{kCarA, "TV-0301"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost == 1; }, kWaitMs));
    // Gives a second report the time to show up, since the loss must be reported once.
    QTest::qWait(100);
    EXPECT_EQ(lost, 1);
    // The link never came up, so the state is not turned to `disconnect` and the log gets no
    // entry; the callback alone tells the panel.
    EXPECT_EQ(BlueToothUtil::currState().value(), ConnectState::connecting);
    EXPECT_TRUE(air.requests("discoverServices").isEmpty());
    EXPECT_TRUE(recordsOf("ble_state").isEmpty());
}

TEST_F(BlueToothLinkTest, ADropMidDriveIsReportedAndTheNextVehicleIsDiscoveredAfresh)
{
    ASSERT_TRUE(driveTheFirstOfTwoVehicles());

    air.dropLink(kCarA);
    // The state is the signal to wait for; the checks that follow expect the whole link to be
    // forgotten by then, control and echo byte included.
    ASSERT_TRUE(waitState(ConnectState::disconnect));
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(BlueToothUtil::device.has_value());
    EXPECT_FALSE(BlueToothUtil::services.has_value());
    EXPECT_FALSE(ControlUtil::controlGranted);
    EXPECT_FALSE(ControlUtil::_echoByte.has_value());
    EXPECT_FALSE(BlueToothUtil::isConnect());
    // Sent without a link. The count of writes further down would be 2 if this command had been
    // kept for the next vehicle.
    BlueToothUtil::sendData(ControlUtil::encodeCmd(30, false, false, 3));
    EXPECT_EQ(recordsOf("ble_state"),
              QVariantList({QVariantMap{{"state", "connected"}}, QVariantMap{{"state", "disconnected"}}}));
    // Disconnecting after a drop must still call back, although there is nothing left to release.
    ASSERT_TRUE(disconnectLink());

    // linkUp() waits for a frame, so those of the first vehicle have to go.
    frames.clear();
    ASSERT_TRUE(linkUp(kCarB, "TV-0302"));
    EXPECT_EQ(discovered, 2);
    ASSERT_EQ(air.requests("discoverServices").size(), 2);
    // The services of the first vehicle are not reused, though both vehicles have the same layout.
    EXPECT_EQ(air.requests("discoverServices").last().value("deviceId").toString(), kCarB);
    BlueToothUtil::sendData(ControlUtil::encodeCmd(30, false, true, 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !air.requests("write").isEmpty(); }, kWaitMs));
    // Just the command sent over the new link, and the next check shows that it went to the second
    // vehicle.
    EXPECT_EQ(air.requests("write").size(), 1);
    EXPECT_EQ(air.requests("write").first().value("deviceId").toString(), kCarB);
    // Still the one drop of the first vehicle; setting up the second link is not counted as a
    // loss.
    EXPECT_EQ(lost, 1);
}

TEST_F(BlueToothLinkTest, DisconnectForgetsTheLinkEvenWhenTheDropIsNeverReported)
{
    ASSERT_TRUE(driveTheFirstOfTwoVehicles());
    // From here on the air keeps a disconnect to itself, so the link has to clean up without
    // waiting for the report.
    air.setReportDisconnect(false);

    ASSERT_TRUE(disconnectLink());
    EXPECT_FALSE(BlueToothUtil::device.has_value());
    EXPECT_FALSE(BlueToothUtil::services.has_value());
    // If the old state were kept, the next link's first "disconnected" would look like a drop.
    EXPECT_FALSE(BlueToothUtil::lastConnectionState.has_value());
    EXPECT_TRUE(BlueToothUtil::lastData.isEmpty());
    EXPECT_FALSE(ControlUtil::controlGranted);
    // -1 means that no delay has been measured; with control held it is 0 or more.
    EXPECT_EQ(ControlUtil::_currentDelayMs, -1);
    // The panel's callback hangs on the report of the air, and none came.
    EXPECT_EQ(lost, 0);

    // The next link discovers its own services; its first "disconnected" is not a drop.
    air.setReportDisconnect(true);
    frames.clear();
    ASSERT_TRUE(linkUp(kCarB, "TV-0302"));
    EXPECT_EQ(discovered, 2);
    EXPECT_EQ(air.requests("discoverServices").last().value("deviceId").toString(), kCarB);
    EXPECT_EQ(lost, 0);
    // Two "connected" in a row: the end of the first link was never reported and so never logged.
    EXPECT_EQ(recordsOf("ble_state"),
              QVariantList({QVariantMap{{"state", "connected"}}, QVariantMap{{"state", "connected"}}}));
}

TEST_F(BlueToothLinkTest, ARequestedDisconnectIsReportedOnceAndDisconnectIsIdempotent)
{
    ASSERT_TRUE(startFakeAir());
    // Without a link the call has nothing to do but must still answer, or a caller waiting for it
    // would hang.
    ASSERT_TRUE(disconnectLink()); // nothing held yet
    air.addDevice(vehicle(kCarA));
    ASSERT_TRUE(linkUp(kCarA, "TV-0301"));

    ASSERT_TRUE(disconnectLink());
    // A disconnect the app asked for reaches the panel in the same way as a drop.
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(BlueToothUtil::currState().value(), ConnectState::disconnect);
    EXPECT_FALSE(air.isConnected(kCarA));
    EXPECT_EQ(air.requests("disconnect").size(), 1);
    EXPECT_EQ(recordsOf("ble_state"),
              QVariantList({QVariantMap{{"state", "connected"}}, QVariantMap{{"state", "disconnected"}}}));

    // The second call answers as well, but sends no request, reports no loss and logs nothing.
    ASSERT_TRUE(disconnectLink());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(air.requests("disconnect").size(), 1);
    EXPECT_EQ(recordsOf("ble_state").size(), 2);
}

TEST_F(BlueToothLinkTest, ALinkLostAfterItsPanelIsGoneOnlyShowsTheToast)
{
    ASSERT_TRUE(startFakeAir());
    air.addDevice(vehicle(kCarA));
    ASSERT_TRUE(linkUp(kCarA, "TV-0301"));
    // Started after the link is up, so only toasts from the loss are recorded.
    apptest::ToastRecorder toasts;
    toasts.start();
    // Destroying the panel is enough to silence its callbacks; they are not unregistered one by
    // one.
    panel.reset();
    const qsizetype framesBefore = frames.size();

    // A new, valid frame that would have reached the panel, so the unchanged count is due to the
    // panel being gone.
    air.sendValue(kCarA, kVehicleService, kStateChar, validFrame(5, 1, 20, 7));
    air.dropLink(kCarA);
    ASSERT_TRUE(waitState(ConnectState::disconnect));
    EXPECT_EQ(frames.size(), framesBefore);
    EXPECT_EQ(lost, 0);
    // The toast does not depend on a panel, and it is logged too.
    EXPECT_EQ(toasts.toasts, QStringList({"蓝牙已断开"}));
    EXPECT_EQ(recordsOf("ble_toast"), QVariantList({QVariantMap{{"msg", "蓝牙已断开"}}}));
}

TEST_F(BlueToothLinkTest, WithoutAnAdapterTheQtCentralReportsUnsupported)
{
    // The Qt backend uses the machine's own adapter and needs no address.
    useAir({}, "qt");
    bool supported = true;
    bool answered = false;
    QObject context;
    plugins::BleAdapter::isSupported(&context, [&](bool s) {
        supported = s;
        answered = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));
    // The outcome depends on the machine: with an adapter the scan could start, and there would be
    // no error to check.
    if (supported)
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    QString error;
    // The failure comes through the callback and not from the call itself, hence the wait.
    BleCentral::startScan(25000, &context, [&](const QString &e) { error = e; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !error.isEmpty(); }, kWaitMs));
    EXPECT_EQ(error, "unsupported");
}

/// Against the simulated station: its vehicles answer on the air.
class SimulatedVehicleLinkTest : public BlueToothLinkTest
{
protected:
    bool startSim()
    {
        // An empty text means that the simulator is running; otherwise it says why not.
        const QString error = sim.start();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        if (!error.isEmpty())
            return false;
        // The port is known only once the simulator has started, so the plugin is set up after it.
        useAir(QStringLiteral("ws://127.0.0.1:%1/__sim/ble-air").arg(sim.port()));
        return true;
    }

    /// Asks for control every 150 ms as a panel does, until granted.
    bool requestControl(int waitMs = kWaitMs)
    {
        // Counts up with each command, so no two in a row carry the same number.
        int seq = 0;
        return QTest::qWaitFor(
            [&] {
                // The condition does the sending itself: each check sends one command, keeps the
                // event loop running for 150 ms and then looks for the grant.
                BlueToothUtil::sendData(ControlUtil::encodeCmd(30, false, true, seq++));
                QTest::qWait(150);
                return ControlUtil::controlGranted;
            },
            waitMs);
    }

    // What the simulator noted for vehicle 301, filtered by kind. It is the vehicle's side of the
    // story and can differ from what the phone knows.
    QJsonArray trace(const QString &kind)
    {
        QJsonArray found;
        for (const QJsonValue &e :
             sim.control("rc-trace", {{"vehicleId", 301}}).toObject().value("entries").toArray()) {
            if (e.toObject().value("kind").toString() == kind)
                found.append(e);
        }
        return found;
    }

    // TearDown() runs before the members are destroyed, so the simulator is still up when the link
    // is released.
    StationSimProcess sim;
};

TEST_F(SimulatedVehicleLinkTest, TheVehicleIsFoundGrantsControlAndTheLinkDropsCleanly)
{
    ASSERT_TRUE(startSim());
    BlueToothUtil::initWithSlaverDeviceName("TV-0301");
    ASSERT_TRUE(QTest::qWaitFor([] { return BlueToothUtil::currState().value() == ConnectState::connected; }, 10000));
    // Being connected does not yet mean that the services are known, so their discovery is awaited
    // separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovered == 1; }, kWaitMs));
    EXPECT_EQ(BlueToothUtil::device, kCarA);
    ASSERT_TRUE(requestControl());
    // No longer -1, so an echo has come back and the delay has been measured.
    EXPECT_GE(ControlUtil::_currentDelayMs, 0);
    EXPECT_EQ(frames.last().at(0), 5); // held over Bluetooth
    // Several commands may have asked for control, but the vehicle grants it once.
    ASSERT_EQ(trace("grant").size(), 1);
    EXPECT_EQ(trace("grant").first().toObject().value("transport").toString(), "ble");

    ASSERT_TRUE(disconnectLink());
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(recordsOf("ble_state").size(), 2);
    const QJsonArray disconnects = trace("disconnect");
    ASSERT_EQ(disconnects.size(), 1);
    // The vehicle noted a proper goodbye and not a broken link.
    EXPECT_TRUE(disconnects.first().toObject().value("clean").toBool());
    EXPECT_TRUE(trace("dropped frame").isEmpty());
}

TEST_F(SimulatedVehicleLinkTest, BlankNamesAndAnExtraServiceAfterTheVehicleServiceStillDrive)
{
    ASSERT_TRUE(startSim());
    // Set before the search starts, so that the vehicle is already heard with blanks in its name
    // and discovered with the extra service.
    sim.control("ble-vehicle", {{"vehicleId", 301}, {"nameSpaces", true}, {"layout", "extra-service-after"}});
    BlueToothUtil::initWithSlaverDeviceName("TV-0301");
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovered == 1; }, 10000));
    // One more than the usual three, so the extra service really was there when the vehicle's was
    // chosen.
    ASSERT_EQ(BlueToothUtil::services->size(), 4);
    EXPECT_EQ(BlueToothUtil::vehicleService()->uuid, kVehicleService);
    ASSERT_TRUE(requestControl());
    EXPECT_TRUE(trace("dropped frame").isEmpty());
}

TEST_F(SimulatedVehicleLinkTest, GarbledStateFramesNeverReachThePanel)
{
    ASSERT_TRUE(startSim());
    // The vehicle works as usual, but its state frames arrive damaged.
    sim.control("ble-vehicle", {{"vehicleId", 301}, {"garble", true}});
    BlueToothUtil::initWithSlaverDeviceName("TV-0301");
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovered == 1; }, 10000));
    QTest::qWait(300);
    // From here on the list holds only frames that arrive while control is being asked for.
    frames.clear();
    // 1500 ms at 150 ms per command allows for about ten requests, enough for the vehicle to grant
    // control.
    EXPECT_FALSE(requestControl(1500));
    EXPECT_TRUE(frames.isEmpty());
    // Frames of the right length did arrive, so it was the checksum that kept them from the panel
    // and not silence on the air.
    EXPECT_EQ(BlueToothUtil::lastData.size(), 8);
    EXPECT_FALSE(ControlUtil::checkData(BlueToothUtil::lastData));
    EXPECT_FALSE(trace("grant").isEmpty()); // the vehicle granted; the phone never learnt it
}

TEST_F(SimulatedVehicleLinkTest, AVehicleDropIsALostLink)
{
    ASSERT_TRUE(startSim());
    BlueToothUtil::initWithSlaverDeviceName("TV-0301");
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovered == 1; }, 10000));
    ASSERT_TRUE(requestControl());
    // The vehicle breaks the link; the app has not asked for it.
    sim.control("ble-vehicle", {{"vehicleId", 301}, {"dropLink", true}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost == 1; }, kWaitMs));
    EXPECT_EQ(BlueToothUtil::currState().value(), ConnectState::disconnect);
    EXPECT_FALSE(ControlUtil::controlGranted);
    // This entry is what sets the drop apart from a requested disconnect, for which the vehicle
    // notes `clean` as true.
    EXPECT_FALSE(trace("disconnect").first().toObject().value("clean").toBool());
}

} // namespace
