#include "utils/jpush_util.h"

#include "data/models/order_models.h"
#include "env/app_settings.h"
#include "utils/running_drives.h"
#include "package_info/client/package_info.h"
#include "push/client/push_service.h"
#include "services/user_service.h"
#include "utils/event_bus.h"
#include "utils/http_util.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "utils/push_registration_id.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QObject>

#include <memory>

Q_LOGGING_CATEGORY(JpushLog, "app.push")

namespace app {

namespace {

const QString kOrderDetailPath = QStringLiteral("/order/detail");

/// The one push handle of the process: the context of every push continuation and the
/// subscription to the service's events.
struct PushHandle
{
    QObject context;
    toolkit::EventSubscription events;
};

std::unique_ptr<PushHandle> &handleStorage()
{
    static std::unique_ptr<PushHandle> handle;
    return handle;
}

PushHandle &handle()
{
    auto &storage = handleStorage();
    if (!storage)
        storage = std::make_unique<PushHandle>();
    return *storage;
}

} // namespace

QString JpushUtil::appKeyFor(const QString &packageName)
{
    return UserService::isDevPackage(packageName) ? AppSettings::pushAppKeyDevelopment()
                                                  : AppSettings::pushAppKeyProduction();
}

void JpushUtil::init()
{
    PushHandle &push = handle();
    push.events.cancel(); // a listener of an earlier init would otherwise cancel the new one
    push.events = plugins::PushService::addEventHandler(
        &push.context, [](plugins::PushService::Event event, const QVariantMap &message) {
            switch (event) {
            case plugins::PushService::Event::ReceiveNotification:
                onReceiveNotification(message);
                break;
            case plugins::PushService::Event::OpenNotification:
                onOpenNotification(message);
                break;
            case plugins::PushService::Event::ReceiveMessage:
                onReceiveMessage(message);
                break;
            }
        });
    QObject *context = &push.context;
    plugins::PackageInfo::fromPlatform(context, [context](const plugins::PackageInfo &package) {
        plugins::PushSetup setup;
        setup.appKey = appKeyFor(package.packageName);
        setup.channel = kChannel;
        setup.production = true;
        setup.debug = false;
        setup.registrationId = AppSettings::pushRegistrationId();
        plugins::PushService::setup(setup, context, [context] {
            plugins::PushService::applyPushAuthority(true, true, true, context, [context] {
                plugins::PushService::getRegistrationId(context, [](const QString &id) {
                    setPushRegistrationId(id);
                    qCDebug(JpushLog) << "push registration id:" << id;
                });
            });
        });
    });
}

void JpushUtil::onReceiveNotification(const QVariantMap &message)
{
    // The statistics tab of the station-master home listens while its controller is registered;
    // on any other home or page a notification changes nothing.
    EventBus::publish(PushNotificationEvent{message});
}

void JpushUtil::onOpenNotification(const QVariantMap &message)
{
    qCDebug(JpushLog) << "notification opened:" << message;
    const QVariant extras = message.value(QStringLiteral("extras"));
    if (!extras.isValid() || extras.isNull())
        return;
    const QVariant orderIds = extras.toMap().value(QStringLiteral("orderIds"));
    if (!orderIds.isValid() || orderIds.isNull())
        return;
    // Splitting an empty text gives one empty id, which is still asked for.
    const QStringList ids = orderIds.toString().split(QLatin1Char(','));
    if (ids.isEmpty())
        return;
    HttpUtil::create()->post(
        kOrderDetailPath, QVariantMap{{QStringLiteral("orderId"), ids.first()}}, &handle().context,
        [](const HttpUtil::Reply &reply) {
            if (!HttpUtil::succeeded(reply))
                return;
            const QJsonObject json = *reply;
            // One drive at a time: a drive running under the detail ends first.
            RunningDrives::endThenPushOver(&handle().context, [json] {
                // The detail opens over whatever is shown, another order's detail included: that
                // page keeps its own working controller, and the new page registers its own.
                PageRegistry::withdrawController(PageRoutes::kOrderDetail);
                PageRegistry::toOver(
                    PageRoutes::kOrderDetail,
                    {{QStringLiteral("taskModel"), QVariant::fromValue(TaskModel::fromJson(json))},
                     {QStringLiteral("orderDetail"), QVariant::fromValue(OrderDetail::fromJson(json))}});
            });
        },
        {.useLoading = true});
}

void JpushUtil::onReceiveMessage(const QVariantMap &message)
{
    qCDebug(JpushLog) << "push message:" << message;
}

void JpushUtil::clearBadge()
{
    plugins::PushService::setBadge(0, &handle().context);
}

void JpushUtil::resetForTesting()
{
    handleStorage().reset();
}

} // namespace app
