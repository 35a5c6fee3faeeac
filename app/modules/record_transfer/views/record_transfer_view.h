#pragma once

#include "modules/record_transfer/controllers/record_transfer_controller.h"
#include "pagekit/view.h"

namespace app {

/// The RecordTransfer page; a placeholder that shows the page's name until the page is built.
class RecordTransferView : public pagekit::PageView<RecordTransferController>
{
    Q_OBJECT
public:
    RecordTransferView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
