/*
 * Backs the bottom sheets for control choices, power waiting and start-up progress. Each view
 * names a QML file and creates a state object that it passes to QML as "sheet". The start-up state
 * listens to a VehicleObservable and reduces each new vehicle to one StartUpStatus, from which
 * pictures and colours are computed when read. Closing from the states goes through the pagekit
 * navigator, not through the views.
 */
#include "widgets/vehicle_sheets.h"

#include "pagekit/navigator.h"
#include "utils/ui_util.h"
#include "widgets/common_sheets.h"

namespace app {

namespace {

constexpr QRgb kAhead = 0xff98989a;
constexpr QRgb kUnderWay = 0xff0855f2;
constexpr QRgb kDone = 0xff333333;
constexpr QRgb kPrimary = 0xff0855f2;

/// The pictures of one step: before its turn, at its turn, after it.
struct StepImages
{
    const char *before;
    const char *during;
    const char *after;
};

// One row per step in display order; startUpStepImage() reads row position - 1, so reordering the
// rows would change which step shows which picture.
constexpr StepImages kStepImages[] = {
    {"assets/images/starting.gif", "assets/images/starting.gif", "assets/images/started.png"},
    {"assets/images/wait_network_connnect.png", "assets/images/connecting.gif", "assets/images/network_connected.png"},
    {"assets/images/wait_initialization.png", "assets/images/Initializing.gif",
     "assets/images/Initializion_completed.png"},
};

} // namespace

VehicleObservable::VehicleObservable(VehicleModel vehicle, QObject *parent)
    : QObject(parent)
    , m_vehicle(std::move(vehicle))
{
}

void VehicleObservable::setVehicle(VehicleModel vehicle)
{
    m_vehicle = std::move(vehicle);
    Q_EMIT vehicleChanged();
}

QString startUpStatusName(StartUpStatus status)
{
    switch (status) {
    case StartUpStatus::power_off:
        return QStringLiteral("StartUpStatus.power_off");
    case StartUpStatus::starting:
        return QStringLiteral("StartUpStatus.starting");
    case StartUpStatus::connecting:
        return QStringLiteral("StartUpStatus.connecting");
    case StartUpStatus::Initializing:
        return QStringLiteral("StartUpStatus.Initializing");
    case StartUpStatus::completed:
        return QStringLiteral("StartUpStatus.completed");
    }
    return {};
}

StartUpStatus startUpStatusOf(const VehicleModel &vehicle)
{
    // The tests run from the furthest progress backwards and the first match wins. A vehicle with
    // networkStatus 1 that still reports Shutdown is therefore Initializing, not starting. A
    // missing operateAble counts as false.
    if (vehicle.operateAble.value_or(false))
        return StartUpStatus::completed;
    if (vehicle.networkStatus == 1)
        return StartUpStatus::Initializing;
    if (vehicle.openStatus == VehicleStatus::Startup)
        return StartUpStatus::connecting;
    // Shutdown counts as starting, so the first step already shows as under way before the vehicle
    // reports any change.
    if (vehicle.openStatus == VehicleStatus::Shutdown || vehicle.openStatus == VehicleStatus::StartupInProgress)
        return StartUpStatus::starting;
    return StartUpStatus::power_off;
}

QString startUpStepImage(StartUpStatus status, int position)
{
    // Also guards the table lookup below, which has rows for positions 1 to 3 only.
    if (position < 1 || position > 3)
        return {};
    const StepImages &images = kStepImages[position - 1];
    // The status value is compared directly with the position, so this relies on the numbering of
    // StartUpStatus. With value 2, step 1 gets its "after" picture, step 2 its "during" picture
    // and step 3 its "before" picture.
    const int step = int(status);
    if (step < position)
        return QString::fromLatin1(images.before);
    return QString::fromLatin1(step == position ? images.during : images.after);
}

QColor startUpConnectorColor(StartUpStatus status, int index)
{
    // The first lights up once "联网" is under way, the second only when everything is done.
    const StartUpStatus from = index == 1 ? StartUpStatus::connecting : StartUpStatus::completed;
    // The comparison relies on the enumerators being declared in order of progress. Any index
    // other than 1 is treated as the second connector.
    return QColor::fromRgba(status >= from ? kPrimary : kAhead);
}

QColor DialogUtil::getCurrentColorWithCurrentPosition(StartUpStatus status, int position)
{
    // Splits the steps the same way as startUpStepImage(), so label and picture agree. With status
    // value 2, positions 1, 2 and 3 get kDone, kUnderWay and kAhead.
    const int step = int(status);
    if (step < position)
        return QColor::fromRgba(kAhead);
    return QColor::fromRgba(step == position ? kUnderWay : kDone);
}

ControlSheetState::ControlSheetState(QList<DialogWidget> items, QList<bool> enabled,
                                     std::function<void(int, bool)> onTap, QObject *parent)
    : QObject(parent)
    , m_items(std::move(items))
    , m_enabled(std::move(enabled))
    , m_onTap(std::move(onTap))
{
}

QVariantList ControlSheetState::tileSources() const
{
    QVariantList sources;
    for (const DialogWidget &item : m_items)
        sources.append(item.source);
    return sources;
}

QVariantList ControlSheetState::tileProperties() const
{
    QVariantList properties;
    for (const DialogWidget &item : m_items)
        properties.append(item.properties);
    return properties;
}

QVariantList ControlSheetState::enabled() const
{
    QVariantList flags;
    // The result has one flag per tile whatever the length of m_enabled: three tiles with a single
    // true give true, false, false, and surplus flags are ignored.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        flags.append(i < m_enabled.size() && m_enabled.at(i));
    return flags;
}

qreal ControlSheetState::textSize() const
{
    return UIUtil::getRealSize(CommonSheetState::kTextSize);
}

void ControlSheetState::tap(int index)
{
    choose(index, false);
}

void ControlSheetState::longPress(int index)
{
    choose(index, true);
}

void ControlSheetState::choose(int index, bool longPress)
{
    const auto onTap = m_onTap; // the sheet is closed (and may be freed) before it runs
    // Going back comes before the callback; in the other order, a page or sheet opened by the
    // callback would be the one taken off.
    pagekit::Navigator::instance().back();
    if (onTap)
        onTap(index, longPress);
}

void ControlSheetState::cancel()
{
    pagekit::Navigator::instance().back();
}

ControlSheetView::ControlSheetView(QList<DialogWidget> items, QList<bool> enabled, std::function<void(int, bool)> onTap)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/ControlSheet.qml")))
    , m_state(new ControlSheetState(std::move(items), std::move(enabled), std::move(onTap), this))
{
    // The view is the state's QObject parent and deletes it, so the QML engine must not take
    // ownership as well.
    keepCppOwned(m_state);
}

QVariantMap ControlSheetView::initialProperties() const
{
    return {{QStringLiteral("sheet"), QVariant::fromValue(m_state)}};
}

void PowerSheetState::close()
{
    auto &navigator = pagekit::Navigator::instance();
    if (navigator.isBottomSheetOpen())
        navigator.back();
}

PowerWaitingView::PowerWaitingView()
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PowerWaitingSheet.qml")))
    , m_state(new PowerSheetState(this))
{
    keepCppOwned(m_state);
}

QVariantMap PowerWaitingView::initialProperties() const
{
    return {{QStringLiteral("sheet"), QVariant::fromValue(m_state)}};
}

StartUpProgressState::StartUpProgressState(VehicleObservable *vehicle, QObject *parent)
    : PowerSheetState(parent)
    , m_vehicle(vehicle)
{
    // A null vehicle is accepted: nothing is connected and derive() settles on power_off.
    if (vehicle)
        connect(vehicle, &VehicleObservable::vehicleChanged, this, &StartUpProgressState::derive);
    derive();
}

void StartUpProgressState::derive()
{
    // Once the observable is destroyed no further signal arrives, so the last status stays on
    // show. power_off for a missing vehicle therefore arises only from construction with null.
    const StartUpStatus status = m_vehicle ? startUpStatusOf(m_vehicle->vehicle()) : StartUpStatus::power_off;
    // A reload that leaves the step unchanged emits nothing, so QML does not re-read the pictures
    // and colours.
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

QVariantList StartUpProgressState::stepColors() const
{
    QVariantList colors;
    // List index 0 holds position 1; stepImages() uses the same order, so one index fits both
    // lists.
    for (int position = 1; position <= 3; ++position)
        colors.append(DialogUtil::getCurrentColorWithCurrentPosition(m_status, position));
    return colors;
}

QStringList StartUpProgressState::stepImages() const
{
    QStringList images;
    for (int position = 1; position <= 3; ++position)
        images.append(QStringLiteral("qrc:/") + startUpStepImage(m_status, position));
    return images;
}

QVariantList StartUpProgressState::connectorColors() const
{
    // Index 1 and index 2 are passed in display order, matching the two gaps between the three
    // steps.
    return {startUpConnectorColor(m_status, 1), startUpConnectorColor(m_status, 2)};
}

StartUpProgressView::StartUpProgressView(VehicleObservable *vehicle)
    : View(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/StartUpProgressSheet.qml")))
    , m_state(new StartUpProgressState(vehicle, this))
{
    keepCppOwned(m_state);
}

QVariantMap StartUpProgressView::initialProperties() const
{
    return {{QStringLiteral("sheet"), QVariant::fromValue(m_state)}};
}

} // namespace app
