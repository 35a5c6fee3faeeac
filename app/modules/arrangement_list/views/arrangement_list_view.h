#pragma once

#include "modules/arrangement_list/controllers/arrangement_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// The ArrangementList page; a placeholder that shows the page's name until the page is built.
class ArrangementListView : public pagekit::PageView<ArrangementListController>
{
    Q_OBJECT
public:
    ArrangementListView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
