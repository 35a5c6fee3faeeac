/*
 * Requests the butlers to choose from and posts the picked one for the order; the page closes with
 * true only after a successful reply.
 */
#include "modules/select_butler/controllers/select_butler_controller.h"

#include "utils/http_util.h"

namespace app {

void SelectButlerController::fetchData()
{
    load(kButlersPath, {}, "butlers", true);
}

void SelectButlerController::rebindButler()
{
    if (!hasPick() || isClosed())
        return;
    QVariantMap body{{QStringLiteral("butlerId"), *m_picked.id}};
    // An order without an id leaves orderId out of the body, and the request is still sent.
    if (m_order.id)
        body.insert(QStringLiteral("orderId"), *m_order.id);
    HttpUtil::create()->post(kAssignPath, body, this,
                             [this](const HttpUtil::Reply &reply) {
                                 if (!HttpUtil::succeeded(reply))
                                     return;
                                 closeOwnRoute(true);
                             },
                             {.useLoading = true});
}

} // namespace app
