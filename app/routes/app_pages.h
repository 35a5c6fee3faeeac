#pragma once

#include "pagekit/navigator.h"

#include <QList>

namespace app {

/// The app's pages, in one place: the named route table (each route name with its binding and
/// page builder, in a fixed order; the first page is PageRoutes::kInitial), and, filled as the
/// App library loads, the PageRegistry that has every page's view under its constant of
/// PageRoutes, through which pages open each other.
class AppPages
{
public:
    /// The table, built once on first use.
    static const QList<pagekit::RouteEntry> &routes();
};

} // namespace app
