#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QObject>

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(PageKitContainerLog)

namespace pagekit {

/// The dependency container: at most one registration per type, found by type from anywhere.
///
/// Rules:
/// - put<T>(instance): when a registration of T is already in force (an instance, or a lazy one),
///   it stays; the new instance is dropped without onInit/onClose and the caller gets the
///   existing one (a lazy one is created for that, as by find). Otherwise the instance is
///   registered and, when it is a Controller, its onInit runs.
/// - withdraw<T>() takes T's registration out of the way of the next put without ending its
///   instance: the page that owns it keeps working, and the instance is closed when its route is
///   removed (at once when it belongs to no route).
/// - lazyPut<T>(factory): the same rule; the factory runs, and onInit with it, at the first
///   find<T>() (or put<T>()). A factory that looks its own type up (directly or through other
///   lazy types) gets null from that lookup, and the cycle is logged with the type's name.
/// - find<T>() returns the instance, or null when T is not registered; isRegistered<T>() only
///   checks and never creates; remove<T>() ends the registration and runs onClose.
/// - A registration made while a route is being built belongs to that route and ends when the
///   route is removed from the navigator; Scope::Permanent registrations never belong to a route.
///   A Controller learns that route before its onInit (Controller::ownRoute), so that it can
///   close its own page later, whatever has been pushed over it.
/// - Ownership is shared: ending a registration drops only the container's share, so a view that
///   still shows its controller keeps it alive. The last share frees the object with
///   deleteLater(), so a controller whose own method removed its route is never freed under it.
class Container
{
public:
    enum class Scope { Route, Permanent };

    /// The container of this process.
    static Container &instance();

    Container();
    ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    template <std::derived_from<QObject> T>
    std::shared_ptr<T> put(std::unique_ptr<T> instance, Scope scope = Scope::Route)
    {
        return std::static_pointer_cast<T>(
            putObject(typeid(T), T::staticMetaObject.className(), adopt(instance.release()), scope));
    }

    template <std::derived_from<QObject> T>
    void lazyPut(std::function<std::unique_ptr<T>()> factory, Scope scope = Scope::Route)
    {
        lazyPutObject(
            typeid(T), T::staticMetaObject.className(),
            [factory = std::move(factory)]() -> std::shared_ptr<QObject> { return adopt(factory().release()); }, scope);
    }

    template <std::derived_from<QObject> T>
    std::shared_ptr<T> find()
    {
        return std::static_pointer_cast<T>(findObject(typeid(T), T::staticMetaObject.className()));
    }

    template <std::derived_from<QObject> T>
    [[nodiscard]] bool isRegistered() const
    {
        return m_registrations.contains(std::type_index(typeid(T)));
    }

    /// Ends the registration of T (onClose runs when the instance had been created). Returns
    /// false when T was not registered.
    template <std::derived_from<QObject> T>
    bool remove()
    {
        return removeKey(typeid(T));
    }

    /// Takes the registration of T out of the table, so that the next put<T> registers its own
    /// instance, while the instance stays in use by whoever holds it (the page of an earlier
    /// route still in the stack) and is closed when the route it belongs to is removed. A
    /// registration of no route, or an uncreated lazy one, ends at once as with remove<T>().
    /// Returns false when T was not registered.
    template <std::derived_from<QObject> T>
    bool withdraw()
    {
        return withdrawKey(typeid(T));
    }

    /// Registrations made between begin and end belong to `routeId` (the navigator brackets the
    /// building of each route with these; builds may nest).
    void beginRouteBuild(quint64 routeId);
    void endRouteBuild(quint64 routeId);
    /// Ends every registration that belongs to `routeId`, the latest first.
    void endRoute(quint64 routeId);
    /// Ends every registration, permanent ones included (tests and shutdown).
    void reset();

    [[nodiscard]] int count() const { return int(m_registrations.size()); }
    /// The route a type's registration belongs to (0: none).
    [[nodiscard]] quint64 routeOf(const std::type_info &type) const;

    /// Wraps a new object into the shared ownership the container uses (freed with deleteLater).
    static std::shared_ptr<QObject> adopt(QObject *object);

private:
    struct Registration
    {
        std::shared_ptr<QObject> instance;
        std::function<std::shared_ptr<QObject>()> factory;
        const char *typeName = "";
        quint64 routeId = 0;
        quint64 order = 0;
    };

    std::shared_ptr<QObject> putObject(std::type_index key, const char *typeName, std::shared_ptr<QObject> instance,
                                       Scope scope);
    void lazyPutObject(std::type_index key, const char *typeName, std::function<std::shared_ptr<QObject>()> factory,
                       Scope scope);
    std::shared_ptr<QObject> findObject(std::type_index key, const char *typeName);
    bool removeKey(std::type_index key);
    bool withdrawKey(std::type_index key);
    void endRegistration(Registration registration);
    void endWithdrawn(const std::function<bool(const Registration &)> &which);
    quint64 currentRoute(Scope scope) const;
    static void initialize(QObject *object, quint64 routeId);

    std::unordered_map<std::type_index, Registration> m_registrations;
    // Withdrawn registrations, out of the table and waiting for the end of their route.
    std::vector<Registration> m_withdrawn;
    // Lazy registrations whose factory is running, to catch a factory that needs itself.
    QList<std::type_index> m_creating;
    QList<quint64> m_building;
    quint64 m_nextOrder = 1;
};

} // namespace pagekit
