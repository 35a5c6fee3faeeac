#pragma once

#include "modules/slide_photo/controllers/slide_photo_controller.h"
#include "pagekit/view.h"

namespace app {

/// The SlidePhoto page; its view tree is SlidePhotoView.qml.
class SlidePhotoView : public pagekit::PageView<SlidePhotoController>
{
    Q_OBJECT
public:
    SlidePhotoView()
        : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/modules/slide_photo/views/SlidePhotoView.qml")))
    {
    }
};

} // namespace app
