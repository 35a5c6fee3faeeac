#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace app {

/// Carries the end of the idle dialog's count-down from its QML content to the panel.
class CountdownRelay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the drive's idle dialog")
public:
    explicit CountdownRelay(std::function<void()> onEnded, QObject *parent = nullptr)
        : QObject(parent)
        , m_onEnded(std::move(onEnded))
    {
    }

    Q_INVOKABLE void ended()
    {
        if (m_onEnded) {
            const auto onEnded = std::move(m_onEnded); // once
            m_onEnded = nullptr;
            onEnded();
        }
    }

private:
    std::function<void()> m_onEnded;
};

/// The idle dialog of the control panels: a red warning sign, the count-down sentence, "直接退出"
/// (onExit; the dialog then closes itself) and "继续遥控" (onContinue; the caller closes it), and
/// onCountdownEnd once the count-down has run out. Returns the dialog's route.
QPointer<QObject> showRemoteControlIdleDialog(std::function<void()> onExit, std::function<void()> onContinue,
                                              std::function<void()> onCountdownEnd);

/// Builds the drive's own dialogs (the idle dialog and the safety warning) once while a control
/// page opens, before its beat starts, and keeps them hidden until `owner` goes: their QML is
/// then compiled, the warning sign loaded and their texts laid out, so that opening one over the
/// running drive only creates a few items on the one UI thread (a few milliseconds) and does not
/// hold up the command beat (the first one built cold took up to about 190 ms on a loaded
/// machine, all of it between two ticks). On the window of `controlPage` each is also drawn
/// once, off screen, so that the frame which first shows one over the drive finds its glyphs and
/// its warning sign in the scene graph's caches: the UI thread waits for the render thread at
/// every frame's synchronisation, and a first frame that rasterises new glyphs and grows their
/// caches held the beat up to 400 ms under load in a real window.
void prepareRemoteControlDialogs(QObject *owner, const QPointer<QObject> &controlPage);

/// Closes a dialog by its route, if it is still open; nothing else is closed.
void closeRemoteControlDialog(const QPointer<QObject> &dialog);

} // namespace app
