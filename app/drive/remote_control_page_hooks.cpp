#include "drive/remote_control_page_hooks.h"
#include "drive/remote_control_panel_state.h"

#include "pagekit/navigator.h"
#include "utils/common_util.h"
#include "utils/event_bus.h"
#include "utils/log_util.h"
#include "utils/page_routes.h"
#include "drive/safety_off_dialog.h"
#include "widgets/confirm_dialog.h"
#include "widgets/dialog_util.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

namespace app {

namespace {

Q_LOGGING_CATEGORY(PageHooksLog, "app.remotecontrol.hooks")

constexpr QRgb kWarningRed = 0xFFF44336;
/// How far left of the window a dialog drawn once off screen lies.
constexpr qreal kOffScreenMargin = 1000;

pagekit::Route *routeOf(const QPointer<QObject> &object)
{
    return qobject_cast<pagekit::Route *>(object.data());
}

DialogOptions idleDialogOptions(std::function<void()> onExit, std::function<void()> onContinue, CountdownRelay *relay)
{
    DialogOptions options;
    options.titleWidget = DialogWidget{QUrl(QStringLiteral("qrc:/qt/qml/App/drive/RemoteControlWarningTitle.qml")), {}};
    options.contentWidget = DialogWidget{QUrl(QStringLiteral("qrc:/qt/qml/App/drive/RemoteControlIdleContent.qml")),
                                         {{QStringLiteral("relay"), QVariant::fromValue<QObject *>(relay)}}};
    options.mainColor = QColor::fromRgba(kWarningRed);
    options.confirmBtnTitle = QStringLiteral("直接退出");
    options.cancelBtnTitle = QStringLiteral("继续遥控");
    options.onConfirm = std::move(onExit);
    options.onCancel = std::move(onContinue);
    return options;
}

/// Puts `item` into `window` far off screen. The frames draw it there although nothing of it
/// shows: its glyphs go into the distance-field caches of its fonts (created and grown on first
/// use) and its pictures into textures, where the same dialog opened later over the drive finds
/// them.
void drawOffScreen(QQuickItem *item, QQuickWindow *window)
{
    item->setParentItem(window->contentItem());
    item->setSize(window->size());
    item->setPosition(QPointF(-2 * item->width() - kOffScreenMargin, 0));
    item->setVisible(true);
    window->update();
}

void takeOffScreen(QQuickItem *item)
{
    item->setVisible(false);
    item->setParentItem(nullptr);
}

/// Takes `item` off screen again once a frame has drawn it.
void takeOffScreenAfterOneFrame(QQuickItem *item, QQuickWindow *window)
{
    // The frame that drew it is the first one synchronised from now on: the UI thread is held
    // while the scene graph synchronises, so none that began earlier can end after this point.
    auto synced = std::make_shared<std::atomic_bool>(false);
    auto connections = std::make_shared<std::array<QMetaObject::Connection, 2>>();
    (*connections)[0] = QObject::connect(
        window, &QQuickWindow::afterSynchronizing, item, [synced] { synced->store(true); }, Qt::DirectConnection);
    (*connections)[1] = QObject::connect(
        window, &QQuickWindow::frameSwapped, item,
        [item, synced, connections] {
            if (!synced->load())
                return;
            for (const QMetaObject::Connection &connection : *connections)
                QObject::disconnect(connection);
            takeOffScreen(item);
        },
        Qt::QueuedConnection);
}

/// A dialog built from `options` and hidden; its items go with it.
QQuickItem *buildHidden(DialogOptions options, QObject *owner, QQmlEngine *engine)
{
    auto *view = new ConfirmDialogView(std::move(options));
    view->setParent(owner);
    if (!view->build(engine)) {
        qCWarning(PageHooksLog) << "a drive dialog could not be prepared";
        return nullptr;
    }
    view->item()->setVisible(false);
    return view->item();
}

/// Calls `draw` with the window of the control page of `controlPage` once the page is on one: a
/// page may prepare its dialogs while its view is still being built, before it has an item.
void onWindowOf(const QPointer<QObject> &controlPage, QObject *owner, std::function<void(QQuickWindow *)> draw,
                bool afterBuild = false)
{
    const pagekit::Route *route = routeOf(controlPage);
    if (!route)
        return;
    QQuickItem *page = route->view() ? route->view()->item() : nullptr;
    if (!page) {
        if (!afterBuild)
            QTimer::singleShot(
                0, owner, [controlPage, owner, draw = std::move(draw)] { onWindowOf(controlPage, owner, draw, true); });
        return;
    }
    if (page->window()) {
        draw(page->window());
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(page, &QQuickItem::windowChanged, owner,
                                   [connection, draw = std::move(draw)](QQuickWindow *window) {
                                       if (!window)
                                           return;
                                       QObject::disconnect(*connection);
                                       draw(window);
                                   });
}

} // namespace

QPointer<QObject> showRemoteControlIdleDialog(std::function<void()> onExit, std::function<void()> onContinue,
                                              std::function<void()> onCountdownEnd)
{
    auto *relay = new CountdownRelay(std::move(onCountdownEnd));
    QPointer<pagekit::Route> route = DialogUtil::showDialog(
        idleDialogOptions(std::move(onExit), std::move(onContinue), relay));
    // The relay lives as long as the dialog.
    if (route)
        relay->setParent(route);
    else
        relay->deleteLater();
    return route.data();
}

void prepareRemoteControlDialogs(QObject *owner, const QPointer<QObject> &controlPage)
{
    QQmlEngine *engine = pagekit::Navigator::instance().engine();
    if (!owner || !engine)
        return;
    // The idle dialog stays off screen through its whole count-down (11 s from now, long before
    // it can open over the drive), so that each figure it counts is drawn once too; the warning
    // for one frame.
    auto idle = std::make_shared<QPointer<QQuickItem>>();
    auto counted = std::make_shared<bool>(false);
    auto *relay = new CountdownRelay(
        [idle, counted] {
            *counted = true;
            if (QQuickItem *item = idle->data())
                takeOffScreen(item);
        },
        owner);
    *idle = buildHidden(idleDialogOptions(nullptr, nullptr, relay), owner, engine);
    const QPointer<QQuickItem> warning = buildHidden(safetyOffDialogOptions([](bool) {}, [] {}), owner, engine);
    onWindowOf(controlPage, owner, [idle, counted, warning](QQuickWindow *window) {
        if (QQuickItem *item = idle->data(); item && !*counted)
            drawOffScreen(item, window);
        if (warning) {
            drawOffScreen(warning, window);
            takeOffScreenAfterOneFrame(warning, window);
        }
    });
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
