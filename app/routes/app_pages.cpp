#include "routes/app_pages.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"

// The binding and view header of every page of utils/page_list.inc, written by the build from
// the list (app/routes/CMakeLists.txt).
#include "routes/app_page_headers.h"

#include <string_view>

namespace app {

namespace {

// Each line of the list pairs a binding with the view of the same page.
#define BOOTVANE_PAGE(table, binding, view, constant) \
    static_assert(PageModule<binding, view>, \
                  "page " table ": " #binding " must be the pagekit::LazyBinding of the controller of " #view);
#include "utils/page_list.inc"
#undef BOOTVANE_PAGE

constexpr std::string_view kTableNames[] = {
#define BOOTVANE_PAGE(table, binding, view, constant) table,
#include "utils/page_list.inc"
#undef BOOTVANE_PAGE
};
static_assert(AppPages::hasDistinctTableNames(kTableNames),
              "every page of utils/page_list.inc has a table name of its own that starts with \"/\"");

/// Every page under its constant, so that pages, the push handling and the app's flows open
/// each other by constant (PageRegistry) without including each other.
void registerPages()
{
#define BOOTVANE_PAGE(table, binding, view, constant) PageRegistry::add<view>(PageRoutes::constant);
#include "utils/page_list.inc"
#undef BOOTVANE_PAGE
}

// Filled as the App library loads, before anything can open a page.
[[maybe_unused]] const bool kPagesRegistered = (registerPages(), true);

} // namespace

const QList<pagekit::RouteEntry> &AppPages::routes()
{
    static const QList<pagekit::RouteEntry> table{
#define BOOTVANE_PAGE(table, binding, view, constant) pagekit::routeEntry<binding, view>(QStringLiteral(table)),
#include "utils/page_list.inc"
#undef BOOTVANE_PAGE
    };
    return table;
}

} // namespace app
