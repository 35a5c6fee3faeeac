#pragma once

#include "modules/inreview_page/controllers/inreview_page_controller.h"
#include "pagekit/view.h"

namespace app {

/// The account-review page: the notice that the account is under review and "刷新".
class InreviewPageView : public pagekit::PageView<InreviewPageController>
{
    Q_OBJECT
public:
    InreviewPageView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/inreview_page/views/InreviewPageView.qml")))
    {
    }
};

} // namespace app
