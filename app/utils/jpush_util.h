#pragma once

namespace app {

/// The push service's side of the app.
class JpushUtil
{
public:
    /// Sets up the push service at start. Does nothing yet: push comes with its own change.
    static void init();
    /// Clears the app's badge. Does nothing yet: push comes with its own change.
    static void clearBadge();
};

} // namespace app
