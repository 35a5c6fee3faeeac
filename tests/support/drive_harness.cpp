/*
 * Runs the app's remote-driving pages in a test against an MQTT broker and a vehicle simulator,
 * over the cellular or the Bluetooth panel. start() comes first: it brings up broker, simulator,
 * services, plugins and scene, and marks where later reads of the simulator's trace begin. Opening
 * a page clears the previous drive's records and connects to the panel's signals, which note when
 * the drive began to end and when its link closed. The checks then compare these notes with the
 * commands the vehicle received and return the violations found.
 */
#include "support/drive_harness.h"

#include "support/start_fixture.h"
#include "data/models/user_model.h"
#include "data/models/vehicle_models.h"
#include "env/env.h"
#include "ble/client/ble_central.h"
#include "ble/native/ble_plugin.h"
#include "lock_screen/native/lock_screen_plugin.h"
#include "modules/third_vehicle_info/controllers/third_vehicle_info_controller.h"
#include "modules/third_vehicle_info/views/third_vehicle_info_view.h"
#include "modules/vehicle_ble_control/controllers/vehicle_ble_control_controller.h"
#include "modules/vehicle_ble_control/views/vehicle_ble_control_view.h"
#include "modules/vehicle_ble_control_new/controllers/vehicle_ble_control_new_controller.h"
#include "modules/vehicle_ble_control_new/views/vehicle_ble_control_new_view.h"
#include "drive/remote_control_panel_state.h"
#include "toolkit/plugin_registry.h"
#include "utils/blue_tooth_util.h"
#include "utils/control_util.h"
#include "modules/vehicle_control/controllers/vehicle_control_controller.h"
#include "modules/vehicle_control/views/vehicle_control_view.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "routes/app_pages.h"
#include "services/user_service.h"
#include "support/recording_map_view.h"
#include "utils/http_util.h"
#include "toolkit/binding.h"
#include "toolkit/lifecycle.h"
#include "widgets/dialog_util.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>

namespace drivetest {

namespace {

/// The view of the route on top; null when no route is shown.
pagekit::View *viewOnTop()
{
    pagekit::Route *route = pagekit::Navigator::instance().topRoute();
    return route ? route->view() : nullptr;
}

/// The page the drives start from, under the vehicle page's route name.
class BaseController : public pagekit::Controller
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    using Controller::Controller;
    [[nodiscard]] QString title() const { return QStringLiteral("vehicle page"); }
};

// Shares its name with app::ThirdVehicleInfoView, so code in this namespace must write app:: to
// reach the real page. start() shows this placeholder, and openVehiclePage() puts the real page in
// its place.
class ThirdVehicleInfoView : public pagekit::PageView<BaseController>
{
    Q_OBJECT
public:
    ThirdVehicleInfoView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml")))
    {
    }
};

// Both names follow from the id: 7 gives 无人车7 and TV-07, while 12 gives TV-012, because the zero
// is plain text and not padding.
app::VehicleModel fixtureVehicle(qint64 id)
{
    return app::VehicleModel::fromJson(QJsonObject{
        {"id", id}, {"name", QStringLiteral("无人车%1").arg(id)}, {"bleName", QStringLiteral("TV-0%1").arg(id)}});
}

} // namespace

DriveHarness::DriveHarness() = default;

// The link is dropped and the routes are removed first; the 50 ms of event loop then let deferred
// deletions run while the scene's root still exists. Only after that is the root destroyed.
DriveHarness::~DriveHarness()
{
    app::BlueToothUtil::disconnect();
    pagekit::Navigator::instance().reset();
    QTest::qWait(50);
    m_scene.root.reset();
}

