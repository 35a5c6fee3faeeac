/*
 * Creates the engine with the room address from the environment, and makes video views that attach
 * themselves to whichever engine is current.
 */
#include "rtc_video/native/rtc_video_plugin.h"

#include "rtc_video/native/rtc_room_engine.h"
#include "rtc_video/native/rtc_video_view_item.h"
#include "rtc_video/rtc_video_channel.h"


using plugins::rtc_video::RtcRoomEngine;
using plugins::rtc_video::RtcVideoViewItem;

toolkit::PlatformViewFactory RtcVideoPlugin::viewFactory()
{
    return [](int viewId, const QVariant &params, const QString &) -> QQuickItem * {
        auto *item = new RtcVideoViewItem(viewId, params.toMap().value(QStringLiteral("cameraName")).toString());
        // Looked up per view, not at registration. Without an engine the view still appears, but
        // stays at "no signal".
        if (RtcRoomEngine *engine = RtcRoomEngine::current())
            engine->addView(viewId, item);
        return item;
    };
}

void RtcVideoPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    if (!registrar)
        return;
    const QUrl roomUrl(qEnvironmentVariable(plugins::rtc_video::kRoomUrlVariable));
    // The registrar's shared pointer keeps the engine alive; without it the engine would be gone
    // at once.
    registrar->keep(std::make_shared<RtcRoomEngine>(&registrar->messenger(), roomUrl));
    registrar->registerViewFactory(QString::fromLatin1(plugins::rtc_video::kViewType), viewFactory());
}
