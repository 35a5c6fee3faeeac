#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace plugins {

/// The app's package information: name, version and build number.
struct PackageInfo
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;

    /// Asks the platform. `done` runs later with what it said (empty fields when it could not
    /// answer), unless `context` is gone by then.
    static void fromPlatform(QObject *context, std::function<void(const PackageInfo &)> done);
};

} // namespace plugins
