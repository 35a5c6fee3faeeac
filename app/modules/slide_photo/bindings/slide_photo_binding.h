#pragma once

#include "modules/slide_photo/controllers/slide_photo_controller.h"
#include "pagekit/view.h"

namespace app {

/// Registers the SlidePhoto page's controller lazily for the route table.
class SlidePhotoBinding : public pagekit::LazyBinding<SlidePhotoController>
{
};

} // namespace app