// Returns an empty string once the placeholder page is up, otherwise a text naming the step that
// failed. Later steps use what earlier ones set up, so the first failure ends the start.
QString DriveHarness::start(qint64 vehicleId)
{
    m_vehicleId = vehicleId;
    if (QString error = m_broker.start(); !error.isEmpty())
        return QStringLiteral("broker: ") + error;
    // The same host and port go into the environment and into the simulator's --mqtt-url, so that
    // both sides can meet on one broker.
    qputenv("BOOTVANE_MQTT_HOST", MosquittoBroker::host().toUtf8());
    qputenv("BOOTVANE_MQTT_PORT", QByteArray::number(m_broker.port()));
    const QString mqttUrl = QStringLiteral("mqtt://%1:%2").arg(MosquittoBroker::host()).arg(m_broker.port());
    if (QString error = m_sim.start({QStringLiteral("--mqtt-url"), mqttUrl, QStringLiteral("--order-tick"),
                                     QStringLiteral("0"), QStringLiteral("--count-interval"), QStringLiteral("0")});
        !error.isEmpty())
        return QStringLiteral("simulator: ") + error;
    // A running simulator is not enough. MQTT does not pass an ordinary message on to a client
    // that subscribes later, so the wait asks for a connection and at least one subscription
    // before any drive can send commands.
    const bool subscribed = QTest::qWaitFor(
        [this] {
            const QJsonValue status = m_sim.control(QStringLiteral("rc-vehicle"));
            const QJsonValue mqtt = status[QStringLiteral("mqtt")];
            return mqtt[QStringLiteral("connected")].toBool()
                   && !mqtt[QStringLiteral("subscribed")].toArray().isEmpty();
        },
        kWaitMs);
    if (!subscribed)
        return QStringLiteral("the simulated vehicles did not subscribe on the broker");
    // trace() hands this number back as its starting point, so that entries from before this drive
    // session stay out of the checks.
    m_traceStart = m_sim.control(QStringLiteral("rc-trace"))[QStringLiteral("last")].toInt();

    // The app's services, with the station's vehicle manager logged in.
    if (!m_storage.isValid())
        return QStringLiteral("no temporary folder");
    // Both are process-wide singletons, so pages and services left by an earlier test have to go
    // before new ones are registered.
    pagekit::Navigator::instance().reset();
    pagekit::Container::instance().reset();
    starttest::installFakePlatform();
    app::UserService *users = apptest::startUserService(m_storage.path(), kWaitMs);
    if (!users)
        return QStringLiteral("no user service");
    // A fixed user for drives that need no real login; logIn() replaces it with the one the
    // simulator returns.
    users->setCurrentUser(app::UserModel::fromJson(QJsonObject{{"id", 10002},
                                                               {"name", "李车管"},
                                                               {"userType", 7},
                                                               {"token", "t"},
                                                               {"shopId", 101},
                                                               {"shopName", "望京配送站"}}));
    app::setApiBaseUrl(m_sim.baseUrl());
    // Bluetooth LE on the simulator's air, and the lock-screen query, as the app registers them.
    qputenv("BOOTVANE_BLE_BACKEND", "sim");
    // Set before the Bluetooth plugin is registered, so the address is in place whenever the
    // plugin looks for it.
    qputenv("BOOTVANE_BLE_SIM_URL", QStringLiteral("ws://127.0.0.1:%1/__sim/ble-air").arg(m_sim.port()).toUtf8());
    auto &messenger = toolkit::Binding::ensureInitialized().platformMessenger();
    // Registration takes a bare pointer, so the harness keeps the registrar as a member instead of
    // a local that would end with this function.
    m_bleRegistrar = std::make_unique<toolkit::PluginRegistrar>(QStringLiteral("BlePlugin"), &messenger);
    BlePlugin::registerWithRegistrar(m_bleRegistrar.get());
    plugins::BleCentral::restartEvents();
    m_lockRegistrar = std::make_unique<toolkit::PluginRegistrar>(QStringLiteral("LockScreenPlugin"), &messenger);
    LockScreenPlugin::registerWithRegistrar(m_lockRegistrar.get());
    LockScreenPlugin::setLockedForTesting(false);
    pagekit::Navigator::instance().setRoutes(app::AppPages::routes());

    // A landscape phone.
    if (QString error = m_scene.show(812, 375); !error.isEmpty())
        return error;
    pagekit::Navigator::instance().to(pagekit::builder<ThirdVehicleInfoView>(),
                                      {{QStringLiteral("vehicle"), QVariant::fromValue(fixtureVehicle(vehicleId))}});
    toolkit::Binding::ensureInitialized().notifyFrameSwapped();
    return {};
}

