import QtQuick
import App
import Gallery

GallerySection {
    component: "TintedImage"

    GalleryCase {
        caption: "the tyre picture in the four pressure-band colours"
        Row {
            x: 16
            y: 8
            spacing: 8
            Repeater {
                model: ["#D4DCDB", "#F34111", "#F9B125", "#47E6A5"]
                TintedImage {
                    required property string modelData
                    width: 72
                    height: 72
                    source: "qrc:/assets/images/tire_green.png"
                    tint: modelData
                }
            }
        }
    }
}
