// The App library's entry: the engine runs app::main once, on the UI thread, through the one
// exported C symbol at the bottom of this file. Start-up order matters and is written here once:
// the API host is set before any service exists, the three services start one after the other
// (each awaited), and the first page is built only after all three are registered.
#include "app_main.h"

#include "app_theme.h"
#include "data/models/model_meta_types.h"
#include "env/env.h"
#include "flows/link_handler.h"
#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "routes/app_pages.h"
#include "services/socket_io_service.h"
#include "services/time_center_service.h"
#include "services/user_service.h"
#include "toolkit/binding.h"
#include "utils/dev_shake_shortcut.h"
#include "utils/jpush_util.h"
#include "utils/lifecycle_event_handler.h"
#include "utils/notify_util.h"
#include "utils/page_routes.h"
#include "widgets/refresh_control_util.h"
#include "widgets/refresh_list_state.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QLoggingCategory>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PageKitPlugin)
Q_LOGGING_CATEGORY(AppMainLog, "app.main")

namespace app {

namespace {

/// Constructs a service, awaits its init and registers it for the app's lifetime.
template <class Service>
void startService(const std::function<void()> &next)
{
    auto *service = new Service;
    service->init([service, next] {
        pagekit::Container::instance().put<Service>(std::unique_ptr<Service>(service),
                                                    pagekit::Container::Scope::Permanent);
        next();
    });
}

/// Every pull-to-refresh list of the app takes these header and footer styles.
void installRefreshDefaults()
{
    RefreshListState::setDefaultStyles(RefreshControlUtil::buildCustomHeader(),
                                       RefreshControlUtil::buildCustomFooter());
}
} // namespace

void initServices(const std::function<void()> &done)
{
    qCInfo(AppMainLog) << "init Services ...";
    startService<UserService>([done] {
        startService<SocketIoService>([done] {
            startService<TimeCenterService>([done] {
                qCInfo(AppMainLog) << " all service started...";
                done();
            });
        });
    });
}

bool runAppRoot()
{
    toolkit::Binding &binding = toolkit::Binding::ensureInitialized();
    AppTheme::installFontSubstitution();
    AppTheme::themeData();
    auto &navigator = pagekit::Navigator::instance();
    navigator.setRoutes(AppPages::routes());
    QQuickItem *root = binding.runApp(QUrl(QStringLiteral("qrc:/qt/qml/App/AppRoot.qml")));
    if (!root)
        return false;
    navigator.toNamed(PageRoutes::kInitial, {}, pagekit::RouteOptions::of(pagekit::Route::Transition::None));
    if (auto user = pagekit::Container::instance().find<UserService>(); user && user->isDevBuild())
        installDevShakeShortcut(binding.window());
    binding.addPostFrameCallback(root, [] { LinkHandler::subscribe(); });
    return true;
}

void main(const std::function<void(bool started)> &onStarted)
{
    toolkit::Binding &binding = toolkit::Binding::ensureInitialized();
    registerModelMetaTypes();
    setEnv();
    initServices([&binding, onStarted] {
        LifecycleEventHandler::addToLifecycle();
        binding.setPreferredOrientations(toolkit::PortraitUp | toolkit::LandscapeRight);
        // The sound player opens once the first frame is up: the first page does not wait for
        // the audio backend.
        binding.addPostFrameCallback(nullptr, [] { NotifyUtil::init(); });
        JpushUtil::init();
        installRefreshDefaults();
        const bool started = runAppRoot();
        if (onStarted)
            onStarted(started);
    });
}

} // namespace app

extern "C" Q_DECL_EXPORT int bootvane_app_entry()
{
    app::main([](bool started) {
        if (!started) {
            qCCritical(AppMainLog) << "the app root could not be shown";
            QCoreApplication::exit(1);
        }
    });
    return 0;
}
