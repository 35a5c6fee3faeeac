#pragma once

#include "modules/code_scan/controllers/code_scan_controller.h"
#include "pagekit/view.h"

namespace app {

/// The scan page; its view tree is CodeScanView.qml.
class CodeScanView : public pagekit::PageView<CodeScanController>
{
    Q_OBJECT
public:
    CodeScanView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/code_scan/views/CodeScanView.qml")))
    {
    }
};

} // namespace app
