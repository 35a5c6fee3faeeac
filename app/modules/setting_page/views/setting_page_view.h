#pragma once

#include "modules/setting_page/controllers/setting_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The settings page: current shop, community management, shifts, version, account deletion,
/// and the log-out bar.
class SettingPageView : public pagekit::PageView<SettingPageController>
{
    Q_OBJECT
public:
    SettingPageView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/setting_page/views/SettingPageView.qml")))
    {
    }
};

} // namespace app
