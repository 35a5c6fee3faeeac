#pragma once

#include "modules/inreview_page/controllers/inreview_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The InreviewPage page; a placeholder that shows the page's name until the page is built.
class InreviewPageView : public pagekit::PageView<InreviewPageController>
{
    Q_OBJECT
public:
    InreviewPageView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
