/*
 * Ties the QML page of the order search to SearchPageController by passing the page's resource URL
 * to PageView.
 */
#pragma once

#include "modules/search_page/controllers/search_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The order search page.
class SearchPageView : public pagekit::PageView<SearchPageController>
{
    Q_OBJECT
public:
    SearchPageView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/search_page/views/SearchPageView.qml")))
    {
    }
};

} // namespace app
