#pragma once

#include "modules/login/controllers/login_controller.h"
#include "pagekit/view.h"

namespace app {

/// The login page: creates and registers its controller and shows LoginView.qml with it.
class LoginView : public pagekit::PageView<LoginController>
{
    Q_OBJECT
public:
    LoginView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/login/views/LoginView.qml")))
    {
    }
};

} // namespace app
