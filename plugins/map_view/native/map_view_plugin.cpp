/*
 * Registers a factory that builds a map view item for each view the toolkit asks for, passing on
 * its view id, channel name and the messenger.
 */
#include "map_view/native/map_view_plugin.h"

#include "map_view/map_view_channel.h"
#include "map_view/native/map_view_item.h"
#include "toolkit/binary_messenger.h"

#include <QPointer>

void MapViewPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    // Held weakly, since the factory may outlive the messenger; the pointer then reads null.
    QPointer<toolkit::BinaryMessenger> messenger = &registrar->messenger();
    registrar->registerViewFactory(
        QString::fromLatin1(plugins::map_view::kViewType),
        [messenger](int viewId, const QVariant &, const QString &channelName) -> QQuickItem * {
            return new plugins::map_view::MapViewItem(viewId, channelName, messenger);
        });
}
