#pragma once

#include "modules/camera_play/controllers/camera_play_controller.h"
#include "pagekit/view.h"

namespace app {

/// The CameraPlay page; a placeholder that shows the page's name until the page is built.
class CameraPlayView : public pagekit::PageView<CameraPlayController>
{
    Q_OBJECT
public:
    CameraPlayView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
