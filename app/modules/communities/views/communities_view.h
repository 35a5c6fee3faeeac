#pragma once

#include "modules/communities/controllers/communities_controller.h"
#include "pagekit/view.h"

namespace app {

/// The Communities page; a placeholder that shows the page's name until the page is built.
class CommunitiesView : public pagekit::PageView<CommunitiesController>
{
    Q_OBJECT
public:
    CommunitiesView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
