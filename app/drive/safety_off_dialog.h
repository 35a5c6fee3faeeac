#pragma once

#include "widgets/dialog_util.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace app {

/// The red warning asked before a remote-control drive turns the vehicle's safety protection off
/// (both the cellular and the Bluetooth panels): "已知晓" answers false (off); "再想想" answers
/// true (stays on), closes the dialog and rebuilds the screen so the switch shows "on" again.
/// Returns the dialog, by which the drive closes exactly this one when it ends (null when the
/// push was deferred).
QPointer<QObject> showSafetyOffDialog(std::function<void(bool safetyOn)> answer);

/// What the warning shows and does: `answer` as above, `close` closes the dialog after "再想想".
[[nodiscard]] DialogOptions safetyOffDialogOptions(std::function<void(bool safetyOn)> answer,
                                                   std::function<void()> close);

/// The same for a page's panel (`setSafety`, `refresh`), read when the answer comes: a panel gone
/// by then is left alone.
template <typename Panel, typename PanelOf>
QPointer<QObject> showSafetyOffDialogFor(QObject *page, PanelOf panelOf)
{
    return showSafetyOffDialog([page = QPointer<QObject>(page), panelOf](bool on) {
        Panel *panel = page ? panelOf() : nullptr;
        if (!panel)
            return;
        panel->setSafety(on);
        if (on)
            panel->refresh(); // the switch shows "on" again
    });
}

} // namespace app
