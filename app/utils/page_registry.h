#pragma once

#include "pagekit/container.h"
#include "pagekit/navigator.h"
#include "pagekit/view.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace app {

/// The app's pages by their constants of PageRoutes (utils/page_routes.h): each page's view
/// builder and the type of its controller. A page opens another, and removes another page's
/// controller before it does, by the other page's constant, without including it:
///
///   PageRegistry::removeController(PageRoutes::kOrderDetail);
///   PageRegistry::to(PageRoutes::kOrderDetail, {{QStringLiteral("taskModel"), ...}});
///
/// A push through here is the push of pagekit::builder<XView>(): the page carries its constant
/// as its name, a push of the name already on top pushes nothing, and the view registers its
/// controller under the container's rule (a registration already in force wins).
///
/// Filled in one place, routes/app_pages.cpp, when the App library is loaded, so that every
/// page is known before anything can open one.
class PageRegistry
{
public:
    PageRegistry() = delete;

    /// Registers page view V under `route`, which must be V's route name ("/" + its class name);
    /// a route given twice, or a name that is not V's, stops the program.
    template <class V>
    static void add(const QString &route)
    {
        using Controller = std::remove_pointer_t<decltype(std::declval<const V &>().controller())>;
        static_assert(std::is_base_of_v<pagekit::PageView<Controller>, V>,
                      "a registered page is a pagekit::PageView of its controller");
        Entry entry;
        entry.viewName = pagekit::View::routeNameOf(V::staticMetaObject);
        entry.push = [](Push how, const QVariantMap &arguments, const pagekit::RouteOptions &options) {
            auto &navigator = pagekit::Navigator::instance();
            switch (how) {
            case Push::Off:
                return navigator.off(pagekit::builder<V>(), arguments, options);
            case Push::OffAll:
                return navigator.offAll(pagekit::builder<V>(), arguments, options);
            case Push::Over:
                return navigator.toOver(pagekit::builder<V>(), arguments, options);
            case Push::To:
                break;
            }
            return navigator.to(pagekit::builder<V>(), arguments, options);
        };
        entry.make = [] { return std::unique_ptr<pagekit::View>(std::make_unique<V>()); };
        entry.removeController = [] { return pagekit::Container::instance().remove<Controller>(); };
        entry.withdrawController = [] { return pagekit::Container::instance().withdraw<Controller>(); };
        insert(route, std::move(entry));
    }

    [[nodiscard]] static bool contains(const QString &route);
    /// Every registered route, in the order of registration.
    [[nodiscard]] static QStringList routes();

    /// Pushes the page of `route` (Navigator::to). An unknown route pushes nothing: the result
    /// is complete at once, without a value, and a warning is logged.
    static pagekit::Result to(const QString &route, const QVariantMap &arguments = {},
                              const pagekit::RouteOptions &options = {});
    /// Pushes the page of `route` even when the current page is one of its kind
    /// (Navigator::toOver); withdraw that page's controller first (withdrawController).
    static pagekit::Result toOver(const QString &route, const QVariantMap &arguments = {},
                                  const pagekit::RouteOptions &options = {});
    /// Replaces the current page with the page of `route` (Navigator::off).
    static pagekit::Result off(const QString &route, const QVariantMap &arguments = {},
                               const pagekit::RouteOptions &options = {});
    /// Replaces the whole stack with the page of `route` (Navigator::offAll).
    static pagekit::Result offAll(const QString &route, const QVariantMap &arguments = {},
                                  const pagekit::RouteOptions &options = {});

    /// A new view of the page of `route`, not pushed (a home builds its tab pages so); null for
    /// an unknown route.
    [[nodiscard]] static std::unique_ptr<pagekit::View> makeView(const QString &route);

    /// Ends the registration of the controller of the page of `route` (Container::remove), so
    /// that the page pushed next makes a fresh one. False when none was registered.
    static bool removeController(const QString &route);
    /// Takes the registration of that controller out of the way of the next page of `route`
    /// while the page that holds it keeps it until its route goes (Container::withdraw).
    static bool withdrawController(const QString &route);

private:
    enum class Push { To, Over, Off, OffAll };
    struct Entry
    {
        QString viewName;
        std::function<pagekit::Result(Push, const QVariantMap &, const pagekit::RouteOptions &)> push;
        std::function<std::unique_ptr<pagekit::View>()> make;
        std::function<bool()> removeController;
        std::function<bool()> withdrawController;
    };

    /// The entries by route, in the order of registration.
    static QList<std::pair<QString, Entry>> &entries();
    static const Entry *find(const QString &route);
    static void insert(const QString &route, Entry entry);
    static pagekit::Result push(Push how, const QString &route, const QVariantMap &arguments,
                                const pagekit::RouteOptions &options);
};

} // namespace app
