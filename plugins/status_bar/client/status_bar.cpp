/*
 * Sends status bar and navigation bar requests over the plugin's method channel. Each public
 * method packs its arguments into a map and passes them to invoke(), which turns the platform's
 * reply into the single error string that the callback receives.
 */
#include "status_bar/client/status_bar.h"

#include "status_bar/status_bar_channel.h"
#include "toolkit/binding.h"
#include "toolkit/method_channel.h"

namespace plugins {

namespace {

void invoke(const char *method, const QVariantMap &arguments, QObject *context, StatusBar::Done done)
{
    toolkit::MethodChannel channel(QString::fromLatin1(status_bar::kChannel),
                                   toolkit::Binding::ensureInitialized().messenger());
    // Without a callback the reply is not looked at, so the context is not needed either.
    if (!done) {
        channel.invokeMethod(QString::fromLatin1(method), arguments);
        return;
    }
    channel.invokeMethod(QString::fromLatin1(method), arguments, context,
                         [done = std::move(done)](const toolkit::MethodResult &result) {
                             // An empty string stands for success, so failures always produce
                             // text: code "denied" with message "no access" becomes "denied: no
                             // access".
                             if (result.isSuccess())
                                 done(QString());
                             else if (result.isNotImplemented())
                                 done(QStringLiteral("not implemented"));
                             else
                                 done(result.errorCode + QLatin1String(": ") + result.errorMessage);
                         });
}

} // namespace

void StatusBar::setStyle(Style style, QObject *context, Done done)
{
    invoke(status_bar::kSetStyle,
           {{QStringLiteral("style"), style == Style::Light ? QStringLiteral("light") : QStringLiteral("dark")}},
           context, std::move(done));
}

void StatusBar::setNavigationBarColor(QColor color, bool animated, QObject *context, Done done)
{
    // rgba() is an unsigned 32-bit ARGB value. The wider type keeps opaque colours positive:
    // opaque white travels as 4294967295, not -1.
    invoke(status_bar::kSetNavigationBarColor,
           {{QStringLiteral("color"), qint64(color.rgba())}, {QStringLiteral("animated"), animated}}, context,
           std::move(done));
}

void StatusBar::setStatusBarWhiteForeground(bool white, QObject *context, Done done)
{
    invoke(status_bar::kSetStatusBarWhiteForeground, {{QStringLiteral("white"), white}}, context, std::move(done));
}

} // namespace plugins
