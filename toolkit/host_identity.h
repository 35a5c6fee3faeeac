#pragma once

#include "toolkit_export.h"

#include <QByteArray>
#include <QString>

namespace toolkit {

/// Who the engine runs for. The host executable sets it once, before ApplicationMain; the engine
/// itself names no app.
struct HostIdentity
{
    /// Prefix of the engine's messages on stderr ("<name>: ...").
    QString name = QStringLiteral("toolkit");
    /// Shown as the window title.
    QString displayName;
    /// Prefix of the environment variables the engine reads: <prefix>APP_LIBRARY,
    /// <prefix>WINDOW_SIZE, <prefix>SCREENSHOT, <prefix>REPORT_FIRST_FRAME.
    QByteArray settingsPrefix = "TOOLKIT_";
    /// The C symbol the app library exports as its entry.
    QByteArray entrySymbol = "toolkit_app_entry";
};

TOOLKIT_EXPORT void setHostIdentity(HostIdentity identity);
[[nodiscard]] TOOLKIT_EXPORT const HostIdentity &hostIdentity();
/// The environment variable <settingsPrefix><name> (empty when unset).
[[nodiscard]] TOOLKIT_EXPORT QByteArray hostSetting(const char *name);

} // namespace toolkit
