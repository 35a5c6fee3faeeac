#pragma once

#include "modules/home/controllers/home_controller.h"
#include "pagekit/view.h"

namespace app {

/// The Home page; a placeholder that shows the page's name until the page is built.
class HomeView : public pagekit::PageView<HomeController>
{
    Q_OBJECT
public:
    HomeView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
