#pragma once

#include "modules/slide_photo/controllers/slide_photo_controller.h"
#include "pagekit/view.h"

namespace app {

/// The SlidePhoto page; a placeholder that shows the page's name until the page is built.
class SlidePhotoView : public pagekit::PageView<SlidePhotoController>
{
    Q_OBJECT
public:
    SlidePhotoView() : PageView(QUrl(QStringLiteral("qrc:/qt/qml/App/widgets/PlaceholderPage.qml"))) {}
};

} // namespace app
