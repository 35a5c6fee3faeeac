#pragma once

#include "toolkit/binary_messenger.h"
#include "toolkit/event_channel.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace plugins {

/// The settings the push service is set up with.
struct PushSetup
{
    QString appKey;
    QString channel;
    bool production = true;
    bool debug = false;
    /// The id a stand-in service hands out; a real push service assigns its own.
    QString registrationId;
};

/// The push service: setup, notification authority, registration id, badge, and the stream of
/// notifications and messages it delivers.
class PushService
{
public:
    /// What the service delivered.
    enum class Event { ReceiveNotification, OpenNotification, ReceiveMessage };
    using OnEvent = std::function<void(Event event, const QVariantMap &message)>;

    /// Starts listening for the service's events; they arrive through `onEvent` while the
    /// returned subscription and `context` both live.
    [[nodiscard]] static toolkit::EventSubscription addEventHandler(QObject *context, OnEvent onEvent);

    /// Sets the service up; `done` (may be empty) runs once it answered, unless `context` is gone.
    static void setup(const PushSetup &setup, QObject *context, std::function<void()> done = {});
    /// Asks for the notification authority with sound, alert and badge.
    static void applyPushAuthority(bool sound, bool alert, bool badge, QObject *context,
                                   std::function<void()> done = {});
    /// Asks for the registration id; `done` gets it, empty when the service has none.
    static void getRegistrationId(QObject *context, std::function<void(const QString &id)> done);
    /// Sets the app icon's badge.
    static void setBadge(int badge, QObject *context = nullptr);
};

} // namespace plugins
