/*
 * Asks the update server whether another version is on offer, in two asynchronous steps: the
 * package information comes first, because both the path and the later comparison need it, then
 * the request goes out. The reply is reduced to an Outcome and handed to the caller, which decides
 * whether to call showUpdate(); the check itself opens no dialog.
 */
#include "flows/app_update_check.h"

#include "env/app_settings.h"
#include "package_info/client/package_info.h"
#include "pagekit/container.h"
#include "pagekit/guarded.h"
#include "pagekit/navigator.h"
#include "services/user_service.h"
#include "utils/http_util.h"
#include "widgets/app_update_dialog.h"

#include <QJsonObject>

Q_LOGGING_CATEGORY(AppUpdateLog, "app.update")

namespace app {

QString AppUpdateCheck::runningVersion(const plugins::PackageInfo &package)
{
    return package.version + u'.' + package.buildNumber;
}

QString AppUpdateCheck::pathFor(Form form, const plugins::PackageInfo &package, std::optional<qint64> userId)
{
    const QString version = runningVersion(package);
    if (form == Form::BundleIdentifier)
        return QStringLiteral("/v/auto.korrant.master-%1-official-ios").arg(version);
    // Without a user id the last segment is empty and the path ends in "/ios/". All three values
    // are filled in by one call, so a "%" sequence inside one of them is not expanded again.
    return QStringLiteral("/v/%1/%2/official/ios/%3")
        .arg(package.packageName, version, userId ? QString::number(*userId) : QString());
}

bool AppUpdateCheck::isNewer(const AppInfoContent &offer, const QString &running)
{
    return offer.version && !offer.version->isEmpty() && *offer.version != running;
}

void AppUpdateCheck::check(Form form, QObject *context, std::function<void(const Outcome &)> done)
{
    plugins::PackageInfo::fromPlatform(context, [form, context,
                                                 done = std::move(done)](const plugins::PackageInfo &package) {
        std::optional<qint64> userId;
        // Looked up only once the package information has arrived, so it is the user of that
        // moment; with no user service registered the id stays unset.
        if (auto users = pagekit::Container::instance().find<UserService>())
            userId = users->currentUser().id;
        const QString url = AppSettings::updateServerBaseUrl() + pathFor(form, package, userId);
        // Computed now and captured as text, so the reply handler does not rely on the package
        // reference, which belongs to this callback.
        const QString running = runningVersion(package);
        HttpUtil::create()->get(url, {}, HttpUtil::kNoPage,
                                [done, running, context = QPointer<QObject>(context)](const HttpUtil::Reply &reply) {
                                    Outcome outcome;
                                    // The reply is dereferenced only past this test; otherwise the
                                    // outcome keeps its defaults, no offer and not newer.
                                    if (HttpUtil::succeeded(reply, HttpUtil::kStatusUpdateSuccess)) {
                                        outcome.offer = AppInfoContent::fromJson(*reply);
                                        outcome.newer = isNewer(*outcome.offer, running);
                                        qCInfo(AppUpdateLog)
                                            << "offered" << outcome.offer->version.value_or(QString()) << "running"
                                            << running << (outcome.newer ? "(update)" : "");
                                    }
                                    // Failures are reported too. The tracked pointer turns null
                                    // when the context is destroyed, which drops the callback
                                    // though the reply was still parsed and logged.
                                    if (done && context)
                                        done(outcome);
                                });
    });
}

void AppUpdateCheck::showUpdate(const AppInfoContent &offer)
{
    pagekit::RouteOptions options;
    // Neither a tap beside the dialog nor a swipe takes it away: only its close control does.
    options.barrierDismissible = false;
    options.popGesture = false;
    // The builder holds its own copy of the offer, so it does not depend on how long the caller's
    // lives.
    pagekit::Navigator::instance().dialog([offer] { return std::make_unique<AppUpdateDialogView>(offer); }, options);
}

} // namespace app
