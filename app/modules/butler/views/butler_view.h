#pragma once

#include "modules/butler/controllers/butler_controller.h"
#include "pagekit/view.h"

namespace app {

/// The Butler page; a placeholder that shows the page's name until the page is built.
class ButlerView : public pagekit::PageView<ButlerController>
{
    Q_OBJECT
public:
    ButlerView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
