#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>

namespace plugins {

/// The system status bar and navigation bar: content style and colours.
class StatusBar
{
public:
    /// Light content (white text and icons, for dark headers) or dark content.
    enum class Style { Light, Dark };

    /// Runs when the platform has answered: `error` is empty on success, else the platform's
    /// error code and message (also "not implemented" when nothing answers the channel).
    using Done = std::function<void(const QString &error)>;

    /// Sets the status bar's content style.
    static void setStyle(Style style, QObject *context = nullptr, Done done = {});
    /// Sets the system navigation bar's colour, optionally animated.
    static void setNavigationBarColor(QColor color, bool animated, QObject *context = nullptr, Done done = {});
    /// Makes the status bar's foreground white (true) or dark (false).
    static void setStatusBarWhiteForeground(bool white, QObject *context = nullptr, Done done = {});
};

} // namespace plugins
