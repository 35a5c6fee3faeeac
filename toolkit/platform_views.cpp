/*
 * Maps view types to factories and places the items they make inside QML elements. On completion,
 * a PlatformViewItem takes an id, derives its channel name and asks the registry for the native
 * item; the registry first runs a pending deferred load for that type. The element then owns the
 * item and passes its size on.
 */
#include "platform_views.h"

#include "logging.h"

namespace toolkit {

PlatformViewRegistry &PlatformViewRegistry::instance()
{
    static PlatformViewRegistry registry;
    return registry;
}

bool PlatformViewRegistry::registerViewFactory(const QString &viewType, PlatformViewFactory factory)
{
    if (m_factories.contains(viewType)) {
        qCCritical(PlatformViewLog) << "platform view type registered twice:" << viewType;
        return false;
    }
    // Drops a pending deferral, so its load function will not run for a type that already has a
    // factory.
    m_deferred.remove(viewType);
    m_factories.insert(viewType, std::move(factory));
    return true;
}

bool PlatformViewRegistry::registerDeferredViewType(const QString &viewType, std::function<void()> load)
{
    if (m_factories.contains(viewType)) {
        qCCritical(PlatformViewLog) << "platform view type registered twice:" << viewType;
        return false;
    }
    m_deferred.insert(viewType, std::move(load));
    return true;
}

bool PlatformViewRegistry::hasViewType(const QString &viewType) const
{
    // A deferred type counts as known here without being loaded.
    return m_factories.contains(viewType) || m_deferred.contains(viewType);
}

QQuickItem *PlatformViewRegistry::create(const QString &viewType, int viewId, const QVariant &params,
                                         const QString &channelName)
{
    // take() removes the entry before the call, so a deferral runs at most once; for a type
    // without one it gives an empty function, which tests false.
    if (const auto load = m_deferred.take(viewType))
        load(); // registers the factory, or leaves the type unknown when it could not
    // Looked up only after load(), which may have inserted the factory.
    const auto it = m_factories.constFind(viewType);
    if (it == m_factories.cend()) {
        qCWarning(PlatformViewLog) << "no platform view of type" << viewType;
        return nullptr;
    }
    return it.value()(viewId, params, channelName);
}

QString PlatformViewRegistry::channelNameFor(const QString &viewType, int viewId)
{
    return QStringLiteral("toolkit/platform_view/%1/%2").arg(viewType).arg(viewId);
}

PlatformViewItem::PlatformViewItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void PlatformViewItem::setViewType(const QString &type)
{
    if (type == m_viewType)
        return;
    if (m_native)
        qCWarning(PlatformViewLog) << "view type of a created platform view cannot change";
    m_viewType = type;
    Q_EMIT viewTypeChanged();
}

void PlatformViewItem::setCreationParams(const QVariant &params)
{
    // A native item that already exists is not told; the parameters are read when it is created.
    m_params = params;
    Q_EMIT creationParamsChanged();
}

void PlatformViewItem::componentComplete()
{
    // Creation waits until here because QML has by now assigned the initial viewType and
    // creationParams.
    QQuickItem::componentComplete();
    auto &registry = PlatformViewRegistry::instance();
    m_viewId = registry.nextViewId();
    m_channelName = PlatformViewRegistry::channelNameFor(m_viewType, m_viewId);
    m_native = registry.create(m_viewType, m_viewId, m_params, m_channelName);
    if (m_native) {
        m_native->setParent(this); // goes with the element
        m_native->setParentItem(this);
        // Geometry changes before this point found no native item, so the current size is applied
        // once by hand.
        m_native->setSize(size());
    }
    // Emitted even when no item was made, since the id and channel name have changed too.
    Q_EMIT viewCreated();
}

void PlatformViewItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_native)
        m_native->setSize(newGeometry.size());
}

} // namespace toolkit
