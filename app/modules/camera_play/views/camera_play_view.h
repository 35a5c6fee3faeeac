#pragma once

#include "modules/camera_play/controllers/camera_play_controller.h"
#include "pagekit/view.h"

namespace app {

/// The CameraPlay page; its view tree is CameraPlayView.qml.
class CameraPlayView : public pagekit::PageView<CameraPlayController>
{
    Q_OBJECT
public:
    CameraPlayView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/camera_play/views/CameraPlayView.qml")))
    {
    }
};

} // namespace app
