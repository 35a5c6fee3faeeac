/*
 * Answers the app's link requests on the desktop. A scheme table, adjustable through the
 * environment, decides what counts as openable; both canLaunch and launch consult it, and only
 * launch goes on to QDesktopServices. Launch requests are also kept in a LaunchRecord, which the
 * launchedUrls method returns.
 */
#include "url_launcher/native/url_launcher_plugin.h"

#include "common/native_plugin.h"
#include "url_launcher/url_launcher_channel.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

#include <memory>

Q_LOGGING_CATEGORY(UrlLauncherNativeLog, "plugins.url_launcher")

namespace {

/// Every URL launched, oldest first (capped).
class LaunchRecord
{
public:
    void add(const QString &url)
    {
        m_urls.append(url);
        // Adding the 201st entry removes the oldest, so the list stays at 200.
        if (m_urls.size() > kMaxRecorded)
            m_urls.removeFirst();
    }
    [[nodiscard]] QVariantList urls() const { return m_urls; }

private:
    static constexpr int kMaxRecorded = 200;
    QVariantList m_urls;
};

QUrl urlOf(const toolkit::MethodCall &call)
{
    return QUrl(call.arguments.toMap().value(QStringLiteral("url")).toString());
}

} // namespace

QHash<QString, bool> UrlLauncherPlugin::schemeTable()
{
    // True marks a scheme as openable. Rebuilt on each call, so a changed environment variable
    // takes effect at the next request.
    QHash<QString, bool> table{
        {QStringLiteral("http"), true},     {QStringLiteral("https"), true},     {QStringLiteral("tel"), true},
        {QStringLiteral("amapuri"), false}, {QStringLiteral("baidumap"), false},
    };
    const QString overrides = qEnvironmentVariable("BOOTVANE_URL_LAUNCHER_SCHEMES");
    for (const QString &entry : overrides.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Entries have the form scheme=value and are applied over the defaults. "tel=0,foo=1"
        // turns tel off and adds foo. An entry without exactly one equals sign is skipped, and any
        // value other than 1 means false.
        const QStringList parts = entry.split(QLatin1Char('='));
        if (parts.size() == 2)
            table.insert(parts.at(0).trimmed().toLower(), parts.at(1).trimmed() == QLatin1String("1"));
    }
    return table;
}

bool UrlLauncherPlugin::canOpenScheme(const QString &scheme)
{
    // Lower-cased to match the table's keys; a scheme not listed cannot be opened.
    return schemeTable().value(scheme.toLower(), false);
}

void UrlLauncherPlugin::registerWithRegistrar(toolkit::PluginRegistrar *registrar)
{
    // Shared between the handler, which fills and reads it, and the registrar, which keeps it.
    auto launched = std::make_shared<LaunchRecord>();
    if (!plugins::setNativeHandler(
            registrar, QString::fromLatin1(plugins::url_launcher::kChannel),
            [launched](const toolkit::MethodCall &call, const toolkit::MethodResultSender &result) {
                if (call.method == QLatin1String("canLaunch")) {
                    const QUrl url = urlOf(call);
                    result.success(url.isValid() && canOpenScheme(url.scheme()));
                } else if (call.method == QLatin1String("launch")) {
                    // Used only for the checks and the opening. The record takes the raw argument
                    // before those checks, so launchedUrls also lists requests that were refused.
                    const QUrl url = urlOf(call);
                    // Recorded exactly as the app wrote it.
                    launched->add(call.arguments.toMap().value(QStringLiteral("url")).toString());
                    if (!url.isValid() || !canOpenScheme(url.scheme())) {
                        result.success(false);
                        return;
                    }
                    // A development run or a test can keep the desktop from opening anything.
                    const bool dryRun = qEnvironmentVariableIntValue("BOOTVANE_URL_LAUNCHER_DRY_RUN") == 1;
                    // A dry run short-circuits the call and reports true, but only for links that
                    // passed the scheme check above.
                    const bool opened = dryRun || QDesktopServices::openUrl(url);
                    // Logs only the scheme, which keeps phone numbers and query strings out of the
                    // log.
                    qCDebug(UrlLauncherNativeLog) << "launch" << url.scheme() << (opened ? "opened" : "failed");
                    result.success(opened);
                } else if (call.method == QLatin1String("launchedUrls")) {
                    result.success(launched->urls());
                } else {
                    result.notImplemented();
                }
            }))
        return;
    registrar->keep(launched);
}
