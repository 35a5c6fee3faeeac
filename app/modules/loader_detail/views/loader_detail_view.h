#pragma once

#include "modules/loader_detail/controllers/loader_detail_controller.h"
#include "pagekit/view.h"

namespace app {

/// The LoaderDetail page; a placeholder that shows the page's name until the page is built.
class LoaderDetailView : public pagekit::PageView<LoaderDetailController>
{
    Q_OBJECT
public:
    LoaderDetailView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
