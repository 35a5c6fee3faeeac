#pragma once

#include "pagekit/container.h"
#include "pagekit/controller.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <concepts>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(PageKitViewLog)

class QQmlEngine;
class QQuickItem;

namespace pagekit {

class Route;

/// What the navigator shows for a route: a C++ object that names its QML file and the initial
/// properties its QML item is created with. The item lives as long as the view.
class View : public QObject
{
    Q_OBJECT
public:
    /// `source`: the QML file, e.g. QUrl("qrc:/qt/qml/App/modules/x/views/XView.qml"). A view
    /// without a source shows nothing (used by tests of navigation logic).
    explicit View(QUrl source = {});
    ~View() override;

    [[nodiscard]] QUrl source() const { return m_source; }
    [[nodiscard]] QQuickItem *item() const;
    /// The route that shows this view (null before it is pushed).
    [[nodiscard]] Route *route() const;

    /// Initial (required) properties of the QML item.
    [[nodiscard]] virtual QVariantMap initialProperties() const { return {}; }

    /// Creates the QML item in `engine` (once). Returns null and logs the QML errors on failure.
    QQuickItem *build(QQmlEngine *engine);

    /// "/" followed by the class name without namespace: the route name of a direct push.
    static QString routeNameOf(const QMetaObject &metaObject);

protected:
    /// Marks an object handed to QML as owned by C++, so the engine never collects it.
    static void keepCppOwned(QObject *object);

private:
    friend class Navigator;
    QUrl m_source;
    QPointer<QQuickItem> m_item;
    QPointer<Route> m_route;
};

/// A page's view: its constructor creates a new controller of the page and registers it in the
/// container (tied to the route being built). When a registration of C is already in force (the
/// binding's lazy one, or the controller of an earlier instance of the page still in the stack),
/// the new controller is dropped and the view uses the registered one. The view shares ownership
/// of its controller, so the controller outlives its registration while the view is shown. The
/// QML item receives it as its required property `controller`.
///
///   class XView : public pagekit::PageView<XController>
///   {
///       Q_OBJECT
///   public:
///       XView() : PageView(QUrl(u"qrc:/qt/qml/App/modules/x/views/XView.qml"_s)) {}
///   };
template <std::derived_from<Controller> C>
class PageView : public View
{
public:
    explicit PageView(QUrl source)
        : View(std::move(source))
        , m_controller(Container::instance().put<C>(std::make_unique<C>()))
    {
        keepCppOwned(m_controller.get());
    }

    [[nodiscard]] C *controller() const { return m_controller.get(); }
    [[nodiscard]] std::shared_ptr<C> sharedController() const { return m_controller; }

    [[nodiscard]] QVariantMap initialProperties() const override
    {
        return {{QStringLiteral("controller"), QVariant::fromValue(m_controller.get())}};
    }

private:
    std::shared_ptr<C> m_controller;
};

/// A page binding: one operation that registers what the page needs before its view is built.
class Bindings
{
public:
    virtual ~Bindings() = default;
    virtual void dependencies() = 0;
};

/// The usual binding: registers the page's controller lazily.
///   class XBinding : public pagekit::LazyBinding<XController> {};
template <std::derived_from<QObject> C>
class LazyBinding : public Bindings
{
public:
    void dependencies() override
    {
        Container::instance().lazyPut<C>([] { return std::make_unique<C>(); });
    }
};

/// A builder that makes a new view of class V: navigator.to(pagekit::builder<XView>(), args).
template <std::derived_from<View> V>
auto builder()
{
    return [] { return std::make_unique<V>(); };
}

} // namespace pagekit
