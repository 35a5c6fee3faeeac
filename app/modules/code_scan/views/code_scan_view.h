#pragma once

#include "modules/code_scan/controllers/code_scan_controller.h"
#include "pagekit/view.h"

namespace app {

/// The CodeScan page; a placeholder that shows the page's name until the page is built.
class CodeScanView : public pagekit::PageView<CodeScanController>
{
    Q_OBJECT
public:
    CodeScanView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
