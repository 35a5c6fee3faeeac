#include "modules/tenant_mine/controllers/tenant_mine_controller.h"

#include "env/app_settings.h"
#include "modules/notify_config_list/views/notify_config_list_view.h"
#include "modules/travel_record/views/travel_record_view.h"
#include "pagekit/navigator.h"
#include "utils/url_util.h"

namespace app {

void TenantMineController::launchUrl()
{
    UrlUtil::openOutsideUrl(AppSettings::questionnaireUrl());
}

void TenantMineController::goTravelRecord()
{
    pagekit::Navigator::instance().to(pagekit::builder<TravelRecordView>());
}

void TenantMineController::goNotifyConfigList()
{
    pagekit::Navigator::instance().to(pagekit::builder<NotifyConfigListView>());
}

} // namespace app
