#pragma once

#include "modules/communities/controllers/communities_controller.h"
#include "pagekit/view.h"

namespace app {

/// A butler's communities; its view tree is CommunitiesView.qml.
class CommunitiesView : public pagekit::PageView<CommunitiesController>
{
    Q_OBJECT
public:
    CommunitiesView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/communities/views/CommunitiesView.qml")))
    {
    }
};

} // namespace app
