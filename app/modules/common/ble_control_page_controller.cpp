/*
 * Ties a Bluetooth drive to the life of its page. Init stores the route and the vehicle, starts
 * the take-over timer and registers the drive; showPanel then builds the panel from that stored
 * state. The timer, the panel's hooks, the registered callback and the pause, lock and resume
 * events lead to exitControl or endDriveAndLeave, and both go through stopDrive. The alive and
 * navigated flags hold back late callbacks and a second navigation.
 */
#include "modules/common/ble_control_page_controller.h"

#include "lock_screen/client/lock_screen.h"
#include "drive/drive_page_switches.h"
#include "drive/remote_control_page_hooks.h"
#include "utils/running_drives.h"
#include "pagekit/navigator.h"
#include "toolkit/binding.h"
#include "utils/blue_tooth_util.h"
#include "utils/control_util.h"
#include "utils/log_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

namespace app {

namespace {

// One factory for the whole process, empty until a test sets it; showPanel then starts from a
// default environment.
BleControlPageController::PanelEnvironmentFactory &environmentFactory()
{
    static BleControlPageController::PanelEnvironmentFactory factory;
    return factory;
}

std::chrono::milliseconds &takeOverLimit()
{
    static std::chrono::milliseconds limit = BleControlPageController::kTakeOverLimit;
    return limit;
}

} // namespace

BleControlPageController::BleControlPageController(BleRemoteControlPanelState::Variant variant, QObject *parent)
    : FullLifeCycleController(parent)
    , m_variant(variant)
{
    m_takeOverLimit.setSingleShot(true);
    connect(&m_takeOverLimit, &QTimer::timeout, this, [this] {
        // A drive that has been granted control outlives the limit, and a covered page is left
        // alone.
        if (!ControlUtil::controlGranted && m_isAlive && isCurrentPage())
            exitControl();
    });
    connect(&BlueToothUtil::currState(), &BleConnectStateValue::valueChanged, this,
            &BleControlPageController::connectStateChanged);
}

void BleControlPageController::setPanelEnvironmentFactoryForTesting(PanelEnvironmentFactory factory)
{
    environmentFactory() = std::move(factory);
}

void BleControlPageController::setTakeOverLimitForTesting(std::chrono::milliseconds limit)
{
    // Read when a page initialises, so a changed limit affects only pages opened afterwards.
    takeOverLimit() = limit;
}

int BleControlPageController::connectState() const
{
    return BlueToothUtil::currState().valueIndex();
}

QString BleControlPageController::connectTextFor(int state)
{
    switch (static_cast<ConnectState>(state)) {
    case ConnectState::search:
        return QStringLiteral("正在搜索车辆");
    case ConnectState::connecting:
        return QStringLiteral("已发现设备,正在连接");
    case ConnectState::connected:
        return QStringLiteral("已连接,正在请求控制");
    case ConnectState::disconnect:
        return QString();
    }
    return QString();
}

QString BleControlPageController::connectText() const
{
    return connectTextFor(connectState());
}

void BleControlPageController::onInit()
{
    auto &navigator = pagekit::Navigator::instance();
    // Kept because this is the route later checked and removed. The pointer clears itself if the
    // route is destroyed, and isCurrentPage then answers false.
    m_route = navigator.buildingRoute();
    m_isAlive = true;
    const QVariantMap arguments = navigator.arguments();
    m_vehicle = arguments.value(QStringLiteral("vehicle")).value<VehicleModel>();
    LogUtil::recordLog(QStringLiteral("enter_ble_page"), {});
    m_returnScheme = arguments.value(QStringLiteral("returnScheme")).toString();
    m_takeOverLimit.start(takeOverLimit());
    // A page opened over this one from outside (a link, a notification) ends this drive first,
    // and waits until the Bluetooth link is down before another page may start one.
    RunningDrives::add(this, [this](std::function<void()> ended) {
        endDriveAndLeave();
        // Needed beside the leave above, since this call takes the callback to run once the link
        // is down.
        BlueToothUtil::disconnect(std::move(ended));
    });
}

bool BleControlPageController::isCurrentPage() const
{
    auto *route = qobject_cast<pagekit::Route *>(m_route.data());
    return route && route->isActive() && pagekit::Navigator::instance().currentRoute() == route->name();
}

void BleControlPageController::showPanel()
{
    if (m_panel || !m_isAlive)
        return;
    BleRemoteControlPanelState::Environment environment;
    if (environmentFactory())
        environment = environmentFactory()(this);
    // A factory that fills in pageIsTop keeps its own hooks, and the dialog preparation is skipped
    // with them.
    if (!environment.hooks.pageIsTop) {
        const QPointer<BleControlPageController> self(this);
        environment.hooks = BlePageHooks::app(m_route, [self] {
            if (self)
                self->exitControl();
        });
        // Before the beat starts: the drive's dialogs must open over it without holding it up.
        prepareRemoteControlDialogs(this, m_route);
    }
    m_panel = new BleRemoteControlPanelState(m_variant, vehicleName(), m_vehicle.bleName.value_or(QString()),
                                             storedKeyControl(), std::move(environment), this);
    // Latched: the flag goes up with the panel's first signal and is not lowered again, so the
    // page's own signal goes out at most once.
    connect(m_panel, &BleRemoteControlPanelState::controlObtainedChanged, this, [this] {
        if (!m_controlObtained) {
            m_controlObtained = true;
            Q_EMIT controlObtainedChanged();
        }
    });
    // Announced before firstShow, so listeners can connect to the panel before the drive begins.
    Q_EMIT panelChanged();
    Q_EMIT panelCreated(m_panel);
    m_panel->firstShow();
}

void BleControlPageController::stopDrive(const QString &reason)
{
    Q_UNUSED(reason);
    closeOwnDialogs();
    // Before showPanel has run there is no panel to send a stop, so only the link is dropped.
    if (m_panel)
        m_panel->sendStopAndDisconnect();
    else
        BlueToothUtil::disconnect();
}

void BleControlPageController::exitControl()
{
    allowOrientations(toolkit::PortraitUp);
    stopDrive(QStringLiteral("exit"));
    // The stop above runs on each call; only the navigation is limited to once, and to the current
    // page.
    if (m_navigated || !isCurrentPage())
        return;
    // Set before navigating, because leaving may trigger lifecycle calls that come back here.
    m_navigated = true;
    auto &navigator = pagekit::Navigator::instance();
    if (!m_returnScheme.isEmpty()) {
        if (auto *route = qobject_cast<pagekit::Route *>(m_route.data()))
            navigator.removeRoute(route);
        return;
    }
    // A vehicle page still in the stack below (this page was opened over it by a link) keeps its
    // controller, but the new vehicle page must not be handed that one: it shows this vehicle.
    PageRegistry::withdrawController(PageRoutes::kThirdVehicleInfo);
    PageRegistry::off(PageRoutes::kThirdVehicleInfo, {{QStringLiteral("vehicle"), QVariant::fromValue(m_vehicle)}});
}

void BleControlPageController::setKeyControl(bool on)
{
    switchKeyControl(m_panel.data(), on);
}

void BleControlPageController::requestSafety(bool on)
{
    requestPanelSafety(this, m_panel, on, m_safetyDialog);
}

void BleControlPageController::closeOwnDialogs()
{
    closeRemoteControlDialog(m_safetyDialog);
    // The panel closes its idle dialog when it stops.
}

void BleControlPageController::onClose()
{
    // Cleared first, so that a lock-state answer arriving from now on does nothing.
    m_isAlive = false;
    RunningDrives::remove(this);
    m_takeOverLimit.stop();
    // Whatever removed the page, the drive stops and the link goes with it.
    stopDrive(QStringLiteral("page closed"));
    allowOrientations(toolkit::PortraitUp);
}

void BleControlPageController::onPaused()
{
    endDriveAndLeave();
}

void BleControlPageController::endDriveAndLeave()
{
    if (!m_isAlive)
        return;
    // The panel quits before the stop goes out. A covered page ends its drive here but stays in
    // the stack; only the current one goes on to exitControl.
    if (m_panel)
        m_panel->quitFromPage();
    allowOrientations(toolkit::PortraitUp);
    stopDrive(QStringLiteral("background"));
    if (isCurrentPage())
        exitControl();
}

void BleControlPageController::onInactive()
{
    if (!m_isAlive)
        return;
    const QPointer<BleControlPageController> self(this);
    // Going inactive need not mean leaving, so the drive ends only if the screen is locked. The
    // answer comes through a callback, by which time the page may be gone or covered, hence the
    // checks.
    plugins::LockScreen::isLocked(this, [self](bool locked) {
        if (self && locked && self->m_isAlive && self->isCurrentPage())
            self->exitControl();
    });
}

void BleControlPageController::onResumed()
{
    // A page that comes back to the front does not take up its drive again; it leaves.
    if (m_isAlive && isCurrentPage())
        exitControl();
}

} // namespace app
