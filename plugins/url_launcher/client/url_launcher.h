#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace plugins {

/// Opens URLs with the platform: web pages, phone calls and the map apps' links.
class UrlLauncher
{
public:
    /// Asks whether something on the phone opens `url`. `done` runs later with the answer (false
    /// when the platform could not answer), unless `context` is gone by then.
    static void canLaunch(const QUrl &url, QObject *context, std::function<void(bool)> done);
    /// Opens `url` in the platform's default way. `done` (may be empty) runs later with whether
    /// it was opened, unless `context` is gone by then.
    static void launch(const QUrl &url, QObject *context, std::function<void(bool)> done = {});
    /// The same for a link given as text: the text goes to the platform exactly as written
    /// (a QUrl would lower-case a custom scheme's host, which some apps read case-sensitively).
    static void canLaunch(const QString &url, QObject *context, std::function<void(bool)> done);
    static void launch(const QString &url, QObject *context, std::function<void(bool)> done = {});
};

} // namespace plugins
