/*
 * Keeps a route's stack flags, its view and its hold count; the navigator sets the first two, and
 * the route deletes itself when the last hold is released.
 */
#include "pagekit/route.h"

#include "pagekit/navigator.h"
#include "pagekit/view.h"

namespace pagekit {

Route::Route(Navigator *navigator, quint64 id, Kind kind, QString name, QVariantMap arguments, Options options)
    : m_navigator(navigator)
    , m_id(id)
    , m_kind(kind)
    , m_name(std::move(name))
    , m_arguments(std::move(arguments))
    , m_options(std::move(options))
{
}

Route::~Route() = default;

int Route::transitionDuration() const
{
    return m_options.duration ? int(m_options.duration->count()) : -1;
}

void Route::dismiss()
{
    if (m_navigator && m_active)
        m_navigator->removeRoute(this);
}

void Route::hold()
{
    ++m_holds;
}

// The count starts at 1, so one hold() by the host takes it through 2, 1 and 0, and only the last
// release deletes. deleteLater() lets code still running in the route return first.
void Route::release()
{
    if (m_holds > 0 && --m_holds == 0)
        deleteLater();
}

void Route::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

void Route::setCanPop(bool canPop)
{
    if (m_canPop == canPop)
        return;
    m_canPop = canPop;
    Q_EMIT canPopChanged();
}

void Route::setView(std::unique_ptr<View> view)
{
    m_view = std::move(view);
}

} // namespace pagekit
