#pragma once

#include "pagekit/route.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <vector>

class QQmlComponent;

namespace pagekit {

class Navigator;

/// Shows the navigator's stack: each route in a frame of its own (pages slide or fade, dialogs
/// over a modal barrier, sheets sliding up and dragged down), the loading-overlay host above
/// the routes and the toast layer above everything. It attaches to Navigator::instance() when
/// it is complete and gives the navigator its QML engine.
///
///   MaxScaleTextWidget {
///       anchors.fill: parent
///       maxScale: 1
///       NavigatorHost {
///           anchors.fill: parent
///           loadingOverlay: MyLoadingOverlayHost {}
///           toastLayer: MyToastLayer {}
///       }
///   }
class NavigatorHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    /// Placed above every route, filling the host.
    Q_PROPERTY(QQuickItem *loadingOverlay READ loadingOverlay WRITE setLoadingOverlay NOTIFY loadingOverlayChanged)
    /// Placed above the loading overlay, filling the host.
    Q_PROPERTY(QQuickItem *toastLayer READ toastLayer WRITE setToastLayer NOTIFY toastLayerChanged)
    /// Number of route frames on screen, leaving ones included.
    Q_PROPERTY(int frameCount READ frameCount NOTIFY frameCountChanged)
public:
    static constexpr qreal kOverlayZ = 1e6;

    explicit NavigatorHost(QQuickItem *parent = nullptr);
    ~NavigatorHost() override;

    [[nodiscard]] QQuickItem *loadingOverlay() const { return m_loadingOverlay; }
    void setLoadingOverlay(QQuickItem *item);
    [[nodiscard]] QQuickItem *toastLayer() const { return m_toastLayer; }
    void setToastLayer(QQuickItem *item);
    [[nodiscard]] int frameCount() const { return int(m_frames.size()); }
    /// The frame that shows `route` (tests and tools).
    [[nodiscard]] QQuickItem *frameOf(const Route *route) const;

Q_SIGNALS:
    void loadingOverlayChanged();
    void toastLayerChanged();
    void frameCountChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Frame
    {
        QPointer<Route> route;
        QPointer<QQuickItem> item;
        bool entered = false;
        bool leaving = false;
        bool waitsForReplacement = false;
    };

    void attach(Navigator &navigator);
    Q_SLOT void handleEntered();
    Q_SLOT void handleExited();
    void addFrame(Route *route, bool animated);
    void removeFrame(Route *route, Route::Exit exit);
    void dropFrame(QQuickItem *item);
    void updateVisibility();
    void placeOverlay(QQuickItem *item, qreal z);
    Frame *find(const QQuickItem *item);

    std::unique_ptr<QQmlComponent> m_frameComponent;
    std::vector<Frame> m_frames; // bottom to top
    QPointer<QQuickItem> m_loadingOverlay;
    QPointer<QQuickItem> m_toastLayer;
    qreal m_nextZ = 1;
};

} // namespace pagekit
