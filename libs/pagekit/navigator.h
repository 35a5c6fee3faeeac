#pragma once

#include "pagekit/container.h"
#include "pagekit/result.h"
#include "pagekit/route.h"
#include "pagekit/view.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>

Q_DECLARE_LOGGING_CATEGORY(PageKitNavigatorLog)

class QQmlEngine;

namespace pagekit {

/// Makes a new view for a route.
using ViewBuilder = std::function<std::unique_ptr<View>()>;

/// One entry of the named-route table: the binding runs first, then the builder.
struct RouteEntry
{
    QString name;
    std::function<void()> binding; // may be empty
    ViewBuilder builder;
};

/// The usual entry: binding B (a pagekit::Bindings) and a new view V.
template <std::derived_from<Bindings> B, std::derived_from<View> V>
RouteEntry routeEntry(QString name)
{
    return {std::move(name), [] { B().dependencies(); }, builder<V>()};
}

/// The navigator: one stack of routes (pages, dialogs and bottom sheets, in the order they were
/// pushed), the named-route table, and the queries pages use. Everything runs on the UI thread.
///
/// A removed route ends the container registrations made while it was built, and completes its
/// awaited result (with the value given to back(), otherwise without one). Replacing
/// (off, offAll) removes the old routes before the new one is built, so the new page gets fresh
/// registrations even when it is of the same class.
///
/// off replaces the current page: the dialogs and sheets open above it close first (their results
/// complete without a value), then the page itself is replaced.
///
/// A navigation asked for while a route is being built (a controller's onInit that redirects)
/// runs once that route is on the stack, so a page pushed then lands above the route being built;
/// its result is handed back at once and completes as usual.
class Navigator : public QObject
{
    Q_OBJECT
public:
    /// The navigator of this process (uses Container::instance()).
    static Navigator &instance();

    ~Navigator() override;

    /// The engine QML items are created in. Defaults to the toolkit binding's engine; the host
    /// sets its own engine when it starts.
    void setEngine(QQmlEngine *engine);
    [[nodiscard]] QQmlEngine *engine();

    /// The named-route table.
    void setRoutes(QList<RouteEntry> routes);
    [[nodiscard]] bool hasRoute(const QString &name) const { return m_table.contains(name); }

    // --- pages pushed by builder; the route name is "/" + the view class name ---------------
    /// Pushes a page. When the current route already has that name nothing is pushed and the
    /// result is complete at once, without a value (a double tap on one control opens one page).
    template <class F>
    Result to(F &&makeView, const QVariantMap &arguments = {}, const RouteOptions &options = {})
    {
        return push(Route::Kind::Page, nameOf<F>(), {}, ViewBuilder(std::forward<F>(makeView)), arguments, options,
                    Replace::None);
    }
    /// Pushes a page even when the current route has the same name: for an opener that stacks
    /// pages of one kind (a tapped notification opens a second order detail over the first).
    /// Withdraw the controller of the page below first (Container::withdraw), or the new page is
    /// handed that one by the container's rule.
    template <class F>
    Result toOver(F &&makeView, const QVariantMap &arguments = {}, const RouteOptions &options = {})
    {
        return push(Route::Kind::Page, nameOf<F>(), {}, ViewBuilder(std::forward<F>(makeView)), arguments, options,
                    Replace::Over);
    }
    /// Replaces the current page with a new one, closing the dialogs and sheets above it first.
    template <class F>
    Result off(F &&makeView, const QVariantMap &arguments = {}, const RouteOptions &options = {})
    {
        return push(Route::Kind::Page, nameOf<F>(), {}, ViewBuilder(std::forward<F>(makeView)), arguments, options,
                    Replace::Top);
    }
    /// Replaces the whole stack with a new page (options.transition None: without animation).
    template <class F>
    Result offAll(F &&makeView, const QVariantMap &arguments = {}, const RouteOptions &options = {})
    {
        return push(Route::Kind::Page, nameOf<F>(), {}, ViewBuilder(std::forward<F>(makeView)), arguments, options,
                    Replace::All);
    }

    // --- pages pushed by name through the table ---------------------------------------------
    Result toNamed(const QString &name, const QVariantMap &arguments = {}, const RouteOptions &options = {});
    Result offNamed(const QString &name, const QVariantMap &arguments = {}, const RouteOptions &options = {});
    Result offAllNamed(const QString &name, const QVariantMap &arguments = {}, const RouteOptions &options = {});

