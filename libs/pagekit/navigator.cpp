/*
 * Keeps the route stack, funnelling every opening into push() and every removal into detach().
 * push() takes replaced routes away, builds the new view between the container's beginRouteBuild
 * and endRouteBuild, then stacks the route and announces it by signals. Each removal adds its
 * result to a local list, and finish() completes that list after the signals, when the stack is
 * consistent. While m_building holds a route, further pushes wait in m_deferred until
 * runDeferred() takes them in order.
 */
#include "pagekit/navigator.h"

#include "toolkit/binding.h"

#include <QQmlEngine>
#include <QQuickItem>

Q_LOGGING_CATEGORY(PageKitNavigatorLog, "pagekit.navigator", QtInfoMsg)

namespace pagekit {

Navigator &Navigator::instance()
{
    static Navigator *navigator = new Navigator(Container::instance()); // lives until exit
    return *navigator;
}

Navigator::Navigator(Container &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

Navigator::~Navigator()
{
    reset();
}

void Navigator::setEngine(QQmlEngine *engine)
{
    m_engine = engine;
}

QQmlEngine *Navigator::engine()
{
    // m_engine is a QPointer, so the fallback also applies again once an engine set earlier has
    // been destroyed.
    if (!m_engine)
        m_engine = toolkit::Binding::ensureInitialized().qmlEngine();
    return m_engine;
}

void Navigator::setRoutes(QList<RouteEntry> routes)
{
    m_table.clear();
    for (RouteEntry &entry : routes) {
        // The check comes before the insert because QHash::insert would overwrite the first entry
        // with the later one.
        if (m_table.contains(entry.name))
            qCWarning(PageKitNavigatorLog) << "route" << entry.name << "is listed twice; the first wins";
        else
            m_table.insert(entry.name, std::move(entry));
    }
}

Result Navigator::toNamed(const QString &name, const QVariantMap &arguments, const RouteOptions &options)
{
    return pushNamed(name, arguments, options, Replace::None);
}

Result Navigator::offNamed(const QString &name, const QVariantMap &arguments, const RouteOptions &options)
{
    return pushNamed(name, arguments, options, Replace::Top);
}

Result Navigator::offAllNamed(const QString &name, const QVariantMap &arguments, const RouteOptions &options)
{
    return pushNamed(name, arguments, options, Replace::All);
}

Result Navigator::pushNamed(const QString &name, const QVariantMap &arguments, const RouteOptions &options,
                            Replace replace)
{
    const auto it = m_table.constFind(name);
    if (it == m_table.constEnd()) {
        // A name outside the table opens nothing.
        qCWarning(PageKitNavigatorLog) << "no route named" << name;
        return Result::completed();
    }
    const RouteEntry entry = *it; // the table may change while the route is built
    return push(Route::Kind::Page, entry.name, entry.binding, entry.builder, arguments, options, replace);
}

Result Navigator::push(Route::Kind kind, const QString &name, const std::function<void()> &binding,
                       const ViewBuilder &makeView, const QVariantMap &arguments, const RouteOptions &options,
                       Replace replace)
{
    // The name compared is that of the topmost page, not of the top route: with /A under a dialog,
    // pushing /A again still does nothing. Dialogs and sheets skip the test, as do Over, Top and
    // All.
    if (kind == Route::Kind::Page && replace == Replace::None && currentRoute() == name) {
        qCDebug(PageKitNavigatorLog) << "already on" << name << "- nothing pushed";
        return Result::completed();
    }

    if (!m_building.isEmpty()) {
        // Asked for while another route is being built: it runs once that route is on the stack.
        Result deferred;
        // The lambda holds copies of all the arguments, since the caller's references may be gone
        // when it runs. It goes through push() again, so the test for the same name is made
        // against the stack of that later moment. The caller already has the deferred result,
        // which is completed from the one the real push returns.
        QPointer<Navigator> self(this);
        m_deferred.append([=, this] {
            if (!self)
                return;
            push(kind, name, binding, makeView, arguments, options, replace)
                .then(self, [deferred](const QVariant &value) { deferred.complete(value); });
        });
        return deferred;
    }

    Completions done;
    // The old routes go first, so their registrations have ended before the new page registers.
    if (replace == Replace::Top && !m_stack.isEmpty()) {
        // The dialogs and sheets over the current page close with it.
        while (m_stack.size() > 1 && m_stack.constLast()->kind() != Route::Kind::Page)
            detach(m_stack.size() - 1, Route::Exit::Immediate, {}, done);
        // What is left on top is the page itself, or the only remaining route. With /A, a dialog
        // and a sheet on the stack, the sheet and then the dialog go at once, and /A leaves as
        // Replaced, which lets a host keep it on screen until the new page covers it.
        detach(m_stack.size() - 1, Route::Exit::Replaced, {}, done);
    } else if (replace == Replace::All) {
        const auto exit = options.transition == Route::Transition::None ? Route::Exit::Immediate
                                                                        : Route::Exit::Replaced;
        while (!m_stack.isEmpty())
            detach(m_stack.size() - 1, exit, {}, done);
    }

    auto *route = new Route(this, m_nextId++, kind, name, arguments, options);
    qCDebug(PageKitNavigatorLog) << "building" << route->kind() << name;
    // From here on arguments(), buildingRoute() and findRoute() answer for this route, and
    // navigations are deferred. It has to come before the binding and the builder, because
    // controllers made there may already ask.
    m_building.append(route);
    m_container.beginRouteBuild(route->id());
    if (binding)
        binding();
    std::unique_ptr<View> view = makeView ? makeView() : nullptr;
    bool built = view != nullptr;
    if (view) {
        view->m_route = route;
        // setView() takes over the unique_ptr, so a plain pointer is kept for the build. A view
        // with an empty source counts as built without an item being made here.
        View *raw = view.get();
        route->setView(std::move(view));
        if (!raw->source().isEmpty())
            built = raw->build(engine()) != nullptr;
    }
    m_container.endRouteBuild(route->id());
    m_building.removeOne(route);

    // Taken now, because the failure path releases the route, and on success a continuation or
    // deferred navigation may remove it before this method returns.
    const Result result = route->result();
    if (!built) {
        qCWarning(PageKitNavigatorLog) << "could not build route" << name;
        // The route never reached the stack, so detach() will not clean up after it: its
        // registrations end here, and its result completes without a value so that nobody waits
        // for it forever. Routes it was to replace stay removed.
        m_container.endRoute(route->id());
        done.append({result, QVariant()});
        route->release();
        finish(done);
        runDeferred();
        return result;
    }

    // The route is stacked, active and has its flags before the signals go out, so slots see the
    // finished stack.
    m_stack.append(route);
    route->setActive(true);
    updateFlags();
    Q_EMIT routePushed(route, options.transition != Route::Transition::None);
    Q_EMIT stackChanged();
    finish(done);
    runDeferred();
    return result;
}

// Each entry is taken off the list before it runs. Its push() calls this method again at the end,
// and that nested call simply carries on with the rest in the same order.
void Navigator::runDeferred()
{
    while (m_building.isEmpty() && !m_deferred.isEmpty())
        m_deferred.takeFirst()();
}

// The order matters. The route leaves the stack and turns inactive first, so continuations guarded
// by it stop before its registrations end. release() comes last: slots of routeRemoved still get a
// valid route and can hold() it, and its result has been copied into the list. Callers emit
// stackChanged and call finish() themselves, once for a whole batch.
void Navigator::detach(qsizetype index, Route::Exit exit, const QVariant &value, Completions &done)
{
    Route *route = m_stack.takeAt(index);
    qCDebug(PageKitNavigatorLog) << "removing" << route->name() << exit;
    route->setActive(false);
    updateFlags();
    m_container.endRoute(route->id());
    Q_EMIT routeRemoved(route, exit);
    done.append({route->result(), value});
    route->release();
}

void Navigator::finish(Completions &done)
{
    // Results complete once the stack is settled, so a continuation may navigate again.
    const Completions pending = std::exchange(done, {});
    // Results complete in the order of removal: offAll over /A and a dialog completes the dialog's
    // first, then that of /A.
    for (const auto &[result, value] : pending)
        result.complete(value);
}

void Navigator::updateFlags()
{
    // Only the bottom route cannot be popped. All flags are set anew because a removal further
    // down can change the bottom: taking /A from under /B puts /B at index 0.
    for (qsizetype i = 0; i < m_stack.size(); ++i)
        m_stack.at(i)->setCanPop(i > 0);
}

bool Navigator::back(const QVariant &value)
{
    if (m_stack.size() <= 1) {
        qCWarning(PageKitNavigatorLog) << "back() with" << m_stack.size() << "route(s): nothing popped";
        return false;
    }
    Completions done;
    detach(m_stack.size() - 1, Route::Exit::Pop, value, done);
    Q_EMIT stackChanged();
    finish(done);
    return true;
}

// The predicate is asked before each removal, so nothing goes when the top route already matches.
// With /A, /B and a dialog, going back to /A pops the dialog and drops /B at once. If no route
// matches, everything but the bottom one goes.
void Navigator::until(const std::function<bool(const Route &)> &predicate)
{
    Completions done;
    bool first = true;
    while (m_stack.size() > 1 && !predicate(*m_stack.constLast())) {
        // The top one animates out; the ones it uncovers on the way disappear at once.
        detach(m_stack.size() - 1, first ? Route::Exit::Pop : Route::Exit::Immediate, {}, done);
        first = false;
    }
    if (!done.isEmpty())
        Q_EMIT stackChanged();
    finish(done);
}

void Navigator::untilNamed(const QString &name)
{
    until([&name](const Route &route) { return route.name() == name; });
}

bool Navigator::removeRoute(Route *route, const QVariant &value)
{
    // The pointer is only compared until it is found in the stack. Unlike back(), this may remove
    // the last route as well.
    const qsizetype index = route ? m_stack.indexOf(route) : -1;
    if (index < 0)
        return false;
    Completions done;
    const bool top = index == m_stack.size() - 1;
    detach(index, top ? Route::Exit::Pop : Route::Exit::Immediate, value, done);
    Q_EMIT stackChanged();
    finish(done);
    return true;
}

void Navigator::reset()
{
    // Queued navigations go first; otherwise those asked for during a build would run after it and
    // fill the emptied stack.
    m_deferred.clear();
    Completions done;
    while (!m_stack.isEmpty())
        detach(m_stack.size() - 1, Route::Exit::Immediate, {}, done);
    Q_EMIT stackChanged();
    finish(done);
}

QString Navigator::currentRoute() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if ((*it)->kind() == Route::Kind::Page)
            return (*it)->name();
    }
    return {};
}