// Logs in over the simulator's HTTP interface in two steps: the bizId from the first reply has to
// go back together with the code in the second. An empty result means success, and a reply whose
// user has no token counts as a failure.
QString DriveHarness::logIn()
{
    const QString mobile = QStringLiteral("13800000002");
    std::optional<app::HttpUtil::Reply> code;
    QObject context;
    app::HttpUtil::create()->post(QStringLiteral("/login/get_verify_code_with_phone"), QVariantMap{{"mobile", mobile}},
                                  &context, [&](const app::HttpUtil::Reply &reply) { code = reply; });
    if (!QTest::qWaitFor([&] { return code.has_value(); }, kWaitMs) || !app::HttpUtil::succeeded(*code))
        return QStringLiteral("no SMS code");
    std::optional<app::HttpUtil::Reply> login;
    // One star of **code opens the optional and the other the reply itself. Both are valid here
    // only because the check above has returned on a timeout or a failed request.
    app::HttpUtil::create()->post(
        QStringLiteral("/login/login_with_verify_code"),
        QVariantMap{{"mobile", mobile}, {"bizId", (**code).value("bizId").toString()}, {"code", "1234"}}, &context,
        [&](const app::HttpUtil::Reply &reply) { login = reply; });
    if (!QTest::qWaitFor([&] { return login.has_value(); }, kWaitMs) || !app::HttpUtil::succeeded(*login))
        return QStringLiteral("the login was refused");
    const auto users = pagekit::Container::instance().find<app::UserService>();
    if (!users)
        return QStringLiteral("no user service");
    users->setCurrentUser(app::UserModel::fromJson((**login).value(QStringLiteral("userInfo")).toObject()));
    return users->currentUser().token ? QString() : QStringLiteral("no token");
}

// Needs start() to have run, since it replaces the page on top. Returns null when the view that
// ends up on top is not the real vehicle page.
app::ThirdVehicleInfoController *DriveHarness::openVehiclePage(qint64 vehicleId)
{
    // Created before the page is built and kept for the harness's life, so opening the page again
    // does not make a second recorder.
    if (!m_mapView)
        m_mapView = std::make_unique<testing_support::RecordingMapView>();
    auto &navigator = pagekit::Navigator::instance();
    // In place of the stand-in vehicle page (a page of the same name is never pushed over it).
    navigator.off(pagekit::builder<app::ThirdVehicleInfoView>(),
                  {{QStringLiteral("vehicle"), QVariant::fromValue(fixtureVehicle(vehicleId))}});
    toolkit::Binding::ensureInitialized().notifyFrameSwapped();
    auto *view = qobject_cast<app::ThirdVehicleInfoView *>(viewOnTop());
    if (!view)
        return nullptr;
    app::ThirdVehicleInfoController *page = view->controller();
    // A position in the station's area, as the map's own-position layer reports it.
    page->onLocationChanged(QVariantMap{{"latitude", 39.9975}, {"longitude", 116.465}});
    return page;
}

app::RemoteControlPanelState *DriveHarness::openCellular()
{
    pagekit::RouteOptions options;
    options.popGesture = false;
    pagekit::Navigator::instance().to(pagekit::builder<app::VehicleControlView>(),
                                      {{QStringLiteral("vehicle"), QVariant::fromValue(fixtureVehicle(m_vehicleId))}},
                                      options);
    return attachCellularPage();
}

// Works on whatever cellular page is on top, so it also serves a page that was opened by some
// other way than openCellular(). Returns null when a different view is on top or when no panel
// appears within kWaitMs.
app::RemoteControlPanelState *DriveHarness::attachCellularPage()
{
    toolkit::Binding::ensureInitialized().notifyFrameSwapped();
    auto *view = qobject_cast<app::VehicleControlView *>(viewOnTop());
    m_controller = view ? view->controller() : nullptr;
    if (!m_controller)
        return nullptr;
    // Has to come before the panel is connected below; clearing afterwards could wipe something
    // the new drive has already reported.
    forgetDrive();
    if (!QTest::qWaitFor([this] { return m_controller && m_controller->panel(); }, kWaitMs))
        return nullptr;
    attach(m_controller->panel());
    return m_panel;
}

