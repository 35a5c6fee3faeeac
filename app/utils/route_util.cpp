/*
 * Finds and closes routes by identity through the navigator. Callers hold a QPointer, which turns
 * null once the route is destroyed, so a late close does nothing.
 */
#include "utils/route_util.h"

#include "pagekit/navigator.h"

namespace app {

QPointer<pagekit::Route> RouteUtil::buildingRoute()
{
    auto &navigator = pagekit::Navigator::instance();
    pagekit::Route *route = navigator.buildingRoute();
    // With no route under construction, the top one stands in.
    return route ? route : navigator.topRoute();
}

bool RouteUtil::isOpen(const QPointer<pagekit::Route> &route)
{
    return route && pagekit::Navigator::instance().routes().contains(route.data());
}

bool RouteUtil::close(const QPointer<pagekit::Route> &route, const QVariant &value)
{
    if (!isOpen(route))
        return false;
    auto &navigator = pagekit::Navigator::instance();
    if (navigator.topRoute() == route.data())
        return navigator.back(value);
    // removeRoute takes no value, so the result is completed first.
    route->result().complete(value);
    return navigator.removeRoute(route.data());
}

} // namespace app
