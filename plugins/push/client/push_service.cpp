/*
 * Wraps the push method and event channels in typed calls for the app. Outgoing calls go through
 * channel() and end in a callback that logs a failure and still runs the caller's function, if
 * there is one. Incoming events take the other way: addEventHandler turns the event name into an
 * Event with eventFromName and passes the message map on. Nothing is kept here between calls.
 */
#include "push/client/push_service.h"

#include "push/push_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(PushClientLog, "plugins.push.client")

namespace plugins {

namespace {

// Built for each call, so the binding is asked for at the time of use and not at program start.
toolkit::MethodChannel channel()
{
    return toolkit::MethodChannel(QString::fromLatin1(push::kChannel),
                                  toolkit::Binding::ensureInitialized().messenger());
}

// A new event needs its constant in the channel header, its enumerator and a line here; without
// the line addEventHandler drops it with a warning.
std::optional<PushService::Event> eventFromName(const QString &name)
{
    if (name == QLatin1String(push::kEventReceiveNotification))
        return PushService::Event::ReceiveNotification;
    if (name == QLatin1String(push::kEventOpenNotification))
        return PushService::Event::OpenNotification;
    if (name == QLatin1String(push::kEventReceiveMessage))
        return PushService::Event::ReceiveMessage;
    return std::nullopt;
}

/// Runs `done` once the call answered, whatever it answered (failures are logged).
toolkit::MethodChannel::ResultCallback whenAnswered(const char *method, std::function<void()> done)
{
    // method is kept as a bare pointer, so the text must outlive the reply; the callers here pass
    // string literals.
    return [method, done = std::move(done)](const toolkit::MethodResult &result) {
        if (!result.isSuccess())
            qCWarning(PushClientLog) << method << "failed:" << result.errorCode;
        if (done)
            done();
    };
}

} // namespace

toolkit::EventSubscription PushService::addEventHandler(QObject *context, OnEvent onEvent)
{
    return toolkit::EventChannel(QString::fromLatin1(push::kEventChannel),
                                 toolkit::Binding::ensureInitialized().messenger())
        .listen({}, context, [onEvent = std::move(onEvent)](const QVariant &payload) {
            // A payload that is not a map becomes an empty one, so its event name is empty and it
            // is dropped as unknown.
            const QVariantMap map = payload.toMap();
            const auto event = eventFromName(map.value(QStringLiteral("event")).toString());
            if (!event) {
                qCWarning(PushClientLog) << "unknown push event" << map.value(QStringLiteral("event"));
                return;
            }
            if (onEvent)
                onEvent(*event, map.value(QStringLiteral("message")).toMap());
        });
}

// done also runs after a failed setup: it tells that the call was answered, not that the service
// is ready.
void PushService::setup(const PushSetup &setup, QObject *context, std::function<void()> done)
{
    channel().invokeMethod(QStringLiteral("setup"),
                           QVariantMap{{QStringLiteral("appKey"), setup.appKey},
                                       {QStringLiteral("channel"), setup.channel},
                                       {QStringLiteral("production"), setup.production},
                                       {QStringLiteral("debug"), setup.debug},
                                       {QStringLiteral("registrationId"), setup.registrationId}},
                           context, whenAnswered("setup", std::move(done)));
}

void PushService::applyPushAuthority(bool sound, bool alert, bool badge, QObject *context, std::function<void()> done)
{
    channel().invokeMethod(QStringLiteral("applyPushAuthority"),
                           QVariantMap{{QStringLiteral("sound"), sound},
                                       {QStringLiteral("alert"), alert},
                                       {QStringLiteral("badge"), badge}},
                           context, whenAnswered("applyPushAuthority", std::move(done)));
}

void PushService::getRegistrationId(QObject *context, std::function<void(const QString &id)> done)
{
    channel().invokeMethod(QStringLiteral("getRegistrationID"), {}, context,
                           [done = std::move(done)](const toolkit::MethodResult &result) {
                               if (!result.isSuccess())
                                   qCWarning(PushClientLog) << "getRegistrationID failed:" << result.errorCode;
                               // A failed call and a service without an id look the same to the
                               // caller, as both give an empty string; only the log tells them
                               // apart.
                               if (done)
                                   done(result.isSuccess() ? result.value.toString() : QString());
                           });
}

void PushService::setBadge(int badge, QObject *context)
{
    // An empty function is fine here: whenAnswered tests it before calling and then only logs
    // failures.
    channel().invokeMethod(QStringLiteral("setBadge"), QVariantMap{{QStringLiteral("badge"), badge}}, context,
                           whenAnswered("setBadge", {}));
}

} // namespace plugins