void DriveHarness::attach(app::RemoteControlPanelState *panel)
{
    m_panel = panel;
    // Copied now so that driveCommands() can still pick out this drive's commands after the page
    // and its panel are gone.
    m_clientId = panel->clientId();
    // Only the first reason is kept. A repeated signal would otherwise move m_endingSequence
    // forward and so excuse throttle commands sent between the two.
    connect(panel, &app::RemoteControlPanelState::driveEnding, this, [this](const QString &reason) {
        if (m_endingReason)
            return;
        m_endingReason = reason;
        m_endingSequence = m_panel->endingSequence();
        m_endingTick = m_panel->tickNumber();
    });
    // Any close ends the wait in waitDriveOver(), but only one with the link still up counts as
    // clean. Without a connection no stop could have gone out, so checkInvariants() must not ask
    // for one.
    connect(panel, &app::RemoteControlPanelState::linkClosing, this, [this](bool connected) {
        m_linkClosed = true;
        m_closingTick = m_panel->tickNumber();
        if (connected)
            ++m_cleanDisconnects;
    });
    connect(panel, &app::RemoteControlPanelState::ticked, this, &DriveHarness::onTick);
}

// Starts a planned stall one tick early and, once it is over, notes the first tick that follows.
// The trigger is either a tick number from stallOver() or a countdown from stallOverCallback().
// With m_stallTick at 20, tick 19 starts the timer and the blocking begins 50 ms later, before
// tick 20 is due.
void DriveHarness::onTick(qint64 t)
{
    // The first test keeps the countdown from going below zero, so it reaches zero once per setup
    // and a finished countdown never fires again.
    const bool callbackDue = m_stallCallbacksLeft > 0 && --m_stallCallbacksLeft == 0;
    if (callbackDue || (m_stallTick >= 0 && t == m_stallTick - 1)) {
        // Copied so that another stallOver() call before the timer fires cannot change the length
        // of this stall.
        const auto length = m_stallLength;
        // Half a period later, so that the stall covers tick m_stallTick whole.
        QTimer::singleShot(50, this, [this, length] {
            // Spins on purpose instead of waiting in an event loop: no timer, signal or socket of
            // this thread is served until the time is up, which is what a frozen app looks like.
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < length.count()) {}
            m_stallDone = true;
        });
        // Disarmed at once, so that a later drive whose ticks reach the same number is not stalled
        // as well.
        m_stallTick = -1;
    } else if (m_stallDone && m_firstTickAfterStall < 0) {
        m_firstTickAfterStall = t;
    }
}

app::BleRemoteControlPanelState *DriveHarness::openBluetooth(bool landscape)
{
    pagekit::RouteOptions options;
    options.popGesture = false;
    const QVariantMap arguments{{QStringLiteral("vehicle"), QVariant::fromValue(fixtureVehicle(m_vehicleId))}};
    auto &navigator = pagekit::Navigator::instance();
    if (landscape)
        navigator.to(pagekit::builder<app::VehicleBleControlView>(), arguments, options);
    else
        navigator.to(pagekit::builder<app::VehicleBleControlNewView>(), arguments, options);
    return attachBluetoothPage();
}

// Accepts either Bluetooth page. Both controllers fit m_bleController, so the rest of the harness
// need not know which layout is open. Returns null for any other view or when no panel appears in
// time.
app::BleRemoteControlPanelState *DriveHarness::attachBluetoothPage()
{
    toolkit::Binding::ensureInitialized().notifyFrameSwapped();
    pagekit::View *view = viewOnTop();
    if (auto *landscape = qobject_cast<app::VehicleBleControlView *>(view))
        m_bleController = landscape->controller();
    else if (auto *portrait = qobject_cast<app::VehicleBleControlNewView *>(view))
        m_bleController = portrait->controller();
    else
        m_bleController = nullptr;
    if (!m_bleController)
        return nullptr;
    forgetDrive();
    // The page on top may belong to another vehicle than the one given to start(), so its own id
    // is preferred and m_vehicleId is the fallback. This must follow forgetDrive(), which sets the
    // id and m_bleSince back to 0.
    m_bleVehicleId = m_bleController->vehicle().id.value_or(m_vehicleId);
    // Its link's frames come after this point of the trace.
    m_bleSince = m_sim.control(QStringLiteral("rc-trace"))[QStringLiteral("last")].toInt();
    if (!QTest::qWaitFor([this] { return m_bleController && m_bleController->panel(); }, kWaitMs))
        return nullptr;
    attachBle(m_bleController->panel());
    return m_blePanel;
}

