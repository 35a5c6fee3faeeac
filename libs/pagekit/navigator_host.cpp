/*
 * Puts the navigator's routes on screen, giving each one a frame item made from a QML component
 * around the view's item. After attach(), routePushed leads to addFrame() and routeRemoved to
 * removeFrame(), while the frames' own entered and exited signals decide when old frames are
 * dropped. m_frames stays in push order, which is also rising z order, and updateVisibility()
 * relies on that. A leaving frame holds its route, and whoever takes that frame out of the list
 * must release it once.
 */
#include "pagekit/navigator_host.h"

#include "pagekit/navigator.h"
#include "pagekit/view.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(PageKitHostLog, "pagekit.host", QtInfoMsg)

namespace pagekit {

namespace {
const QUrl kFrameUrl(QStringLiteral("qrc:/qt/qml/PageKit/RouteFrame.qml"));
}

NavigatorHost::NavigatorHost(QQuickItem *parent)
    : QQuickItem(parent)
{
}

NavigatorHost::~NavigatorHost()
{
    // Frames go first, so none outlives the route it shows.
    const std::vector<Frame> frames = std::exchange(m_frames, {});
    // The member list is already empty, so a slot called during these deletions finds no frame.
    // Only leaving frames have a hold on their route, hence the test before release().
    for (const Frame &frame : frames) {
        delete frame.item.data();
        if (frame.leaving && frame.route)
            frame.route->release();
    }
}

void NavigatorHost::componentComplete()
{
    QQuickItem::componentComplete();
    attach(Navigator::instance());
}

void NavigatorHost::attach(Navigator &navigator)
{
    QQmlEngine *engine = qmlEngine(this);
    if (!engine) {
        qCWarning(PageKitHostLog) << "NavigatorHost made outside a QML engine; nothing is shown";
        return;
    }
    // Views pushed from now on are built in the same engine that creates their frames.
    navigator.setEngine(engine);
    m_frameComponent = std::make_unique<QQmlComponent>(engine, kFrameUrl);
    // Returning before the signals are connected means addFrame() only ever runs with a component
    // that loaded.
    if (m_frameComponent->isError()) {
        for (const QQmlError &error : m_frameComponent->errors())
            qCWarning(PageKitHostLog).noquote() << error.toString();
        return;
    }
    connect(&navigator, &Navigator::routePushed, this, &NavigatorHost::addFrame);
    connect(&navigator, &Navigator::routeRemoved, this, &NavigatorHost::removeFrame);
    // Routes pushed before the host existed (the initial route) appear without a transition.
    for (Route *route : navigator.routes())
        addFrame(route, false);
}

void NavigatorHost::addFrame(Route *route, bool animated)
{
    QQmlEngine *engine = qmlEngine(this);
    // Creation is split in two so that properties, parent, z and connections are in place before
    // completeCreate() finishes the item.
    QObject *object = m_frameComponent->beginCreate(engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        for (const QQmlError &error : m_frameComponent->errors())
            qCWarning(PageKitHostLog).noquote() << error.toString();
        delete object;
        return;
    }
    QQuickItem *content = route->view() ? route->view()->item() : nullptr;
    m_frameComponent->setInitialProperties(item, {
                                                     {QStringLiteral("route"), QVariant::fromValue(route)},
                                                     {QStringLiteral("content"), QVariant::fromValue(content)},
                                                     {QStringLiteral("animate"), animated},
                                                 });
    // The host deletes its frames itself, so the QML engine's garbage collector must not.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    item->setZ(m_nextZ++);
    m_frames.push_back({route, item});
    // The signals are declared in QML, so they can only be connected by name. With the frame
    // already listed, an entered() emitted during completeCreate() finds it.
    connect(item, SIGNAL(entered()), this, SLOT(handleEntered()));
    connect(item, SIGNAL(exited()), this, SLOT(handleExited()));
    m_frameComponent->completeCreate();
    updateVisibility();
    Q_EMIT frameCountChanged();
}

void NavigatorHost::removeFrame(Route *route, Route::Exit exit)
{
    Frame *frame = nullptr;
    for (Frame &candidate : m_frames) {
        if (candidate.route == route && !candidate.leaving)
            frame = &candidate;
    }
    if (!frame)
        return;
    // Navigator::detach() releases the route as soon as this slot returns, so the hold must be
    // taken here and not later.
    route->hold(); // its view stays alive until the frame is gone
    frame->leaving = true;
    QQuickItem *item = frame->item;
    switch (exit) {
    case Route::Exit::Pop:
        // The frame stays listed until it emits exited(), which handleExited() answers by dropping
        // it.
        QMetaObject::invokeMethod(item, "exit", Q_ARG(QVariant, true));
        break;
    case Route::Exit::Replaced:
        // The frame stays where it is, under the new page, until handleEntered() runs for a frame
        // with a higher z.
        frame->waitsForReplacement = true;
        QMetaObject::invokeMethod(item, "leaveInteraction");
        break;
    case Route::Exit::Immediate:
        // dropFrame() erases the entry, so the frame pointer must not be used afterwards; it also
        // updates the visibility itself, hence the return.
        dropFrame(item);
        return;
    }
    updateVisibility();
}

void NavigatorHost::handleEntered()
{
    auto *item = qobject_cast<QQuickItem *>(sender());
    Frame *frame = find(item);
    if (!frame)
        return;
    frame->entered = true;
    // The routes it replaced leave once it covers them.
    QList<QQuickItem *> replaced;
    // The items are collected first because dropFrame() erases from m_frames, which would break
    // this loop. If a frame with z 4 enters while those with z 2 and 3 wait, both are dropped; a
    // waiting frame above it stays.
    for (const Frame &other : m_frames) {
        if (other.waitsForReplacement && other.item && other.item->z() < item->z())
            replaced.append(other.item);
    }
    for (QQuickItem *old : replaced)
        dropFrame(old);
    updateVisibility();
}

void NavigatorHost::handleExited()
{
    dropFrame(qobject_cast<QQuickItem *>(sender()));
}

NavigatorHost::Frame *NavigatorHost::find(const QQuickItem *item)
{
    for (Frame &frame : m_frames) {
        if (frame.item == item)
            return &frame;
    }
    return nullptr;
}

void NavigatorHost::dropFrame(QQuickItem *item)
{
    const auto it = std::find_if(m_frames.begin(), m_frames.end(),
                                 [item](const Frame &frame) { return frame.item == item; });
    if (it == m_frames.end())
        return;
    // A copy, since erasing destroys the entry while its item and route are still needed.
    const Frame frame = *it;
    m_frames.erase(it);
    if (frame.item) {
        // This can run inside a signal of the item itself, so deletion waits for the event loop,
        // and hiding it keeps it from being seen until then.
        frame.item->setVisible(false);
        frame.item->deleteLater();
    }
    if (frame.leaving && frame.route)
        frame.route->release();
    updateVisibility();
    Q_EMIT frameCountChanged();
}

void NavigatorHost::updateVisibility()
{
    // A page that has entered and is not leaving hides everything under it.
    bool covered = false;
    // Goes from the top frame down. With /A, /B and a dialog, all entered, the dialog and /B show
    // and /A is hidden. While /B is still entering or already leaving it covers nothing, so /A can
    // be seen behind the animation. Dialogs and sheets never cover.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        if (!it->item)
            continue;
        it->item->setVisible(!covered);
        if (!covered && it->route && it->route->kind() == Route::Kind::Page && it->entered && !it->leaving)
            covered = true;
    }
}

