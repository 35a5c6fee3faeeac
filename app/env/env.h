#pragma once

#include <QString>

namespace app {

/// The API base URL (scheme and host, no trailing slash) that every request and the socket.io
/// connection read anew. Set by setEnv at start, by UserService from the build flavour, and by
/// the developer environment page.
QString apiBaseUrl();
void setApiBaseUrl(const QString &url);

/// Sets apiBaseUrl to `host`, by default the production API base URL.
void setEnv(const QString &host = {});

} // namespace app
