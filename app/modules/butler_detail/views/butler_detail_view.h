#pragma once

#include "modules/butler_detail/controllers/butler_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The ButlerDetail page; a placeholder that shows the page's name until the page is built.
class ButlerDetailView : public pagekit::PageView<ButlerDetailController>
{
    Q_OBJECT
public:
    ButlerDetailView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