// Clears what one drive has recorded, so that a second drive in the same harness is judged by
// itself. Ticks go to -1, meaning none seen yet. The stall settings are left alone, which lets a
// test plan a stall before it opens the page.
void DriveHarness::forgetDrive()
{
    m_bleClient.clear();
    m_bleVehicleId = 0;
    m_bleSince = 0;
    m_bleStopsBeforeDrop = 0;
    m_bleDrops = 0;
    m_bleHeldAtDrop = false;
    m_endingReason.reset();
    m_endingSequence = 0;
    m_endingTick = -1;
    m_closingTick = -1;
    m_cleanDisconnects = 0;
    m_linkClosed = false;
}

void DriveHarness::attachBle(app::BleRemoteControlPanelState *panel)
{
    m_blePanel = panel;
    connect(panel, &app::BleRemoteControlPanelState::driveEnding, this, [this](const QString &reason) {
        if (m_endingReason)
            return;
        m_endingReason = reason;
        m_endingSequence = quint32(m_blePanel->endingSeq());
        m_endingTick = m_blePanel->tickNumber();
    });
    connect(panel, &app::BleRemoteControlPanelState::linkDropping, this, [this](bool stopSent) {
        m_linkClosed = true;
        m_closingTick = m_blePanel->tickNumber();
        ++m_bleDrops;
        // Read at the moment of the drop, since the flag may change once the link is gone.
        // checkBleInvariants() demands a final stop only if control was held here.
        m_bleHeldAtDrop = app::ControlUtil::controlGranted;
        if (stopSent)
            ++m_bleStopsBeforeDrop;
    });
    connect(panel, &app::BleRemoteControlPanelState::ticked, this, &DriveHarness::onTick);
}

QJsonValue DriveHarness::bleKnobs(const QVariantMap &knobs)
{
    QVariantMap arguments = knobs;
    // Inserted last, so it replaces any vehicleId the caller passed and the settings go to this
    // harness's vehicle.
    arguments.insert(QStringLiteral("vehicleId"), m_vehicleId);
    return m_sim.control(QStringLiteral("ble-vehicle"), arguments);
}

// Finds the link's client id in the trace and keeps it until forgetDrive(). Before the first
// command has arrived the result is empty and nothing is kept, so a later call looks again.
QString DriveHarness::bleClientId()
{
    if (!m_bleClient.isEmpty())
        return m_bleClient;
    // The link of this drive: the first BLE command's client in the trace of its vehicle.
    const qint64 vehicle = m_bleVehicleId > 0 ? m_bleVehicleId : m_vehicleId;
    // The sequence test at the end skips commands from earlier links to the same vehicle, which
    // would otherwise supply the wrong client.
    for (const QJsonValue &entry : trace()) {
        if (entry[QStringLiteral("kind")].toString() == QStringLiteral("command")
            && entry[QStringLiteral("transport")].toString() == QStringLiteral("ble")
            && entry[QStringLiteral("vehicleId")].toInteger() == vehicle
            && entry[QStringLiteral("seq")].toInt() > m_bleSince) {
            m_bleClient = entry[QStringLiteral("clientId")].toString();
            return m_bleClient;
        }
    }
    return {};
}

