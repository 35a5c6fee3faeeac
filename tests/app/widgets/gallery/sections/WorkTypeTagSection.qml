import QtQuick
import App
import Gallery

GallerySection {
    component: "WorkTypeTag"

    GalleryCase {
        caption: "part time, full time"
        Row {
            x: 16
            y: 8
            spacing: 12
            WorkTypeTag { isPartTime: true }
            WorkTypeTag { isPartTime: false }
        }
    }
}