QQuickItem *NavigatorHost::frameOf(const Route *route) const
{
    for (const Frame &frame : m_frames) {
        if (frame.route == route)
            return frame.item;
    }
    return nullptr;
}

void NavigatorHost::placeOverlay(QQuickItem *item, qreal z)
{
    if (!item)
        return;
    item->setParentItem(this);
    item->setZ(z);
    item->setPosition({0, 0});
    item->setSize(size());
}

void NavigatorHost::setLoadingOverlay(QQuickItem *item)
{
    if (m_loadingOverlay == item)
        return;
    m_loadingOverlay = item;
    placeOverlay(item, kOverlayZ);
    Q_EMIT loadingOverlayChanged();
}

void NavigatorHost::setToastLayer(QQuickItem *item)
{
    if (m_toastLayer == item)
        return;
    m_toastLayer = item;
    // One step above the loading overlay, so toasts stay visible while it is shown.
    placeOverlay(item, kOverlayZ + 1);
    Q_EMIT toastLayerChanged();
}

void NavigatorHost::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // placeOverlay() sets the size only once, so later changes of the host's size are passed on
    // here.
    if (m_loadingOverlay)
        m_loadingOverlay->setSize(newGeometry.size());
    if (m_toastLayer)
        m_toastLayer->setSize(newGeometry.size());
}

} // namespace pagekit
