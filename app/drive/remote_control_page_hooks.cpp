#include "drive/remote_control_page_hooks.h"
#include "drive/remote_control_panel_state.h"

#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/event_bus.h"
#include "utils/log_util.h"
#include "widgets/dialog_util.h"

#include <algorithm>

namespace app {

namespace {

constexpr QRgb kWarningRed = 0xFFF44336;
const QString kVehiclePage = QStringLiteral("/ThirdVehicleInfoView");

pagekit::Route *routeOf(const QPointer<QObject> &object)
{
    return qobject_cast<pagekit::Route *>(object.data());
}

} // namespace

QPointer<QObject> showRemoteControlIdleDialog(std::function<void()> onExit, std::function<void()> onContinue,
                                              std::function<void()> onCountdownEnd)
{
    DialogOptions options;
    options.titleWidget = DialogWidget{
        QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_control/views/RemoteControlWarningTitle.qml")), {}};
    auto *relay = new CountdownRelay(std::move(onCountdownEnd));
    options.contentWidget =
        DialogWidget{QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_control/views/RemoteControlIdleContent.qml")),
                     {{QStringLiteral("relay"), QVariant::fromValue<QObject *>(relay)}}};
    options.mainColor = QColor::fromRgba(kWarningRed);
    options.confirmBtnTitle = QStringLiteral("直接退出");
    options.cancelBtnTitle = QStringLiteral("继续遥控");
    options.onConfirm = std::move(onExit);
    options.onCancel = std::move(onContinue);
    QPointer<pagekit::Route> route = DialogUtil::showDialog(std::move(options));
    // The relay lives as long as the dialog.
    if (route)
        relay->setParent(route);
    else
        relay->deleteLater();
    return route.data();
}

void closeRemoteControlDialog(const QPointer<QObject> &dialog)
{
    if (pagekit::Route *route = routeOf(dialog))
        pagekit::Navigator::instance().removeRoute(route);
}

RemoteControlPageHooks RemoteControlPanelState::appHooks(QPointer<QObject> controlPage)
{
    RemoteControlPageHooks hooks;
    hooks.pageIsTop = [controlPage] {
        pagekit::Route *page = routeOf(controlPage);
        return page && pagekit::Navigator::instance().topRoute() == page;
    };
    hooks.sheetOnTop = [] {
        const pagekit::Route *top = pagekit::Navigator::instance().topRoute();
        return top && top->kind() == pagekit::Route::Kind::BottomSheet;
    };
    hooks.leavePage = [controlPage] {
        if (pagekit::Route *page = routeOf(controlPage))
            pagekit::Navigator::instance().removeRoute(page);
    };
    hooks.backToVehiclePage = [controlPage] {
        auto &navigator = pagekit::Navigator::instance();
        const QList<pagekit::Route *> routes = navigator.routes();
        const bool vehiclePageBelow = std::any_of(routes.begin(), routes.end(), [](const pagekit::Route *route) {
            return route->kind() == pagekit::Route::Kind::Page && route->name() == kVehiclePage;
        });
        if (vehiclePageBelow)
            navigator.untilNamed(kVehiclePage);
        else if (pagekit::Route *page = routeOf(controlPage))
            navigator.removeRoute(page);
    };
    hooks.toast = [](const QString &text) { CommonUtil::showToast(text); };
    hooks.record = [](const QString &type, const QVariantMap &message) { LogUtil::recordLog(type, message); };
    hooks.publishOverTime = [] { EventBus::publish(OverTimeEvent{}); };
    hooks.showOverTimeDialog = [](const QString &reason, std::function<void()> onConfirm) {
        DialogOptions options;
        options.title = reason;
        options.showCancel = false;
        // The confirm returns to the vehicle page itself; the dialog's own back would close it.
        options.autoBack = false;
        options.onConfirm = std::move(onConfirm);
        return RemoteControlPageHooks::DialogHandle(DialogUtil::showDialog(std::move(options)));
    };
    hooks.showIdleDialog = &showRemoteControlIdleDialog;
    hooks.closeDialog = &closeRemoteControlDialog;
    return hooks;
}

} // namespace app
