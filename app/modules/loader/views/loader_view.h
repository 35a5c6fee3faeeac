#pragma once

#include "modules/loader/controllers/loader_controller.h"
#include "pagekit/view.h"

namespace app {

/// The Loader page; a placeholder that shows the page's name until the page is built.
class LoaderView : public pagekit::PageView<LoaderController>
{
    Q_OBJECT
public:
    LoaderView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
