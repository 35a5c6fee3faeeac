#pragma once

#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <functional>

namespace app {

/// The idle rule of the control loops (cellular and Bluetooth): the ticks that send the driver's
/// inputs are counted while nobody steers or accelerates; at the tick the count reaches its limit
/// the idle dialog opens, and its answers come back here: "直接退出" ends the drive, "继续遥控"
/// starts the count again and closes the dialog, the end of its count-down closes it and ends
/// the drive.
class DriveIdleWatch
{
public:
    /// Names a dialog the loop opened; closing it by this name never closes another route.
    using DialogHandle = QPointer<QObject>;
    /// Opens the idle dialog with its three answers; returns its name.
    using ShowDialog = std::function<DialogHandle(std::function<void()> onExit, std::function<void()> onContinue,
                                                  std::function<void()> onCountdownEnd)>;
    /// Closes a dialog the loop opened, if it is still open.
    using CloseDialog = std::function<void(const DialogHandle &dialog)>;

    /// How the dialog ends the drive: on "直接退出" (the dialog closes itself) and at the end of
    /// its count-down (after the dialog is closed).
    struct Exits
    {
        std::function<void()> onExit;
        std::function<void()> onCountdownEnd;
    };

    /// The dialog's answers reach this watch only while `owner` (the loop that holds it) lives.
    DriveIdleWatch(QObject *owner, int limit, ShowDialog show, CloseDialog close, Exits exits);

    /// Ticks without input since the last input or "继续遥控".
    [[nodiscard]] int ticks() const { return m_ticks; }

    /// A tick that sent these inputs: any steering or throttle starts the count again.
    void count(qreal steer, qreal throttle);
    /// Opens the dialog when the count has reached the limit since the last check, unless the
    /// drive is ending; a count left standing at the limit opens it once.
    void openDialogIfDue(bool ending);
    /// Closes the dialog if it is still open (the drive stops).
    void closeDialog();

private:
    void continueDriving();
    void countdownEnded();

    const QPointer<QObject> m_owner;
    const int m_limit;
    ShowDialog m_show;
    CloseDialog m_close;
    Exits m_exits;
    int m_ticks = 0;
    bool m_countedSinceCheck = false;
    DialogHandle m_dialog;
};

} // namespace app
