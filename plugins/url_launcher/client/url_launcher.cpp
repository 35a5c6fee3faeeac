/*
 * Asks the platform whether a link can be opened, or to open it. The four public overloads differ
 * only in method name and in how the link becomes text; all end in call(), which sends it and
 * reduces the reply to a bool.
 */
#include "url_launcher/client/url_launcher.h"

#include "toolkit/binding.h"
#include "toolkit/method_channel.h"
#include "url_launcher/url_launcher_channel.h"

namespace plugins {

namespace {
void call(const QString &method, const QString &url, QObject *context, std::function<void(bool)> done)
{
    toolkit::MethodChannel(QString::fromLatin1(url_launcher::kChannel),
                           toolkit::Binding::ensureInitialized().messenger())
        .invokeMethod(method, QVariantMap{{QStringLiteral("url"), url}}, context,
                      [done = std::move(done)](const toolkit::MethodResult &result) {
                          // An error, an unimplemented method and a plain false all reach the
                          // caller as false. The check allows launch() to be used without a
                          // callback.
                          if (done)
                              done(result.isSuccess() && result.value.toBool());
                      });
}
} // namespace

// This overload sends the text QUrl produces, which may differ from what was typed; the QString
// overloads pass their text through untouched.
void UrlLauncher::canLaunch(const QUrl &url, QObject *context, std::function<void(bool)> done)
{
    call(QStringLiteral("canLaunch"), url.toString(), context, std::move(done));
}

void UrlLauncher::launch(const QUrl &url, QObject *context, std::function<void(bool)> done)
{
    call(QStringLiteral("launch"), url.toString(), context, std::move(done));
}

void UrlLauncher::canLaunch(const QString &url, QObject *context, std::function<void(bool)> done)
{
    call(QStringLiteral("canLaunch"), url, context, std::move(done));
}

void UrlLauncher::launch(const QString &url, QObject *context, std::function<void(bool)> done)
{
    call(QStringLiteral("launch"), url, context, std::move(done));
}

} // namespace plugins
