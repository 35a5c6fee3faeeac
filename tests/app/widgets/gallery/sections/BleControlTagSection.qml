import QtQuick
import App
import Gallery

GallerySection {
    component: "BleControlTag"

    GalleryCase {
        caption: "supported, not supported"
        Row {
            x: 16
            y: 8
            spacing: 12
            BleControlTag { supported: true }
            BleControlTag { supported: false }
        }
    }
}
