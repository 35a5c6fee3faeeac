#pragma once

#include "drive/safety_off_dialog.h"

#include <QObject>
#include <QPointer>

namespace app {

// The switches of the control pages (cellular and Bluetooth) as the page hands them to its panel.

/// The screen orientations the control page allows while it is shown (a toolkit orientation mask).
void allowOrientations(int mask);

/// The key-steering choice kept for the next drive (false without a user service).
[[nodiscard]] bool storedKeyControl();
/// Keeps the key-steering choice for the next drive.
void storeKeyControl(bool on);

/// The "按键\n转向" switch: the panel, when there is one, straightens its wheels and takes the
/// choice; the choice is kept for the next drive either way.
template <typename Panel>
void switchKeyControl(Panel *panel, bool on)
{
    if (panel)
        panel->setKeyControl(on);
    storeKeyControl(on);
}

/// The "安全\n保护" switch: on at once; off only after the warning dialog's "已知晓", given to the
/// page's panel of that moment (`panel` is the page's own member, read when the answer comes).
/// `dialog` then names the warning, so that the page can close it when the drive ends. Nothing
/// happens while the page has no panel.
template <typename Panel>
void requestPanelSafety(QObject *page, const QPointer<Panel> &panel, bool on, QPointer<QObject> &dialog)
{
    if (!panel)
        return;
    if (on) {
        panel->setSafety(true);
        return;
    }
    // The answer reads `panel` only while `page`, which holds it, lives.
    dialog = showSafetyOffDialogFor<Panel>(page, [&panel] { return panel.data(); });
}

} // namespace app
