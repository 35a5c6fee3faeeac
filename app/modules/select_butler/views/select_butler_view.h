#pragma once

#include "modules/select_butler/controllers/select_butler_controller.h"
#include "pagekit/view.h"

namespace app {

/// The SelectButler page; a placeholder that shows the page's name until the page is built.
class SelectButlerView : public pagekit::PageView<SelectButlerController>
{
    Q_OBJECT
public:
    SelectButlerView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
