#pragma once

#include "modules/splash_view/controllers/splash_view_controller.h"
#include "pagekit/view.h"

namespace app {

/// The splash page: the logo near the bottom of a light blue page, nothing to tap.
class SplashViewView : public pagekit::PageView<SplashViewController>
{
    Q_OBJECT
public:
    SplashViewView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/splash_view/views/SplashViewView.qml")))
    {
    }
};

} // namespace app
