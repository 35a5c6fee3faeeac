/*
 * Subscribes a callback to the plugin's event channel, passing each event on as a string and
 * logging stream errors, which the caller is not told about.
 */
#include "links/client/incoming_links.h"

#include "links/links_channel.h"
#include "toolkit/binding.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(LinksClientLog, "plugins.links.client")

namespace plugins {

toolkit::EventSubscription IncomingLinks::listen(QObject *context, std::function<void(const QString &link)> onLink)
{
    return toolkit::EventChannel(QString::fromLatin1(links::kChannel),
                                 toolkit::Binding::ensureInitialized().messenger())
        .listen(
            {}, context,
            [onLink = std::move(onLink)](const QVariant &event) {
                // Calling an empty std::function throws std::bad_function_call, so without a
                // callback the link is dropped here.
                if (onLink)
                    onLink(event.toString());
            },
            [](const toolkit::MethodResult &error) {
                qCWarning(LinksClientLog) << "link stream error:" << error.errorCode;
            });
}

} // namespace plugins
