#pragma once

#include "modules/camera_play/controllers/camera_play_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the CameraPlay page's controller lazily for the route table.
class CameraPlayBinding : public pagekit::LazyBinding<CameraPlayController>
{
};

} // namespace app
