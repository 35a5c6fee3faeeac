#pragma once

#include "toolkit_export.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>

#include <functional>

namespace toolkit {

class BinaryMessenger;

/// Creates the native item of a platform view. It gets the view's id, the creation parameters
/// that the app's QML passed, and the name of the view's own channel.
using PlatformViewFactory =
    std::function<QQuickItem *(int viewId, const QVariant &creationParams, const QString &channelName)>;

/// The factories of platform views by view type, filled by the plugins at registration.
class TOOLKIT_EXPORT PlatformViewRegistry
{
public:
    static PlatformViewRegistry &instance();

    /// Registers a factory; a view type registered twice keeps its first factory (reported). A
    /// factory for a deferred view type takes its place.
    bool registerViewFactory(const QString &viewType, PlatformViewFactory factory);
    /// Names a view type whose factory is registered later: the first view of the type runs
    /// `load` (which registers the factory) and is then made by that factory. Refused (reported)
    /// when the type has a factory already; a later deferral replaces an earlier one.
    bool registerDeferredViewType(const QString &viewType, std::function<void()> load);
    [[nodiscard]] bool hasViewType(const QString &viewType) const;
    /// Creates a view of a type; nullptr when the type is unknown or the factory gave nothing.
    QQuickItem *create(const QString &viewType, int viewId, const QVariant &params, const QString &channelName);
    /// A fresh view id for each view placed.
    int nextViewId() { return ++m_lastViewId; }
    /// The channel of one view: "toolkit/platform_view/<type>/<id>".
    static QString channelNameFor(const QString &viewType, int viewId);

private:
    QHash<QString, PlatformViewFactory> m_factories;
    QHash<QString, std::function<void()>> m_deferred;
    int m_lastViewId = 0;
};

/// The QML element that places a platform view: `PlatformView { viewType: "..."; creationParams: {...} }`.
/// When complete it asks the registry for the native item and lets it fill the element.
class TOOLKIT_EXPORT PlatformViewItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString viewType READ viewType WRITE setViewType NOTIFY viewTypeChanged)
    Q_PROPERTY(QVariant creationParams READ creationParams WRITE setCreationParams NOTIFY creationParamsChanged)
    Q_PROPERTY(int viewId READ viewId NOTIFY viewCreated)
    Q_PROPERTY(QString channelName READ channelName NOTIFY viewCreated)
    Q_PROPERTY(QQuickItem *nativeItem READ nativeItem NOTIFY viewCreated)
public:
    explicit PlatformViewItem(QQuickItem *parent = nullptr);

    [[nodiscard]] QString viewType() const { return m_viewType; }
    void setViewType(const QString &type);
    [[nodiscard]] QVariant creationParams() const { return m_params; }
    void setCreationParams(const QVariant &params);
    [[nodiscard]] int viewId() const { return m_viewId; }
    [[nodiscard]] QString channelName() const { return m_channelName; }
    [[nodiscard]] QQuickItem *nativeItem() const { return m_native; }

Q_SIGNALS:
    void viewTypeChanged();
    void creationParamsChanged();
    void viewCreated();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QString m_viewType;
    QVariant m_params;
    int m_viewId = 0;
    QString m_channelName;
    QPointer<QQuickItem> m_native;
};

} // namespace toolkit