// Returns the frames of this drive's link in trace order, each with an added fullSeq. The frame's
// own number repeats after 100 frames, so it cannot be compared with m_endingSequence directly.
QList<QJsonObject> DriveHarness::bleFrames()
{
    QList<QJsonObject> frames;
    const QString client = bleClientId();
    qint64 fullSeq = 0;
    int previousByte = -1;
    for (const QJsonValue &entry : trace()) {
        const QJsonObject e = entry.toObject();
        if (e.value("kind").toString() != QStringLiteral("command") || e.value("clientId").toString() != client)
            continue;
        QJsonObject fields = e.value("fields").toObject();
        // Each step is the difference of two bytes brought into 0 to 99. A first byte of 16 gives
        // 1. After byte 114 (frame 99) comes 15 (frame 100): (15 - 114) % 100 is -99, and adding
        // 100 makes the step 1. The addition is needed because % keeps the minus sign in C++. Up
        // to 99 steps between two received frames are told apart.
        const int byte = fields.value("seq").toInt();
        // The frame carries seq % 100 + 15; the first frame of a drive has seq 1.
        fullSeq = previousByte < 0 ? byte - 15 : fullSeq + ((byte - previousByte) % 100 + 100) % 100;
        previousByte = byte;
        fields.insert(QStringLiteral("fullSeq"), double(fullSeq));
        frames.append(fields);
    }
    return frames;
}

// Counts from the simulator's side, unlike m_cleanDisconnects, which comes from the app's own
// signal.
int DriveHarness::bleCleanDisconnects()
{
    const QString client = bleClientId();
    int count = 0;
    for (const QJsonValue &entry : trace()) {
        if (entry[QStringLiteral("kind")].toString() == QStringLiteral("disconnect")
            && entry[QStringLiteral("clientId")].toString() == client && entry[QStringLiteral("clean")].toBool())
            ++count;
    }
    return count;
}

// Joins two views of one drive: the frames the vehicle received and the moments the panel
// reported. Call it after the drive has ended, as the last frame received is taken for the final
// one.
QStringList DriveHarness::checkBleInvariants()
{
    QStringList violations;
    QTest::qWait(400); // what is in flight reaches the vehicle
    const QList<QJsonObject> frames = bleFrames();
    // A Bluetooth stop has no control request, brake 30, and throttle and steering at 0. The
    // cellular commands have other fields, which isStop() covers.
    const auto isStopFrame = [](const QJsonObject &f) {
        return !f.value("requestControl").toBool() && f.value("brake").toInt() == 30 && f.value("throttle").toInt() == 0
               && f.value("steer").toInt() == 0;
    };
    // 1. A stop before every deliberate drop while control was held.
    if (bleCleanDisconnects() > 0 && m_bleHeldAtDrop) {
        if (frames.isEmpty() || !isStopFrame(frames.last()))
            violations << QStringLiteral("the last frame before the app dropped the link is no stop");
    }
    // 2. No throttle once the drive began to end.
    if (m_endingReason) {
        // The frame numbered m_endingSequence may still carry throttle. If that number is 40,
        // frame 41 is the first that must have throttle 0.
        for (const QJsonObject &f : frames) {
            if (f.value("fullSeq").toDouble() > m_endingSequence && f.value("throttle").toInt() != 0)
                violations << QStringLiteral("frame %1 after the drive began to end (%2) carries throttle %3")
                                  .arg(f.value("fullSeq").toDouble())
                                  .arg(*m_endingReason)
                                  .arg(f.value("throttle").toInt());
        }
    }
    // 3. Exits survive stalls.
    if (m_stallDone && m_firstTickAfterStall < 0)
        violations << QStringLiteral("no tick came after the stall");
    return violations;
}

// Serves both kinds of drive: control held by either controller ends the wait.
bool DriveHarness::waitGranted()
{
    return QTest::qWaitFor(
        [this] {
            return (m_controller && m_controller->controlObtained())
                   || (m_bleController && m_bleController->controlObtained());
        },
        kWaitMs);
}

// The limit is longer than kWaitMs's use elsewhere suggests because ticks are counted one by one:
// at 100 ms each, 20 seconds leave room for about 200, less the length of any stall.
bool DriveHarness::waitTick(qint64 tick)
{
    return QTest::qWaitFor(
        [&] { return (m_panel && m_panel->tickNumber() >= tick) || (m_blePanel && m_blePanel->tickNumber() >= tick); },
        20000);
}

bool DriveHarness::waitEnding()
{
    return QTest::qWaitFor([this] { return m_endingReason.has_value(); }, kWaitMs);
}

