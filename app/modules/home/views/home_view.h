#pragma once

#include "modules/home/controllers/home_controller.h"
#include "pagekit/view.h"

namespace app {

/// The "/home" page: an app bar "HomeView" and the text "HomeView is working".
class HomeView : public pagekit::PageView<HomeController>
{
    Q_OBJECT
public:
    HomeView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/home/views/HomeView.qml")))
    {
    }
};

} // namespace app
