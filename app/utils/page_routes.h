#pragma once

#include <QString>

namespace app {

/// The name of every page of the app on the navigator's stack, one constant a page, made from the
/// page list (utils/page_list.inc). A page pushed directly carries "/" followed by its view
/// class's name, and these are those names (kThirdVehicleInfo is "/ThirdVehicleInfoView",
/// kVehicleControl "/VehicleControlView", ...): the remote-control pages return to the vehicle
/// page by its name, and tests read them from the stack.
///
/// A page opens another by its constant through PageRegistry (utils/page_registry.h), which
/// routes/app_pages.cpp fills with every page's view, so no page includes another. The last two
/// constants are names of the route table (AppPages), the only pages opened by table name.
class PageRoutes
{
public:
    PageRoutes() = delete;

    // One constant a page of utils/page_list.inc: kX = "/XView".
#define BOOTVANE_PAGE(table, binding, view, constant) static inline const QString constant = QStringLiteral("/" #view);
#include "utils/page_list.inc"
#undef BOOTVANE_PAGE

    // --- names of the route table, opened by name ------------------------------------------
    /// The first page (the splash page), opened by name at start.
    static inline const QString kInitial = QStringLiteral("/splash-view");
    /// The vehicle page of vehicle-manager mode under its table name.
    static inline const QString kThirdVehicleInfoNamed = QStringLiteral("/third-vehicle-info");
};

} // namespace app
