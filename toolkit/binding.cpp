/*
 * Ties one QML engine and one window to the process-wide state around them: lifecycle, media data,
 * orientation and the two messenger sides. Running an app creates the window on demand, connects
 * its signals, loads the QML and shows it. From then on each swapped frame drains the queued
 * post-frame callbacks, and size changes are copied into MediaData. The window shape follows from
 * the stored size and from the orientations that both the app and the host mask allow.
 */
#include "binding.h"

#include "binary_messenger.h"
#include "host_identity.h"
#include "lifecycle.h"
#include "logging.h"
#include "media_data.h"
#include "platform_views.h"

#include <QDateTime>
#include <QGuiApplication>

#include <cstdio>
#include <ctime>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

namespace toolkit {

namespace {
Binding *g_binding = nullptr;

constexpr int kPortraitMask = PortraitUp | PortraitDown;
constexpr int kLandscapeMask = LandscapeRight | LandscapeLeft;

AppLifecycleState fromQtState(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::Resumed;
    case Qt::ApplicationInactive:
        return AppLifecycleState::Inactive;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        return AppLifecycleState::Paused;
    }
    // Reached only for a value outside the cases above, which then counts as resumed.
    return AppLifecycleState::Resumed;
}
} // namespace

Binding &Binding::ensureInitialized()
{
    if (!g_binding)
        g_binding = new Binding; // lives until the process ends
    return *g_binding;
}

Binding::Binding()
{
    // Both sides are children of the binding and live as long as it does. They must exist before
    // the messenger accessors are used, as those dereference the pointers unchecked.
    std::tie(m_messenger, m_platformMessenger) = BinaryMessenger::createPair(this);
    qmlRegisterType<PlatformViewItem>("Toolkit", 1, 0, "PlatformView");
    // The cast gives null without an application object or with a plain QCoreApplication; the
    // binding then works without following the application state.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [](Qt::ApplicationState state) { Lifecycle::instance().setState(fromQtState(state)); });
        connect(app, &QCoreApplication::aboutToQuit, this,
                [] { Lifecycle::instance().setState(AppLifecycleState::Detached); });
    }
    // "800x600" gives 800 by 600. A value such as "800", "800x0" or "axb" fails the checks,
    // because toInt returns 0 for text that is no number, and the default size stays.
    const QByteArray size = hostSetting("WINDOW_SIZE"); // "WIDTHxHEIGHT", in points
    if (!size.isEmpty()) {
        const QList<QByteArray> parts = size.split('x');
        if (parts.size() == 2 && parts[0].toInt() > 0 && parts[1].toInt() > 0)
            m_windowSize = QSize(parts[0].toInt(), parts[1].toInt());
    }
}