// Two things must both have happened, in either order: the link has closed, and none of the three
// driving pages is the current route. Looking at one alone could end the wait with the page or the
// link still there.
bool DriveHarness::waitDriveOver()
{
    return QTest::qWaitFor(
        [this] {
            const QString route = pagekit::Navigator::instance().currentRoute();
            return m_linkClosed && route != QStringLiteral("/VehicleControlView")
                   && route != QStringLiteral("/VehicleBleControlView")
                   && route != QStringLiteral("/VehicleBleControlNewView");
        },
        20000);
}

void DriveHarness::killBroker()
{
    m_broker.kill();
}

QString DriveHarness::restartBroker()
{
    return m_broker.restart();
}

void DriveHarness::stallOverCallback(int callbacks, std::chrono::milliseconds length)
{
    // Called first because stallOver() sets the countdown to 0; the other way round the value
    // below would be lost. The -1 switches the tick-number trigger off.
    stallOver(-1, length);
    // With callbacks at 3 the countdown starts at 2, the second tick from now brings it to 0, and
    // the blocking covers the third. The value has to be at least 2, since a stall is launched
    // from the tick before it.
    m_stallCallbacksLeft = callbacks - 1;
}

// Leaves just one trigger armed and forgets the outcome of an earlier stall, so the checks speak
// only about the newest one.
void DriveHarness::stallOver(qint64 tick, std::chrono::milliseconds length)
{
    m_stallCallbacksLeft = 0;
    m_stallTick = tick;
    m_stallLength = length;
    m_stallDone = false;
    m_firstTickAfterStall = -1;
}

void DriveHarness::setLifecycle(toolkit::AppLifecycleState state)
{
    toolkit::Lifecycle::instance().setState(state);
}

void DriveHarness::openForeignDialog()
{
    app::DialogOptions options;
    options.title = QStringLiteral("别的提示");
    m_foreignDialog = app::DialogUtil::showDialog(options);
}

void DriveHarness::closeForeignDialog()
{
    if (m_foreignDialog)
        pagekit::Navigator::instance().removeRoute(m_foreignDialog);
}

// Takes a driving page away from outside, wherever it lies in the stack. It returns right after
// the removal, so the loop does not go on over a list that has just changed.
void DriveHarness::closePage()
{
    auto &navigator = pagekit::Navigator::instance();
    for (pagekit::Route *route : navigator.routes()) {
        if (route->name() == QStringLiteral("/VehicleControlView")
            || route->name() == QStringLiteral("/VehicleBleControlView")
            || route->name() == QStringLiteral("/VehicleBleControlNewView")) {
            navigator.removeRoute(route);
            return;
        }
    }
}

QJsonValue DriveHarness::vehicleKnobs(const QVariantMap &knobs)
{
    QVariantMap arguments = knobs;
    arguments.insert(QStringLiteral("vehicleId"), m_vehicleId);
    return m_sim.control(QStringLiteral("rc-vehicle"), arguments);
}

QJsonArray DriveHarness::trace()
{
    // Each call asks the simulator again, so two calls can differ while commands are still on
    // their way. That is why the checks pause before they read.
    return m_sim
        .control(QStringLiteral("rc-trace"), {{QStringLiteral("since"), m_traceStart}})[QStringLiteral("entries")]
        .toArray();
}

QList<QJsonObject> DriveHarness::driveCommands()
{
    QList<QJsonObject> commands;
    // The trace holds client ids as text, so the number is converted once for the comparison.
    const QString clientId = QString::number(m_clientId);
    for (const QJsonValue &entry : trace()) {
        const QJsonObject e = entry.toObject();
        if (e.value("kind").toString() == QStringLiteral("command")
            && e.value("transport").toString() == QStringLiteral("mqtt") && e.value("clientId").toString() == clientId)
            commands.append(e.value("fields").toObject());
    }
    return commands;
}

