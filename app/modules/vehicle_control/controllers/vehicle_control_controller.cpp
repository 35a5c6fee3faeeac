/*
 * Runs one remote drive over MQTT for the page's lifetime. onInit() takes the vehicle and the
 * page's route, onReady() asks for landscape, and setLandscape(true) then builds the panel and
 * starts it. Every ending goes through removePanel(), which lets the panel shut down while the
 * client is still connected. m_panelDone bars a second panel and m_closed makes late lifecycle
 * calls return early.
 */
#include "modules/vehicle_control/controllers/vehicle_control_controller.h"

#include "drive/drive_page_switches.h"
#include "drive/remote_control_page_hooks.h"
#include "drive/remote_control_transport.h"
#include "utils/running_drives.h"
#include "mqtt/mqtt_client.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "services/user_service.h"
#include "lock_screen/client/lock_screen.h"
#include "toolkit/binding.h"

#include <QLoggingCategory>

namespace app {

namespace {

Q_LOGGING_CATEGORY(ControlPageLog, "app.remotecontrol.page")

VehicleControlController::PanelEnvironmentFactory &environmentFactory()
{
    // Built on first use and empty until a test sets it; setLandscape() tests it for emptiness.
    static VehicleControlController::PanelEnvironmentFactory factory;
    return factory;
}

} // namespace

VehicleControlController::VehicleControlController(QObject *parent)
    : FullLifeCycleController(parent)
    , m_client(std::make_unique<mqtt::MqttClient>())
{
}

VehicleControlController::~VehicleControlController()
{
    // Covers destruction without onClose(), so the registry keeps no callback into a dead object.
    RunningDrives::remove(this);
    if (!m_closed)
        removePanel(QStringLiteral("page destroyed"));
}

void VehicleControlController::setPanelEnvironmentFactoryForTesting(PanelEnvironmentFactory factory)
{
    environmentFactory() = std::move(factory);
}

void VehicleControlController::onInit()
{
    auto &navigator = pagekit::Navigator::instance();
    // Kept so that leavePage() can later tell whether this page is still on top.
    m_route = navigator.buildingRoute();
    m_client->setAutoReconnect(true);
    m_vehicle = navigator.arguments().value(QStringLiteral("vehicle")).value<VehicleModel>();
    if (!m_vehicle.id) {
        // Every opener passes a vehicle with an id; without one nothing can be driven.
        qCInfo(ControlPageLog) << "no vehicle id: leaving without a drive";
        // Set before the queued exit, so onReady() and setLandscape() do nothing in the meantime.
        m_panelDone = true;
        m_client->setAutoReconnect(false);
        QPointer<VehicleControlController> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->leavePage();
            },
            Qt::QueuedConnection);
        return;
    }
    m_vehicleId = *m_vehicle.id;
    // A page opened over this one from outside (a link, a notification) ends this drive first.
    RunningDrives::add(this, [this](const std::function<void()> &ended) {
        // ended() runs even when the page is already closed and this call returns at once, so the
        // opener is never left waiting.
        endDriveAndLeave(QStringLiteral("another page opens"));
        ended();
    });
}

void VehicleControlController::onReady()
{
    if (m_panelDone)
        return;
    allowOrientations(toolkit::LandscapeRight);
}

void VehicleControlController::setLandscape(bool landscape)
{
    // Turning to portrait after a drive ends it for good; portrait before the first panel changes
    // nothing, because removePanel() returns early.
    if (!landscape) {
        removePanel(QStringLiteral("portrait"));
        return;
    }
    if (m_panel || m_panelDone || m_closed)
        return;
    RemoteControlPanelState::Environment environment;
    if (environmentFactory()) {
        environment = environmentFactory()(this);
    }
    // The transport gets a plain pointer; the controller keeps ownership of the client.
    if (!environment.transport)
        environment.transport = std::make_unique<MqttRemoteControlTransport>(m_client.get(), m_vehicleId);
    if (!environment.hooks.pageIsTop) {
        environment.hooks = RemoteControlPanelState::appHooks(m_route);
        // Before the beat starts: the drive's dialogs must open over it without holding it up.
        prepareRemoteControlDialogs(this, m_route);
    }
    qint64 userId = 0;
    if (const auto users = pagekit::Container::instance().find<UserService>())
        userId = users->currentUser().id.value_or(0);
    m_panel = new RemoteControlPanelState(m_vehicleId, vehicleName(), userId, storedKeyControl(),
                                          std::move(environment), this);
    connect(m_panel, &RemoteControlPanelState::controlObtainedChanged, this, [this] {
        // One-way: the panel's first change signal sets the flag, and nothing here clears it.
        if (!m_controlObtained) {
            m_controlObtained = true;
            Q_EMIT controlObtainedChanged();
        }
    });
    Q_EMIT panelChanged();
    // Announced before firstShow(), so listeners are attached when the drive starts.
    Q_EMIT panelCreated(m_panel);
    m_panel->firstShow();
}

