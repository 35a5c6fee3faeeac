#pragma once

#include "modules/code_take/controllers/code_take_controller.h"
#include "pagekit/view.h"

namespace app {

/// The manual code entry page; its view tree is CodeTakeView.qml.
class CodeTakeView : public pagekit::PageView<CodeTakeController>
{
    Q_OBJECT
public:
    CodeTakeView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/code_take/views/CodeTakeView.qml")))
    {
    }
};

} // namespace app
