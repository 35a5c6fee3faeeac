/*
 * Loads the riders through the base class's load() and hands the picked one to OrderAssignment,
 * doing nothing without a pick or once closed.
 */
#include "modules/dispatcher_select/controllers/dispatcher_select_controller.h"

#include "modules/common/order_assignment.h"

namespace app {

void DispatcherSelectController::fetchData()
{
    load(kRidersPath, {{QStringLiteral("status"), 1}}, "riders", false);
}

void DispatcherSelectController::rebindButler()
{
    if (!hasPick() || isClosed())
        return;
    OrderAssignment::start(this, m_order, OrderAssignment::kRiderType, *m_picked.id, m_picked.name.value_or(QString()));
}

} // namespace app