    // --- dialogs and bottom sheets, shown above the pages ----------------------------------
    template <class F>
    Result dialog(F &&makeView, const RouteOptions &options = {}, const QVariantMap &arguments = {})
    {
        return push(Route::Kind::Dialog, {}, {}, ViewBuilder(std::forward<F>(makeView)), arguments, options,
                    Replace::None);
    }
    template <class F>
    Result bottomSheet(F &&makeView, const RouteOptions &options = {}, const QVariantMap &arguments = {})
    {
        return push(Route::Kind::BottomSheet, {}, {}, ViewBuilder(std::forward<F>(makeView)), arguments, options,
                    Replace::None);
    }

    // --- leaving ----------------------------------------------------------------------------
    /// Pops the top route of any kind and completes its result with `value` (invalid: none).
    /// The last remaining route is never popped; returns false then.
    bool back(const QVariant &value = {});
    /// Pops routes until `predicate` holds for the top route (never the last route).
    void until(const std::function<bool(const Route &)> &predicate);
    /// Pops routes until the top route has the name `name`.
    void untilNamed(const QString &name);
    /// Removes `route` wherever it is in the stack and completes its result with `value` (invalid:
    /// none); the routes above it stay. A no-op (false) when it is no longer there, so a page
    /// that closes itself after a reply never closes whatever else is on top.
    bool removeRoute(Route *route, const QVariant &value = {});
    /// Removes every route at once (tests and shutdown).
    void reset();

    // --- queries ----------------------------------------------------------------------------
    /// Name of the topmost page route; dialogs and sheets do not change it.
    [[nodiscard]] QString currentRoute() const;
    /// Name of the page route below the current one ("" when there is none).
    [[nodiscard]] QString previousRoute() const;
    [[nodiscard]] bool isDialogOpen() const;
    [[nodiscard]] bool isBottomSheetOpen() const;
    /// The arguments of the route being built (what a controller's onInit reads); outside a
    /// build, those of the top route.
    [[nodiscard]] QVariantMap arguments() const;
    /// The route being built (null outside a build).
    [[nodiscard]] Route *buildingRoute() const;
    /// The route with `id`, in the stack or being built; null once it has left the stack.
    [[nodiscard]] Route *findRoute(quint64 id) const;
    [[nodiscard]] Route *topRoute() const;
    [[nodiscard]] QList<Route *> routes() const;
    [[nodiscard]] int depth() const { return int(m_stack.size()); }

Q_SIGNALS:
    /// A route joined the stack; `animated` is false when it enters without a transition.
    void routePushed(pagekit::Route *route, bool animated);
    /// A route left the stack; the host takes it off screen the way `exit` says.
    void routeRemoved(pagekit::Route *route, pagekit::Route::Exit exit);
    void stackChanged();

private:
    // Views register in Container::instance(), so the one navigator works with that container.
    explicit Navigator(Container &container, QObject *parent = nullptr);

    // None: a push of the current route's name does nothing; Over: it pushes all the same.
    enum class Replace { None, Over, Top, All };
    using Completions = QList<std::pair<Result, QVariant>>;

    template <class F>
    static QString nameOf()
    {
        using Made = std::invoke_result_t<std::decay_t<F>>;
        using V = typename Made::element_type;
        static_assert(std::is_base_of_v<View, V>, "a builder returns std::unique_ptr<SomeView>");
        static_assert(QtPrivate::HasQ_OBJECT_Macro<V>::Value,
                      "a page view class needs Q_OBJECT: its class name is its route name");
        return View::routeNameOf(V::staticMetaObject);
    }

    Result push(Route::Kind kind, const QString &name, const std::function<void()> &binding,
                const ViewBuilder &makeView, const QVariantMap &arguments, const RouteOptions &options,
                Replace replace);
    Result pushNamed(const QString &name, const QVariantMap &arguments, const RouteOptions &options, Replace replace);
    void detach(qsizetype index, Route::Exit exit, const QVariant &value, Completions &done);
    void finish(Completions &done);
    void runDeferred();
    void updateFlags();

    Container &m_container;
    QPointer<QQmlEngine> m_engine;
    QHash<QString, RouteEntry> m_table;
    QList<Route *> m_stack;
    QList<Route *> m_building;
    // Navigations asked for during a build, run in order once the outermost build has ended.
    QList<std::function<void()>> m_deferred;
    quint64 m_nextId = 1;
};

} // namespace pagekit
