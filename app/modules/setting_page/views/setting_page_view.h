#pragma once

#include "modules/setting_page/controllers/setting_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The SettingPage page; a placeholder that shows the page's name until the page is built.
class SettingPageView : public pagekit::PageView<SettingPageController>
{
    Q_OBJECT
public:
    SettingPageView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