qint64 DriveHarness::nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QList<qint64> DriveHarness::commandArrivals()
{
    // A Bluetooth drive's link, else this cellular drive's client.
    const bool ble = m_blePanel || m_bleController;
    // If a Bluetooth panel or controller is attached it decides the choice, even when a cellular
    // drive came before it in the same harness.
    const QString client = ble ? bleClientId() : QString::number(m_clientId);
    QList<qint64> arrivals;
    for (const QJsonValue &entry : trace()) {
        const QJsonObject e = entry.toObject();
        if (e.value("kind").toString() == QStringLiteral("command")
            && e.value("transport").toString() == (ble ? QStringLiteral("ble") : QStringLiteral("mqtt"))
            && e.value("clientId").toString() == client)
            arrivals.append(qint64(e.value("at").toDouble()));
    }
    return arrivals;
}

// Takes whole gaps that touch the window, including one that begins before it or ends after it.
// For arrivals at 1000, 1100, 1900 and 2000 and a window from 1200 to 1500, only the pair 1100 and
// 1900 counts, which gives 800. Fewer than two arrivals give 0.
qint64 DriveHarness::longestCommandGap(qint64 fromMs, qint64 toMs)
{
    const QList<qint64> arrivals = commandArrivals();
    qint64 longest = 0;
    for (qsizetype i = 1; i < arrivals.size(); ++i) {
        if (arrivals.at(i) >= fromMs && arrivals.at(i - 1) <= toMs)
            longest = std::max(longest, arrivals.at(i) - arrivals.at(i - 1));
    }
    return longest;
}

// The defaults are chosen so that a missing field fails the test: an absent throttle reads as -1,
// an absent enableRemoteEngage as true and an absent parkingBrake as false. A half-filled command
// can therefore not pass as a stop.
bool DriveHarness::isStop(const QJsonObject &f)
{
    return f.value("throttle").toDouble(-1) == 0 && f.value("brake").toDouble() == 30
           && f.value("steeringTarget").toDouble(-1) == 0
           && f.value("drivingMode").toString() == QStringLiteral("READY")
           && f.value("enableRemoteEngage").toBool(true) == false && f.value("parkingBrake").toBool(false) == true;
}

// The cellular counterpart of checkBleInvariants(), to be called once the drive is over. An empty
// list means that none of the rules below was found broken.
QStringList DriveHarness::checkInvariants()
{
    QStringList violations;
    QTest::qWait(300); // what is in flight reaches the vehicle
    const QJsonArray entries = trace();
    const QList<QJsonObject> commands = driveCommands();

    // 1. Stop before disconnect, and no will.
    if (m_cleanDisconnects > 0) {
        // Reported separately because last() may not be called on an empty list.
        if (commands.isEmpty())
            violations << QStringLiteral("a clean disconnect, but no command of the drive reached the vehicle");
        else if (!isStop(commands.last()))
            violations << QStringLiteral("the last command before the clean disconnect is no stop: ")
                              + QString::fromUtf8(QJsonDocument(commands.last()).toJson(QJsonDocument::Compact));
    }
    // Looks at the whole trace and not only at this drive's client, so a will left by any client
    // since start() is reported.
    for (const QJsonValue &entry : entries) {
        if (entry[QStringLiteral("kind")].toString() == QStringLiteral("will"))
            violations << QStringLiteral("a will message reached the vehicles");
    }

    // 2. No throttle once the drive began to end.
    if (m_endingReason) {
        for (const QJsonObject &f : commands) {
            // The number lies in the nested header object and is read as a double because JSON
            // numbers come that way; a double holds every 32-bit value exactly. Commands up to and
            // including m_endingSequence may still carry throttle.
            const auto sequence = quint32(f.value("header").toObject().value("sequenceNum").toDouble());
            if (sequence > m_endingSequence && f.value("throttle").toDouble() != 0)
                violations << QStringLiteral("command %1 after the drive began to end (%2) carries throttle %3")
                                  .arg(sequence)
                                  .arg(*m_endingReason)
                                  .arg(f.value("throttle").toDouble());
        }
    }

    // 3. Exits survive stalls (when a stall was placed).
    if (m_stallDone) {
        // m_stallDone turns true when the blocking ends, so a value still at -1 here means the
        // panel has not ticked since then.
        if (m_firstTickAfterStall < 0)
            violations << QStringLiteral("no tick came after the stall");
    }
    return violations;
}

} // namespace drivetest

#include "drive_harness.moc"
