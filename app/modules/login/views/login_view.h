#pragma once

#include "modules/login/controllers/login_controller.h"
#include "pagekit/view.h"

namespace app {

/// The Login page; a placeholder that shows the page's name until the page is built.
class LoginView : public pagekit::PageView<LoginController>
{
    Q_OBJECT
public:
    LoginView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
