#pragma once

#include "toolkit/plugin_registry.h"

#include <QHash>
#include <QString>

/// Native half of the url launcher plugin: answers whether a URL's scheme can be opened here,
/// opens URLs with the desktop's handlers and records every launch.
class UrlLauncherPlugin
{
public:
    static void registerWithRegistrar(toolkit::PluginRegistrar *registrar);

    /// The schemes that can be opened: web pages and phone calls yes; the map apps' schemes no,
    /// since no map app is installed on a desktop. BOOTVANE_URL_LAUNCHER_SCHEMES overrides
    /// single entries, e.g. "amapuri=1,baidumap=0,tel=0".
    [[nodiscard]] static QHash<QString, bool> schemeTable();
    [[nodiscard]] static bool canOpenScheme(const QString &scheme);
};
