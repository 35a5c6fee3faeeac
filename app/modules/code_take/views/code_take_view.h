#pragma once

#include "modules/code_take/controllers/code_take_controller.h"
#include "pagekit/view.h"

namespace app {

/// The CodeTake page; a placeholder that shows the page's name until the page is built.
class CodeTakeView : public pagekit::PageView<CodeTakeController>
{
    Q_OBJECT
public:
    CodeTakeView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
