/*
 * Creates a view's QML item on demand and owns it until the view is destroyed. build() loads the
 * source, passes the initial properties in and keeps the item, so later calls return the same one;
 * a failed build keeps nothing and can be tried again.
 */
#include "pagekit/view.h"

#include "pagekit/route.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

Q_LOGGING_CATEGORY(PageKitViewLog, "pagekit.view", QtInfoMsg)

namespace pagekit {

View::View(QUrl source)
    : m_source(std::move(source))
{
}

View::~View()
{
    // The QPointer is null if the item was already destroyed elsewhere, which makes this delete
    // harmless.
    delete m_item.data();
}

QQuickItem *View::item() const
{
    return m_item.data();
}

Route *View::route() const
{
    return m_route.data();
}

QQuickItem *View::build(QQmlEngine *engine)
{
    if (m_item)
        return m_item;
    if (m_source.isEmpty() || !engine)
        return nullptr;
    QQmlComponent component(engine, m_source);
    if (component.isError()) {
        for (const QQmlError &error : component.errors())
            qCWarning(PageKitViewLog).noquote() << error.toString();
        return nullptr;
    }
    // The properties are set during creation because required properties must have values by then.
    QObject *object = component.createWithInitialProperties(initialProperties());
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        for (const QQmlError &error : component.errors())
            qCWarning(PageKitViewLog).noquote() << error.toString();
        qCWarning(PageKitViewLog) << m_source << "did not make an Item";
        // The root may exist without being an Item, such as a QtObject; nobody else owns it, so it
        // is deleted here.
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    m_item = item;
    return item;
}

void View::keepCppOwned(QObject *object)
{
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
}

QString View::routeNameOf(const QMetaObject &metaObject)
{
    // Cutting after the last "::" turns "app::pages::XView" into "/XView"; a name without a
    // namespace only gains the slash.
    QString name = QString::fromLatin1(metaObject.className());
    const qsizetype separator = name.lastIndexOf(QLatin1String("::"));
    if (separator >= 0)
        name = name.mid(separator + 2);
    return QLatin1Char('/') + name;
}

} // namespace pagekit
