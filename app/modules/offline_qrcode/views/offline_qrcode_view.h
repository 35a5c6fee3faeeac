#pragma once

#include "modules/offline_qrcode/controllers/offline_qrcode_controller.h"
#include "pagekit/view.h"

namespace app {

/// The OfflineQrcode page; its view tree is OfflineQrcodeView.qml.
class OfflineQrcodeView : public pagekit::PageView<OfflineQrcodeController>
{
    Q_OBJECT
public:
    OfflineQrcodeView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/offline_qrcode/views/OfflineQrcodeView.qml")))
    {
    }
};

} // namespace app
