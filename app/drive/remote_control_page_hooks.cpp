#include "drive/remote_control_page_hooks.h"
#include "drive/remote_control_panel_state.h"

#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/event_bus.h"
#include "utils/log_util.h"
#include "utils/page_routes.h"
#include "utils/safety_off_dialog.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_util.h"

#include <QLoggingCategory>
#include <QQuickItem>

#include <algorithm>

namespace app {

namespace {

Q_LOGGING_CATEGORY(PageHooksLog, "app.remotecontrol.hooks")

constexpr QRgb kWarningRed = 0xFFF44336;

pagekit::Route *routeOf(const QPointer<QObject> &object)
{
    return qobject_cast<pagekit::Route *>(object.data());
}

DialogOptions idleDialogOptions(std::function<void()> onExit, std::function<void()> onContinue, CountdownRelay *relay)
{
    DialogOptions options;
    options.titleWidget = DialogWidget{
        QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_control/views/RemoteControlWarningTitle.qml")), {}};
    options.contentWidget =
        DialogWidget{QUrl(QStringLiteral("qrc:/qt/qml/App/modules/vehicle_control/views/RemoteControlIdleContent.qml")),
                     {{QStringLiteral("relay"), QVariant::fromValue<QObject *>(relay)}}};
    options.mainColor = QColor::fromRgba(kWarningRed);
    options.confirmBtnTitle = QStringLiteral("直接退出");
    options.cancelBtnTitle = QStringLiteral("继续遥控");
    options.onConfirm = std::move(onExit);
    options.onCancel = std::move(onContinue);
    return options;
}

/// A dialog built from `options` and never shown; its items go with it.
void buildHidden(DialogOptions options, QObject *owner, QQmlEngine *engine)
{
    auto *view = new ConfirmDialogView(std::move(options));
    view->setParent(owner);
    if (!view->build(engine)) {
        qCWarning(PageHooksLog) << "a drive dialog could not be prepared";
        return;
    }
    view->item()->setVisible(false);
}

} // namespace

QPointer<QObject> showRemoteControlIdleDialog(std::function<void()> onExit, std::function<void()> onContinue,
                                              std::function<void()> onCountdownEnd)
{
    auto *relay = new CountdownRelay(std::move(onCountdownEnd));
    QPointer<pagekit::Route> route =
        DialogUtil::showDialog(idleDialogOptions(std::move(onExit), std::move(onContinue), relay));
    // The relay lives as long as the dialog.
    if (route)
        relay->setParent(route);
    else
        relay->deleteLater();
    return route.data();
}

void prepareRemoteControlDialogs(QObject *owner)
{
    QQmlEngine *engine = pagekit::Navigator::instance().engine();
    if (!owner || !engine)
        return;
    auto *relay = new CountdownRelay(nullptr, owner);
    buildHidden(idleDialogOptions(nullptr, nullptr, relay), owner, engine);
    buildHidden(safetyOffDialogOptions([](bool) {}, [] {}), owner, engine);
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
            return route->kind() == pagekit::Route::Kind::Page && route->name() == PageRoutes::kThirdVehicleInfo;
        });
        if (vehiclePageBelow)
            navigator.untilNamed(PageRoutes::kThirdVehicleInfo);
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
