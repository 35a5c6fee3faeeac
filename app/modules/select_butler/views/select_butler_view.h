/*
 * Shows the shared PersonPickPage.qml from the common module, driven by SelectButlerController,
 * instead of a page of its own.
 */
#pragma once

#include "modules/select_butler/controllers/select_butler_controller.h"
#include "pagekit/view.h"

namespace app {

/// The butler choice page "选择管家".
class SelectButlerView : public pagekit::PageView<SelectButlerController>
{
    Q_OBJECT
public:
    SelectButlerView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/common/views/PersonPickPage.qml")))
    {
    }
};

} // namespace app
