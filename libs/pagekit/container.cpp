/*
 * Keeps a table from C++ type to registration, each entry stamped with the route being built when
 * it was made and with an ever-increasing order number. Lookups either return the stored instance
 * or run a lazy factory once and store its result. An entry leaves the table before its controller
 * is closed, so hooks can call back into the container while it works. Withdrawn entries wait in a
 * separate list until their route ends. Hooks and factories may change the table, so code that
 * calls them works from copies and looks entries up again.
 */
#include "pagekit/container.h"

#include "pagekit/controller.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <vector>

// Info is the lowest level on by default, so the qCDebug traces below stay silent until a logging
// rule enables them.
Q_LOGGING_CATEGORY(PageKitContainerLog, "pagekit.container", QtInfoMsg)

namespace pagekit {

Container &Container::instance()
{
    // Held by pointer, so no destructor runs at exit; controllers still registered get their
    // onClose at shutdown only if reset() is called.
    static Container *container = new Container; // lives until the process ends
    return *container;
}

Container::Container() = default;

Container::~Container()
{
    reset();
}

std::shared_ptr<QObject> Container::adopt(QObject *object)
{
    // A factory that yields null therefore reaches findObject() as an empty pointer and is never
    // stored.
    if (!object)
        return {};
    // A parent would delete the object as well, beside the shared count. The check is gone in
    // builds without Qt assertions.
    Q_ASSERT_X(!object->parent(), "pagekit::Container", "a registered object must have no parent");
    return std::shared_ptr<QObject>(object, [](QObject *o) {
        // Deferred, so that an object whose own method ended its registration (by leaving its
        // page) is not freed while that method still runs.
        if (QCoreApplication::instance())
            o->deleteLater();
        else
            delete o;
    });
}

quint64 Container::currentRoute(Scope scope) const
{
    // Builds nest and the innermost one owns the registration: with 3 and then 7 open, the result
    // is 7. Outside every build the result is 0, the same as for Permanent.
    if (scope == Scope::Permanent || m_building.isEmpty())
        return 0;
    return m_building.constLast();
}

void Container::initialize(QObject *object, quint64 routeId)
{
    if (auto *controller = qobject_cast<Controller *>(object)) {
        // A controller that was initialized earlier keeps the route it learned then.
        if (!controller->isInitialized())
            controller->m_routeId = routeId;
        controller->runInit();
    }
}

std::shared_ptr<QObject> Container::putObject(std::type_index key, const char *typeName,
                                              std::shared_ptr<QObject> instance, Scope scope)
{
    if (m_registrations.contains(key)) {
        qCDebug(PageKitContainerLog) << "put" << typeName << "kept the registration in force";
        // Released before the lookup, which may run a lazy factory and so create the instance that
        // is kept.
        instance.reset(); // dropped without onInit/onClose
        return findObject(key, typeName);
    }
    if (!instance)
        return {};
    Registration registration;
    // Copied, not moved: the local share keeps the object alive through initialize() and for the
    // caller, even if its onInit removes the registration.
    registration.instance = instance;
    registration.typeName = typeName;
    registration.routeId = currentRoute(scope);
    registration.order = m_nextOrder++;
    qCDebug(PageKitContainerLog) << "put" << typeName << "route" << registration.routeId;
    const quint64 routeId = registration.routeId;
    m_registrations.emplace(key, std::move(registration));
    // Runs after the entry is in the table, so onInit can find its own type.
    initialize(instance.get(), routeId);
    return instance;
}

void Container::lazyPutObject(std::type_index key, const char *typeName,
                              std::function<std::shared_ptr<QObject>()> factory, Scope scope)
{
    if (m_registrations.contains(key)) {
        qCDebug(PageKitContainerLog) << "lazyPut" << typeName << "kept the registration in force";
        return;
    }
    Registration registration;
    registration.factory = std::move(factory);
    registration.typeName = typeName;
    // The route is fixed here, not at the first lookup: registered while route 3 is built and
    // first found while 7 is built, the object belongs to 3.
    registration.routeId = currentRoute(scope);
    registration.order = m_nextOrder++;
    qCDebug(PageKitContainerLog) << "lazyPut" << typeName << "route" << registration.routeId;
    m_registrations.emplace(key, std::move(registration));
}

std::shared_ptr<QObject> Container::findObject(std::type_index key, const char *typeName)
{
    auto it = m_registrations.find(key);
    if (it == m_registrations.end()) {
        qCWarning(PageKitContainerLog) << "find:" << typeName << "is not registered";
        return {};
    }
    if (it->second.instance)
        return it->second.instance;
    // First lookup of a lazy registration. The factory may itself use the container, so the
    // entry is looked up again afterwards.
    if (m_creating.contains(key)) {
        qCWarning(PageKitContainerLog) << "find:" << typeName
                                       << "is looked up by its own factory; that lookup gets null";
        return {};
    }
    // Copied because the factory may remove this very entry, which would destroy the function
    // while it runs.
    const auto factory = it->second.factory;
    const quint64 order = it->second.order;
    m_creating.append(key);
    std::shared_ptr<QObject> created = factory ? factory() : nullptr;
    m_creating.removeOne(key);
    it = m_registrations.find(key);
    // The order number tells a replacement from the original: if entry 4 was removed and the type
    // registered again as 5, the object made for 4 is dropped.
    if (it == m_registrations.end() || it->second.order != order) {
        qCWarning(PageKitContainerLog) << "find:" << typeName << "was removed while being created";
        return {};
    }
    if (it->second.instance) // created by a nested lookup during the factory
        return it->second.instance;
    if (!created) {
        qCWarning(PageKitContainerLog) << "find:" << typeName << "factory returned nothing";
        return {};
    }
    // Stored before initialize(), so a lookup from onInit gets this object and does not start the
    // factory again.
    it->second.instance = created;
    it->second.factory = nullptr;
    qCDebug(PageKitContainerLog) << "created" << typeName << "on first lookup";
    initialize(created.get(), it->second.routeId);
    return created;
}

bool Container::removeKey(std::type_index key)
{
    auto it = m_registrations.find(key);
    if (it == m_registrations.end())
        return false;
    Registration registration = std::move(it->second);
    m_registrations.erase(it);
    endRegistration(std::move(registration));
    return true;
}

bool Container::withdrawKey(std::type_index key)
{
    auto it = m_registrations.find(key);
    if (it == m_registrations.end())
        return false;
    // Route 0 never ends, so such an entry would wait in the withdrawn list until reset(); an
    // uncreated one has no instance to keep in use.
    if (it->second.routeId == 0 || !it->second.instance)
        return removeKey(key);
    qCDebug(PageKitContainerLog) << "withdraw" << it->second.typeName << "route" << it->second.routeId;
    m_withdrawn.push_back(std::move(it->second));
    m_registrations.erase(it);
    return true;
}

// Taken by value, so the share held here keeps the object alive until onClose has returned. An
// uncreated lazy entry has a null instance and closes nothing.
void Container::endRegistration(Registration registration)
{
    qCDebug(PageKitContainerLog) << "end" << registration.typeName;
    // Already out of the table, so an onClose that looks the type up again finds nothing.
    if (auto *controller = qobject_cast<Controller *>(registration.instance.get()))
        controller->runClose();
    // Dropping our share; the object lives on while a view or another holder keeps it.
}

void Container::beginRouteBuild(quint64 routeId)
{
    m_building.append(routeId);
}

void Container::endRouteBuild(quint64 routeId)
{
    // Searches from the back, so the innermost build with this id ends; an unknown id changes
    // nothing.
    const qsizetype index = m_building.lastIndexOf(routeId);
    if (index >= 0)
        m_building.remove(index);
}

void Container::endRoute(quint64 routeId)
{
    // Zero marks entries of no route, which would otherwise all end here.
    if (routeId == 0)
        return;
    // Collected first, because removeKey() erases from the table and an onClose may change it
    // further, which would break the iteration.
    std::vector<std::pair<quint64, std::type_index>> owned;
    for (const auto &[key, registration] : m_registrations) {
        if (registration.routeId == routeId)
            owned.emplace_back(registration.order, key);
    }
    // Orders 2, 5 and 9 end as 9, 5, 2, so an onClose can still find what its route registered
    // earlier.
    std::sort(owned.begin(), owned.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[order, key] : owned) {
        auto it = m_registrations.find(key);
        // An earlier onClose may have removed or replaced it.
        if (it != m_registrations.end() && it->second.order == order)
            removeKey(key);
    }
    endWithdrawn([routeId](const Registration &registration) { return registration.routeId == routeId; });
}

void Container::endWithdrawn(const std::function<bool(const Registration &)> &which)
{
    // Moved out before any onClose runs, since a hook that withdraws another type appends to
    // m_withdrawn and would invalidate the iterator.
    std::vector<Registration> ending;
    for (auto it = m_withdrawn.begin(); it != m_withdrawn.end();) {
        if (which(*it)) {
            ending.push_back(std::move(*it));
            it = m_withdrawn.erase(it);
        } else {
            ++it;
        }
    }
    // The latest first, as the route's own registrations.
    std::sort(ending.begin(), ending.end(), [](const auto &a, const auto &b) { return a.order > b.order; });
    for (Registration &registration : ending)
        endRegistration(std::move(registration));
}

void Container::reset()
{
    std::vector<std::pair<quint64, std::type_index>> all;
    for (const auto &[key, registration] : m_registrations)
        all.emplace_back(registration.order, key);
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    // A key that an earlier onClose already removed is simply not found.
    for (const auto &[order, key] : all)
        removeKey(key);
    m_registrations.clear();
    endWithdrawn([](const Registration &) { return true; });
}

// Zero also stands for a type that is not registered; isRegistered() tells the two apart.
// Withdrawn entries are not seen.
quint64 Container::routeOf(const std::type_info &type) const
{
    const auto it = m_registrations.find(std::type_index(type));
    return it == m_registrations.end() ? 0 : it->second.routeId;
}

} // namespace pagekit
