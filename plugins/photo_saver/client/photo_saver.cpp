/*
 * Sends the image URL over the photo saver channel to the native half and reduces its reply to one
 * bool for the caller.
 */
#include "photo_saver/client/photo_saver.h"

#include "photo_saver/photo_saver_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

void PhotoSaver::saveNetworkImage(const QString &url, QObject *context, std::function<void(bool saved)> done)
{
    toolkit::MethodChannel(QString::fromLatin1(photo_saver::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(QString::fromLatin1(photo_saver::kSaveImage), QVariantMap{{QStringLiteral("url"), url}}, context,
                      [done = std::move(done)](const toolkit::MethodResult &result) {
                          // An error reply and a success whose value does not convert to true both
                          // give false; an empty done is skipped.
                          if (done)
                              done(result.isSuccess() && result.value.toBool());
                      });
}

} // namespace plugins
