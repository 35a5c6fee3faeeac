#pragma once

#include "modules/search_page/controllers/search_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The SearchPage page; a placeholder that shows the page's name until the page is built.
class SearchPageView : public pagekit::PageView<SearchPageController>
{
    Q_OBJECT
public:
    SearchPageView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