QQmlEngine *Binding::qmlEngine()
{
    if (!m_engine) {
        m_engine = new QQmlEngine(this);
        // Qt 6.4 does not look in the default module prefix by itself.
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    return m_engine;
}

QQuickItem *Binding::runApp(const QUrl &url, const QVariantMap &initialProperties)
{
    // A later call finds the view here and reuses it, so the signals in attachWindow are connected
    // only once.
    auto *view = qobject_cast<QQuickView *>(m_window);
    if (!view) {
        view = new QQuickView(qmlEngine(), nullptr);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setTitle(QGuiApplication::applicationDisplayName());
        view->resize(m_windowSize);
        attachWindow(view);
    }
    // Initial properties must be set before the source, because the root object receives them
    // while it is being created.
    view->setInitialProperties(initialProperties);
    view->setSource(url);
    // After a failed load the view stays attached but is not shown by this call, and the next
    // runApp loads into it again.
    if (view->status() == QQuickView::Error || !view->rootObject()) {
        for (const QQmlError &error : view->errors())
            qCCritical(EngineLog).noquote() << error.toString();
        return nullptr;
    }
    applyOrientationToWindow();
    view->show();
    return view->rootObject();
}

void Binding::attachWindow(QQuickWindow *window)
{
    m_window = window;
    connect(window, &QQuickWindow::frameSwapped, this, &Binding::notifyFrameSwapped);
    connect(window, &QWindow::widthChanged, this, &Binding::syncMediaData);
    connect(window, &QWindow::heightChanged, this, &Binding::syncMediaData);
    // A window that becomes visible while the application is not active changes nothing here; the
    // resumed state then comes from applicationStateChanged.
    connect(window, &QWindow::visibilityChanged, this, [](QWindow::Visibility visibility) {
        if (visibility == QWindow::Minimized || visibility == QWindow::Hidden)
            Lifecycle::instance().setState(AppLifecycleState::Paused);
        else if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            Lifecycle::instance().setState(AppLifecycleState::Resumed);
    });
    // runApp attaches the window before it loads the source, so the QML already finds the window's
    // size and pixel ratio in MediaData.
    syncMediaData();

    // For looking at the app without a display: <prefix>SCREENSHOT=<file.png> saves the window to
    // that file once a second.
    const QString screenshot = QString::fromLocal8Bit(hostSetting("SCREENSHOT"));
    if (!screenshot.isEmpty()) {
        auto *timer = new QTimer(window);
        timer->setInterval(std::chrono::seconds(1));
        connect(timer, &QTimer::timeout, window, [window, screenshot] {
            if (window->isVisible())
                window->grabWindow().save(screenshot);
        });
        timer->start();
    }
}

void Binding::syncMediaData()
{
    if (!m_window)
        return;
    MediaData::instance().setSize(QSizeF(m_window->width(), m_window->height()));
    MediaData::instance().setDevicePixelRatio(m_window->devicePixelRatio());
}

void Binding::addPostFrameCallback(QObject *context, std::function<void()> callback)
{
    m_postFrame.append({QPointer<QObject>(context), context != nullptr, std::move(callback)});
    // Asks for a frame even if the scene is idle, as the callback would otherwise wait for an
    // unrelated repaint. Without a window it stays queued until notifyFrameSwapped runs.
    if (m_window)
        m_window->update();
}

void Binding::notifyFrameSwapped()
{
    const bool first = !m_firstFrame;
    m_firstFrame = true;
    // Benchmarks read the moment of the first frame, and the CPU time spent until then, here: the
    // frame is on screen, the work it let wait (the post-frame callbacks) comes after it.
    if (first && hostSetting("REPORT_FIRST_FRAME") == "1")
        std::fprintf(stderr, "first-frame-epoch-ms %lld cpu-ms %lld\n",
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()),
                     static_cast<long long>(std::clock() * 1000 / CLOCKS_PER_SEC));
    // The list is emptied before the loop, so a callback can add another one without changing the
    // list being walked; the new one waits for the next frame.
    const auto callbacks = std::exchange(m_postFrame, {});
    for (const PostFrame &entry : callbacks) {
        if (entry.hasContext && !entry.context)
            continue;
        entry.callback();
    }
    if (first)
        Q_EMIT firstFrame();
}

void Binding::setPreferredOrientations(int mask)
{
    if (mask == m_preferredOrientations)
        return;
    m_preferredOrientations = mask;
    applyOrientationToWindow();
    Q_EMIT preferredOrientationsChanged(mask);
}

int Binding::supportedOrientationsForWindow() const
{
    // The default is 2 | 8 | 16 = 26, which leaves out PortraitDown. A provider has to accept a
    // null window, since orientations can be set before one exists.
    return m_maskProvider ? m_maskProvider(m_window) : (PortraitUp | LandscapeRight | LandscapeLeft);
}

void Binding::setOrientationMaskProvider(std::function<int(QQuickWindow *)> provider)
{
    m_maskProvider = std::move(provider);
}

void Binding::applyOrientationToWindow()
{
    // The phone turns only into orientations both the host and the app allow.
    const int allowed = m_preferredOrientations & supportedOrientationsForWindow();
    // Landscape needs a common landscape bit and no common portrait bit. With the default host
    // mask 26, an app mask of 24 leaves 24 and turns the window, while 10 leaves 10 and keeps
    // portrait. A mask of 4 leaves 0, which also means portrait.
    const bool wantLandscape = !(allowed & kPortraitMask) && (allowed & kLandscapeMask);
    // Sorting the sides makes the result independent of how the size was given: 390x844 and
    // 844x390 both give portrait 390x844 and landscape 844x390.
    const QSize portrait(qMin(m_windowSize.width(), m_windowSize.height()),
                         qMax(m_windowSize.width(), m_windowSize.height()));
    const QSize target = wantLandscape ? portrait.transposed() : portrait;
    if (m_window && m_window->size() != target) {
        m_window->resize(target);
        syncMediaData();
    }
}

void Binding::requestRebuild()
{
    Q_EMIT rebuildRequested();
}

void Binding::setWindowSize(QSize size)
{
    m_windowSize = size;
    if (m_window)
        m_window->resize(size);
    syncMediaData();
}

} // namespace toolkit
