#pragma once

#include "modules/main_tab/controllers/main_tab_controller.h"
#include "pagekit/view.h"

namespace app {

/// The MainTab page; a placeholder that shows the page's name until the page is built.
class MainTabView : public pagekit::PageView<MainTabController>
{
    Q_OBJECT
public:
    MainTabView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
