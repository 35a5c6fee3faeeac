#pragma once

#include <QString>
#include <QVariantMap>

namespace app {

/// The app's side of the push service: registers at start and keeps the registration id that
/// every request sends as "rid", refreshes today's statistics when a notification arrives, opens
/// an order's detail page when a notification naming orders is tapped, and clears the badge.
class JpushUtil
{
public:
    /// The channel the service is set up with.
    static inline const QString kChannel = QStringLiteral("theChannel");

    /// Registers the handlers, sets the service up with the app key of the build flavour, asks
    /// for the notification authority and stores the registration id once it arrives. Returns at
    /// once; the steps run on the event loop.
    static void init();

    /// A notification arrived while the app runs: publishes a PushNotificationEvent
    /// (utils/event_bus.h), on which the statistics tab, while it is registered, reloads today's
    /// figures; otherwise nothing happens.
    static void onReceiveNotification(const QVariantMap &message);
    /// The user tapped a notification: opens the detail page of the first order in
    /// "extras"/"orderIds" once that order has loaded.
    static void onOpenNotification(const QVariantMap &message);
    /// A custom (silent) message arrived: only logged.
    static void onReceiveMessage(const QVariantMap &message);

    /// Sets the app icon's badge to 0.
    static void clearBadge();

    /// The app key for a package name: the development key for names ending in ".dev".
    [[nodiscard]] static QString appKeyFor(const QString &packageName);

    /// Drops the handlers and the push handle (tests).
    static void resetForTesting();
};

} // namespace app
