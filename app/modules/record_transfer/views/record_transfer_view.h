/*
 * Binds the QML page for recording a finished vehicle transfer to RecordTransferController by
 * handing the page's resource URL to PageView.
 */
#pragma once

#include "modules/record_transfer/controllers/record_transfer_controller.h"
#include "pagekit/view.h"

namespace app {

/// The transfer record page "转移车辆".
class RecordTransferView : public pagekit::PageView<RecordTransferController>
{
    Q_OBJECT
public:
    RecordTransferView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/record_transfer/views/RecordTransferView.qml")))
    {
    }
};

} // namespace app
