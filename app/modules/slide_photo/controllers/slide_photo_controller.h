#pragma once

#include "pagekit/controller.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace app {

/// The photo viewer: an order's photos, one page at a time, the one on screen savable to the
/// photo library. An index outside the list is brought into it; without photos nothing shows
/// and saving does nothing.
class SlidePhotoController : public pagekit::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its view")
    Q_PROPERTY(QStringList images READ images CONSTANT)
    /// The position of the photo on screen.
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    /// The page the gallery starts on.
    Q_PROPERTY(int initialIndex READ initialIndex CONSTANT)
public:
    [[nodiscard]] QStringList images() const { return m_images; }
    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] int initialIndex() const { return m_initialIndex; }
    /// Turning to another page.
    void setIndex(int index);

    /// Saves images[index] (the saver shows "保存成功" once it is saved).
    Q_INVOKABLE void save();
    Q_INVOKABLE void back();

Q_SIGNALS:
    void indexChanged();

protected:
    void onInit() override;

private:
    QStringList m_images;
    int m_index = 0;
    int m_initialIndex = 0;
};

} // namespace app
