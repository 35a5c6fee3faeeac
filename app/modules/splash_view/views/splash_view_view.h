#pragma once

#include "modules/splash_view/controllers/splash_view_controller.h"
#include "pagekit/view.h"

namespace app {

/// The SplashView page; a placeholder that shows the page's name until the page is built.
class SplashViewView : public pagekit::PageView<SplashViewController>
{
    Q_OBJECT
public:
    SplashViewView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