void VehicleControlController::quitPanel()
{
    if (m_panel)
        m_panel->quitFromPage();
}

void VehicleControlController::setKeyControl(bool on)
{
    switchKeyControl(m_panel.data(), on);
}

void VehicleControlController::requestSafety(bool on)
{
    requestPanelSafety(this, m_panel, on, m_safetyDialog);
}

void VehicleControlController::removePanel(const QString &reason)
{
    if (!m_panel)
        return;
    // Set before shutdown(), so a turn of the screen during it cannot build another panel.
    m_panelDone = true;
    RemoteControlPanelState *panel = m_panel;
    panel->shutdown(reason);
    // Cleared before the signal so readers see no panel; deleteLater() keeps the object alive for
    // callers still on the stack.
    m_panel = nullptr;
    Q_EMIT panelChanged();
    panel->deleteLater();
}

void VehicleControlController::endLink(const QString &reason)
{
    // The drive's own dialogs go with it; another dialog of the app stays.
    if (auto *dialog = qobject_cast<pagekit::Route *>(m_safetyDialog.data()))
        pagekit::Navigator::instance().removeRoute(dialog);
    // The panel's stop goes out before the client disconnects.
    removePanel(reason);
    // Needed when no panel ever existed, since removePanel() then leaves the flag unset.
    // Reconnection goes off before the disconnect so that it cannot undo it.
    m_panelDone = true;
    m_client->setAutoReconnect(false);
    if (m_client->connectionState() != mqtt::MqttClient::State::Disconnected)
        m_client->disconnectFromBroker();
}

void VehicleControlController::leavePage()
{
    auto *route = qobject_cast<pagekit::Route *>(m_route.data());
    auto &navigator = pagekit::Navigator::instance();
    // With another route on top the page stays where it is.
    if (route && navigator.topRoute() == route)
        navigator.removeRoute(route);
}

void VehicleControlController::endDriveAndLeave(const QString &reason)
{
    if (m_closed)
        return;
    // The panel quits while its transport can still send; endLink() comes after.
    quitPanel();
    allowOrientations(toolkit::PortraitUp);
    endLink(reason);
    leavePage();
}

void VehicleControlController::onPaused()
{
    if (m_closed)
        return;
    endDriveAndLeave(QStringLiteral("background"));
    qCInfo(ControlPageLog).noquote() << "应用程序进入后台";
}

void VehicleControlController::onInactive()
{
    if (m_closed)
        return;
    // The lock answer may come after the page has closed or gone, hence both checks. Becoming
    // inactive without a lock leaves the drive running.
    const QPointer<VehicleControlController> self(this);
    plugins::LockScreen::isLocked(this, [self](bool locked) {
        if (self && locked && !self->m_closed) {
            self->endLink(QStringLiteral("screen locked"));
            self->leavePage();
        }
    });
}

void VehicleControlController::onResumed()
{
    if (m_closed)
        return;
    // A page still open on return does not resume its drive. Repeating endLink() is harmless: the
    // panel is already null and the connection state is checked.
    endLink(QStringLiteral("resumed"));
    leavePage();
}

void VehicleControlController::onClose()
{
    // Set first, so pause, resume and lock answers arriving during the teardown return early.
    m_closed = true;
    RunningDrives::remove(this);
    endLink(QStringLiteral("page closed"));
    allowOrientations(toolkit::PortraitUp);
}

} // namespace app
