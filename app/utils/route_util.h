#pragma once

#include "pagekit/route.h"

#include <QPointer>
#include <QVariant>

namespace app {

/// Closing a page or sheet by identity: the route given, wherever it is in the stack, never
/// whatever happens to be on top.
class RouteUtil
{
public:
    RouteUtil() = delete;

    /// The route being built right now (what a controller's onInit belongs to).
    [[nodiscard]] static QPointer<pagekit::Route> buildingRoute();
    /// Whether `route` is still in the navigator's stack.
    [[nodiscard]] static bool isOpen(const QPointer<pagekit::Route> &route);
    /// Closes `route` with `value` as its result when it is still in the stack; false when it
    /// is already gone (nothing else is closed then).
    static bool close(const QPointer<pagekit::Route> &route, const QVariant &value = {});
};

} // namespace app
