#pragma once

#include "data/models/notification_models.h"

#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(AppUpdateLog)

namespace plugins {
struct PackageInfo;
}

namespace app {

/// The app update check against the update server (its own host, never the API host), shared by
/// the two homes (package-name form, which shows the update dialog) and the two settings lists
/// (bundle-identifier form, which only keeps the offer and a flag).
///
///   AppUpdateCheck::check(AppUpdateCheck::Form::BundleIdentifier, this,
///                         [this](const AppUpdateCheck::Outcome &outcome) { ... });
class AppUpdateCheck
{
public:
    AppUpdateCheck() = delete;

    enum class Form {
        /// "/v/{package}/{version}.{build}/official/ios/{user id}".
        PackageName,
        /// "/v/auto.korrant.master-{version}.{build}-official-ios".
        BundleIdentifier,
    };

    /// What one check found out.
    struct Outcome
    {
        /// The reply, when the server answered with "status" 200 (whatever version it names).
        std::optional<AppInfoContent> offer;
        /// True when that reply offers a version other than the running one.
        bool newer = false;
    };

    /// The path of the check ("ios" on every platform: the server keys its offers on it).
    [[nodiscard]] static QString pathFor(Form form, const plugins::PackageInfo &package, std::optional<qint64> userId);
    /// The running app's version text: version name, ".", build number.
    [[nodiscard]] static QString runningVersion(const plugins::PackageInfo &package);
    /// Whether `offer` names a version to move to: present, not empty and different from
    /// `running` as text (an older one counts too: the server may roll back on purpose).
    [[nodiscard]] static bool isNewer(const AppInfoContent &offer, const QString &running);

    /// Reads the package information, asks the update server (no loading overlay, no identity
    /// headers) and calls `done` with the outcome: an empty one when no reply came back or its
    /// "status" was not 200. The check belongs to no page: it goes on when the page of `context`
    /// closes, and `done` is dropped only when `context` is destroyed first (a page that keeps
    /// state from the outcome guards its part itself, pagekit::guarded).
    static void check(Form form, QObject *context, std::function<void(const Outcome &)> done);

    /// The app-update dialog for `offer`: it stays open on "更新", and offers no way out when
    /// "forceUpdate" is 0.
    static void showUpdate(const AppInfoContent &offer);
};

} // namespace app
