#pragma once

#include "modules/arrangement_list/controllers/arrangement_list_controller.h"
#include "pagekit/view.h"

namespace app {

/// The shift schedule page; its view tree is ArrangementListView.qml.
class ArrangementListView : public pagekit::PageView<ArrangementListController>
{
    Q_OBJECT
public:
    ArrangementListView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/arrangement_list/views/ArrangementListView.qml")))
    {
    }
};

} // namespace app
