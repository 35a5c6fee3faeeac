/*
 * Answers three rows of the vehicle manager's settings list: the questionnaire opens outside the
 * app, at the address the settings hold when tapped, the others by route.
 */
#include "modules/tenant_mine/controllers/tenant_mine_controller.h"

#include "env/app_settings.h"
#include "utils/page_registry.h"
#include "utils/page_routes.h"
#include "widgets/url_util.h"

namespace app {

void TenantMineController::launchUrl()
{
    UrlUtil::openOutsideUrl(AppSettings::questionnaireUrl());
}

void TenantMineController::goTravelRecord()
{
    PageRegistry::to(PageRoutes::kTravelRecord);
}

void TenantMineController::goNotifyConfigList()
{
    PageRegistry::to(PageRoutes::kNotifyConfigList);
}

} // namespace app
