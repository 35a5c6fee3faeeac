#pragma once

#include "modules/offline_qrcode/controllers/offline_qrcode_controller.h"
#include "pagekit/view.h"

namespace app {

/// The OfflineQrcode page; a placeholder that shows the page's name until the page is built.
class OfflineQrcodeView : public pagekit::PageView<OfflineQrcodeController>
{
    Q_OBJECT
public:
    OfflineQrcodeView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
