/*
 * Turns RtcVideo calls into named messages on the plugin's command channel and brings room events
 * back over a second channel. Commands pass through one helper, which either sends and forgets or
 * reduces the reply to a bool for the caller's callback. No state is kept on this side: the engine
 * behind the channel judges whether a call fits, and refuses setParameters() or loginRoom(), for
 * example, until create() was handled. Register the room listener after create() and before
 * loginRoom(), because events that arise without a listener are dropped, not queued.
 */
#include "rtc_video/client/rtc_video.h"

#include "rtc_video/rtc_video_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

#include <QPointer>

namespace plugins {

namespace {

toolkit::MethodChannel channel(const char *name = rtc_video::kChannel)
{
    return toolkit::MethodChannel(QString::fromLatin1(name), toolkit::Binding::ensureInitialized().messenger());
}

void call(const char *method, const QVariantMap &arguments = {}, QObject *context = nullptr, RtcVideo::Done done = {})
{
    // Without `done` the reply is not looked at, so an error such as an unknown view id goes
    // unnoticed and `context` is unused.
    if (!done) {
        channel().invokeMethod(QString::fromLatin1(method), arguments);
        return;
    }
    channel().invokeMethod(QString::fromLatin1(method), arguments, context,
                           [done = std::move(done)](const toolkit::MethodResult &result) {
                               // An error, an unimplemented method and a value other than true all
                               // end as false.
                               done(result.isSuccess() && result.value.toBool());
                           });
}

} // namespace

QString RtcVideo::viewType()
{
    return QString::fromLatin1(rtc_video::kViewType);
}

void RtcVideo::create(const QString &appId, const QString &token, QObject *context, Done done)
{
    call(rtc_video::kCreate, {{QStringLiteral("appId"), appId}, {QStringLiteral("token"), token}}, context,
         std::move(done));
}

void RtcVideo::setParameters(const RtcParameters &p)
{
    call(rtc_video::kSetParameters, {{QStringLiteral("autoPublish"), p.autoPublish},
                                     {QStringLiteral("autoSubscribe"), p.autoSubscribe},
                                     {QStringLiteral("bitrateMode"), p.bitrateMode},
                                     {QStringLiteral("connectTimeoutMs"), p.connectTimeoutMs},
                                     {QStringLiteral("bluetoothAudio"), p.bluetoothAudio}});
}

void RtcVideo::registerRoomListener(QObject *context, Listener listener)
{
    // The handler can outlive `context`, so it holds a weak pointer. A null `context` therefore
    // mutes the listener from the start.
    QPointer<QObject> guard(context);
    channel(rtc_video::kEventsChannel)
        .setMethodCallHandler([guard, listener = std::move(listener)](const toolkit::MethodCall &c,
                                                                      const toolkit::MethodResultSender &result) {
            result.success();
            if (!guard || c.method != QLatin1String(rtc_video::kRoomEvent))
                return;
            // Absent keys become empty or zero: an event with only a kind arrives with number 0
            // and no params.
            const QVariantMap m = c.arguments.toMap();
            listener(RtcRoomEvent{m.value(QStringLiteral("kind")).toString(), m.value(QStringLiteral("number")).toInt(),
                                  m.value(QStringLiteral("params")).toMap()});
        });
    // Sent after the handler is in place, so the first event already finds it.
    call(rtc_video::kRegisterListener);
}

void RtcVideo::unregisterRoomListener()
{
    channel(rtc_video::kEventsChannel).setMethodCallHandler({});
    call(rtc_video::kUnregisterListener);
}

void RtcVideo::loginRoom(const QString &roomId, const QString &userId, const QString &displayName, bool compulsive,
                         QObject *context, Done done)
{
    call(rtc_video::kLoginRoom,
         {{QStringLiteral("roomId"), roomId},
          {QStringLiteral("userId"), userId},
          {QStringLiteral("displayName"), displayName},
          {QStringLiteral("compulsive"), compulsive}},
         context, std::move(done));
}

void RtcVideo::logoutRoom()
{
    call(rtc_video::kLogoutRoom);
}

void RtcVideo::setRemoteVideoView(int viewId, qint64 userId)
{
    // The id travels as an integer here but as text in loginRoom(); the engine turns 42 into "42"
    // before comparing it with the room's members.
    call(rtc_video::kSetRemoteVideoView, {{QStringLiteral("viewId"), viewId}, {QStringLiteral("userId"), userId}});
}

void RtcVideo::refreshRemoteVideoView(int viewId, qint64 userId)
{
    call(rtc_video::kRefreshRemoteVideoView, {{QStringLiteral("viewId"), viewId}, {QStringLiteral("userId"), userId}});
}

void RtcVideo::getUserAttribute(const QString &userId)
{
    call(rtc_video::kGetUserAttribute, {{QStringLiteral("userId"), userId}});
}

void RtcVideo::sendMessageToUser(const QString &userId)
{
    call(rtc_video::kSendMessageToUser, {{QStringLiteral("userId"), userId}});
}

void RtcVideo::setUserAttribute()
{
    call(rtc_video::kSetUserAttribute);
}

void RtcVideo::destroy()
{
    call(rtc_video::kDestroy);
}

} // namespace plugins
