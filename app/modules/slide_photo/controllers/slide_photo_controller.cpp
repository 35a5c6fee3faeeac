/*
 * Takes the photo list and the start position from the navigation arguments at init, and keeps the
 * current index inside the list, so that saving can use it without a bounds check.
 */
#include "modules/slide_photo/controllers/slide_photo_controller.h"

#include "pagekit/navigator.h"
#include "utils/common_util.h"

#include <algorithm>

namespace app {

void SlidePhotoController::onInit()
{
    const QVariantMap arguments = pagekit::Navigator::instance().arguments();
    for (const QVariant &image : arguments.value(QStringLiteral("images")).toList())
        m_images.append(image.toString());
    if (m_images.isEmpty())
        m_images = arguments.value(QStringLiteral("images")).toStringList();
    const QVariant index = arguments.value(QStringLiteral("index"));
    // The empty list is handled apart because std::clamp needs its lower bound not above the
    // upper, and no photos would give 0 and -1. With 3 photos an index of 7 becomes 2.
    m_initialIndex = m_images.isEmpty() ? 0
                                        : std::clamp(index.isValid() ? index.toInt() : 0, 0, int(m_images.size()) - 1);
    m_index = m_initialIndex;
}

void SlidePhotoController::setIndex(int index)
{
    if (m_images.isEmpty())
        return;
    index = std::clamp(index, 0, int(m_images.size()) - 1);
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT indexChanged();
}

void SlidePhotoController::save()
{
    if (m_images.isEmpty())
        return;
    CommonUtil::saveNetworkImage(m_images.at(m_index));
}

void SlidePhotoController::back()
{
    pagekit::Navigator::instance().back();
}

} // namespace app
