#pragma once

#include <functional>

namespace app {

/// The app's entry: sets the API host, starts the services in order, then shows the app root
/// with the first page. `onStarted` runs once the root is up (false when it could not be shown).
void main(const std::function<void(bool started)> &onStarted = {});

/// Starts UserService, SocketIoService and TimeCenterService in that order, each awaited and
/// registered for the app's lifetime; `done` runs after the last one.
void initServices(const std::function<void()> &done);

/// Shows the app root (theme, navigator with the route table, overlays) and opens the first page.
bool runAppRoot();

} // namespace app