// Walks down from the top and returns the second page it meets: /A, a sheet, /B and a dialog give
// /A.
QString Navigator::previousRoute() const
{
    bool seenCurrent = false;
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if ((*it)->kind() != Route::Kind::Page)
            continue;
        if (seenCurrent)
            return (*it)->name();
        seenCurrent = true;
    }
    return {};
}

// Looks at the top route only, so a dialog with a sheet over it does not count as open.
bool Navigator::isDialogOpen() const
{
    return !m_stack.isEmpty() && m_stack.constLast()->kind() == Route::Kind::Dialog;
}

bool Navigator::isBottomSheetOpen() const
{
    return !m_stack.isEmpty() && m_stack.constLast()->kind() == Route::Kind::BottomSheet;
}

QVariantMap Navigator::arguments() const
{
    if (!m_building.isEmpty())
        return m_building.constLast()->arguments();
    return m_stack.isEmpty() ? QVariantMap() : m_stack.constLast()->arguments();
}

Route *Navigator::buildingRoute() const
{
    return m_building.isEmpty() ? nullptr : m_building.constLast();
}

Route *Navigator::findRoute(quint64 id) const
{
    // Ids are handed out from 1 upwards, so 0 can stand for no route.
    if (id == 0)
        return nullptr;
    for (Route *route : m_stack) {
        if (route->id() == id)
            return route;
    }
    for (Route *route : m_building) {
        if (route->id() == id)
            return route;
    }
    return nullptr;
}

Route *Navigator::topRoute() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.constLast();
}

QList<Route *> Navigator::routes() const
{
    return m_stack;
}

} // namespace pagekit
