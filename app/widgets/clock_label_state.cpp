/*
 * Turns clock seconds into a label face and decides when listeners hear of it. Clock ticks and
 * refresh() both end in update(), which stores a changed face and either emits faceChanged or,
 * while hidden, marks it as held for setShown() to release.
 */
#include "clock_label_state.h"

#include "pagekit/container.h"
#include "services/time_center_service.h"

#include <utility>

namespace app {

namespace countdown {

QString leftText(qint64 left)
{
    // 59 gives "59秒", while 60 and 119 both give "1分".
    return left < 60 ? QString::number(left) + QStringLiteral("秒") : QString::number(left / 60) + QStringLiteral("分");
}

QString overText(qint64 over)
{
    return over <= 59 ? QString::number(over) + QStringLiteral("秒")
                      : QString::number(over / 60) + QStringLiteral("分");
}

std::optional<qint64> optionalSeconds(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    // Text that is not a number counts as no value, but 0 is kept as a real one.
    const qint64 seconds = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(seconds) : std::nullopt;
}

std::optional<QString> optionalText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace countdown

ClockLabelState::ClockLabelState(QObject *parent)
    : QObject(parent)
{
    if (auto clock = pagekit::Container::instance().find<TimeCenterService>()) {
        m_clock = clock.get();
        followClock(true);
    }
}

void ClockLabelState::followClock(bool follow)
{
    if (!follow) {
        // A disconnected handle tests false, so a later call can connect again; a live one blocks
        // a second connection, which would run update() twice per second.
        disconnect(m_clockConnection);
        return;
    }
    // Only whole seconds change what a label shows: the millisecond signal is never used.
    if (m_clock && !m_clockConnection)
        m_clockConnection = connect(m_clock, &TimeCenterService::currentSecondsChanged, this, &ClockLabelState::update);
}

ClockLabelState::~ClockLabelState() = default;

void ClockLabelState::refresh()
{
    if (!m_shown)
        followClock(keepsTimeWhileHidden()); // an input may have changed what it needs
    if (m_clock && m_clock->mCurrentMillis() != 0)
        update(m_clock->currentSeconds());
}

void ClockLabelState::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    // Set before refresh(), so that update() emits a new face instead of holding it.
    m_shown = shown;
    // Handlers of faceChanged, and settled(), may delete the label, so members are touched
    // afterwards only if it still exists.
    const QPointer<ClockLabelState> alive(this);
    if (!keepsTimeWhileHidden()) {
        followClock(m_shown);
        if (m_shown)
            refresh(); // catches up with the seconds it did not hear
        if (!alive)
            return;
    } else {
        followClock(true);
    }
    // If refresh() already emitted, update() has cleared the flag, so listeners are not told
    // twice.
    if (m_shown && std::exchange(m_faceHeld, false))
        Q_EMIT faceChanged();
    if (alive)
        Q_EMIT shownChanged();
}

void ClockLabelState::update(qint64 nowSeconds)
{
    ++m_recomputations;
    LabelFace face = compute(nowSeconds, m_face);
    if (face != m_face) {
        m_face = std::move(face);
        if (m_shown) {
            m_faceHeld = false;
            const QPointer<ClockLabelState> alive(this);
            Q_EMIT faceChanged();
            if (!alive)
                return;
        } else {
            m_faceHeld = true;
        }
    }
    // Runs even when the face is unchanged, and comes last because it may end the label.
    settled();
}

} // namespace app
