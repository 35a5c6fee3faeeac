#include "drive/drive_idle_watch.h"

#include <utility>

namespace app {

DriveIdleWatch::DriveIdleWatch(QObject *owner, int limit, ShowDialog show, CloseDialog close, Exits exits)
    : m_owner(owner)
    , m_limit(limit)
    , m_show(std::move(show))
    , m_close(std::move(close))
    , m_exits(std::move(exits))
{
}

void DriveIdleWatch::count(qreal steer, qreal throttle)
{
    m_countedSinceCheck = true;
    if (throttle != 0 || steer != 0)
        m_ticks = 0;
    else
        ++m_ticks;
}

void DriveIdleWatch::openDialogIfDue(bool ending)
{
    // Only a count that reached the limit opens the dialog: ticks that do not count (no link, no
    // grant) leave the count standing at the limit, and must not open it again each time.
    const bool counted = std::exchange(m_countedSinceCheck, false);
    if (!counted || m_ticks != m_limit || ending || !m_show)
        return;
    const QPointer<QObject> owner = m_owner;
    m_dialog = m_show(
        [owner, this] {
            if (owner && m_exits.onExit)
                m_exits.onExit();
        },
        [owner, this] {
            if (owner)
                continueDriving();
        },
        [owner, this] {
            if (owner)
                countdownEnded();
        });
}

void DriveIdleWatch::closeDialog()
{
    if (m_close)
        m_close(m_dialog);
}

void DriveIdleWatch::continueDriving()
{
    m_ticks = 0;
    closeDialog();
}

void DriveIdleWatch::countdownEnded()
{
    const QPointer<QObject> owner = m_owner;
    closeDialog();
    if (owner && m_exits.onCountdownEnd)
        m_exits.onCountdownEnd();
}

} // namespace app
