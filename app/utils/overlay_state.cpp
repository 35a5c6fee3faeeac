/*
 * Keeps the toast and the loading flag as properties that announce their changes. C++ callers and
 * the QML singleton reach the same object through instance(). Each setter emits only on a real
 * change, and a single-shot timer hides the toast.
 */
#include "overlay_state.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(OverlayLog, "app.overlay")

namespace app {

OverlayState::OverlayState(QObject *parent)
    : QObject(parent)
{
    m_toastTimer.setSingleShot(true);
    m_toastTimer.setInterval(kToastDuration);
    connect(&m_toastTimer, &QTimer::timeout, this, [this] { setToastVisible(false); });
}

OverlayState::~OverlayState() = default;

// The first call needs the application object to exist, as it becomes the parent that deletes the
// state.
OverlayState &OverlayState::instance()
{
    // Owned by the application, so that its timer goes before the event loop does.
    static OverlayState *const state = new OverlayState(QCoreApplication::instance());
    return *state;
}

void OverlayState::showToast(const QString &message, ToastGravity gravity)
{
    if (message.isEmpty())
        return;
    qCDebug(OverlayLog) << "toast" << message;
    // Text and gravity are settled before the toast turns visible, so it never appears with the
    // previous message.
    if (m_toastText != message || m_toastGravity != gravity) {
        m_toastText = message;
        m_toastGravity = gravity;
        Q_EMIT toastChanged();
    }
    setToastVisible(true);
    m_toastTimer.start(); // a later toast restarts the time of the one it replaces
}

void OverlayState::showLoading()
{
    setLoadingVisible(true);
}

void OverlayState::dismissLoading()
{
    setLoadingVisible(false);
}

void OverlayState::setToastVisible(bool visible)
{
    if (m_toastVisible == visible)
        return;
    m_toastVisible = visible;
    Q_EMIT toastVisibleChanged();
}

// A flag and not a count: one dismissal undoes several calls to show.
void OverlayState::setLoadingVisible(bool visible)
{
    if (m_loadingVisible == visible)
        return;
    qCDebug(OverlayLog) << (visible ? "show loading" : "dismiss loading");
    m_loadingVisible = visible;
    Q_EMIT loadingVisibleChanged();
}

OverlayState *OverlayStateForeign::create(QQmlEngine *, QJSEngine *)
{
    OverlayState *state = &OverlayState::instance();
    // Without this the QML engine would take the singleton as its own and delete it along with
    // itself.
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    return state;
}

} // namespace app
