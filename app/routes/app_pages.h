#pragma once

#include "pagekit/navigator.h"

#include <QList>

#include <algorithm>
#include <concepts>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace app {

/// The controller class of page view V: the C of its pagekit::PageView<C>.
template <class V>
using PageControllerOf = std::remove_pointer_t<decltype(std::declval<const V &>().controller())>;

/// V is a page's view: the pagekit::PageView of its controller.
template <class V>
concept PageViewClass = std::derived_from<V, pagekit::PageView<PageControllerOf<V>>>;

/// B and V are the binding and the view of one page: B is the pagekit::LazyBinding of the
/// controller of V. Every line of the page list is.
template <class B, class V>
concept PageModule = PageViewClass<V> && std::derived_from<B, pagekit::LazyBinding<PageControllerOf<V>>>;

/// The app's pages, in one place: the page list (utils/page_list.inc, one line a page) fills the
/// named route table (each table name with its binding and page builder, in the list's order;
/// the first page opened is PageRoutes::kInitial) and, as the App library loads, the
/// PageRegistry that has every page's view under its constant of PageRoutes, through which pages
/// open each other.
class AppPages
{
public:
    /// The table, built once on first use.
    static const QList<pagekit::RouteEntry> &routes();

    /// True when every name starts with "/" and no two are the same: what the table names of the
    /// page list must be (checked when the table is compiled).
    static constexpr bool hasDistinctTableNames(std::span<const std::string_view> names)
    {
        for (auto name = names.begin(); name != names.end(); ++name) {
            if (!name->starts_with('/') || std::find(names.begin(), name, *name) != name)
                return false;
        }
        return true;
    }
};

} // namespace app
