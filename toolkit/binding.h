#pragma once

#include "toolkit_export.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QQmlEngine;
class QQuickWindow;
class QQuickItem;

namespace toolkit {

class BinaryMessenger;

/// Screen orientations, as bits of an orientation mask.
enum Orientation : int {
    PortraitUp = 2,
    PortraitDown = 4,
    LandscapeRight = 8,
    LandscapeLeft = 16,
};

/// The app's view of the running engine: the QML engine and the one window, the platform
/// messenger, the first-frame hook, preferred orientations and an app-wide rebuild request.
/// There is one binding per process; the engine creates it before it runs the app's entry, and a
/// test can create its own (ensureInitialized) without any window shown.
class TOOLKIT_EXPORT Binding : public QObject
{
    Q_OBJECT
public:
    /// The binding of this process, created on first use.
    static Binding &ensureInitialized();

    [[nodiscard]] QQmlEngine *qmlEngine();
    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    /// The app's side of the platform channels.
    [[nodiscard]] BinaryMessenger &messenger() const { return *m_messenger; }
    /// The platform's side (the native plugin halves answer here).
    [[nodiscard]] BinaryMessenger &platformMessenger() const { return *m_platformMessenger; }

    /// Shows the app root: loads the QML file at `url` with the given initial properties into the
    /// window (creating the window if there is none yet). Returns the root item, or nullptr with
    /// the QML errors logged.
    QQuickItem *runApp(const QUrl &url, const QVariantMap &initialProperties = {});

    /// Runs `callback` once after the next frame is on screen. Dropped if `context` is gone by then.
    void addPostFrameCallback(QObject *context, std::function<void()> callback);
    /// True once the window has presented its first frame.
    [[nodiscard]] bool firstFrameRasterized() const { return m_firstFrame; }

    /// The app narrows the orientations the host allows. The window turns to landscape when only
    /// landscape orientations remain, and back to portrait when portrait-up is allowed again.
    void setPreferredOrientations(int mask);
    [[nodiscard]] int preferredOrientations() const { return m_preferredOrientations; }
    /// The host's orientation mask for the window (asked from the application delegate).
    [[nodiscard]] int supportedOrientationsForWindow() const;
    void setOrientationMaskProvider(std::function<int(QQuickWindow *)> provider);

    /// Asks every screen to rebuild (an app-wide forced update).
    void requestRebuild();

    /// Window size in logical points used when the window is created (default 390 × 844).
    void setWindowSize(QSize size);
    [[nodiscard]] QSize windowSize() const { return m_windowSize; }

    /// Marks the first frame as presented and runs the post-frame callbacks (the window does this
    /// itself; tests that render nothing call it by hand).
    void notifyFrameSwapped();

Q_SIGNALS:
    void rebuildRequested();
    void preferredOrientationsChanged(int mask);
    void firstFrame();

private:
    Binding();
    void attachWindow(QQuickWindow *window);
    void syncMediaData();
    void applyOrientationToWindow();

    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    BinaryMessenger *m_messenger = nullptr;
    BinaryMessenger *m_platformMessenger = nullptr;
    bool m_firstFrame = false;
    int m_preferredOrientations = PortraitUp | LandscapeRight | LandscapeLeft;
    QSize m_windowSize{390, 844};
    std::function<int(QQuickWindow *)> m_maskProvider;
    struct PostFrame
    {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void()> callback;
    };
    QList<PostFrame> m_postFrame;
};

} // namespace toolkit
