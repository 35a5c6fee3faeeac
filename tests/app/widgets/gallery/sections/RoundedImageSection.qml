import QtQuick
import App
import Gallery

GallerySection {
    component: "RoundedImage"

    GalleryCase {
        caption: "radius 0, 10 and 40 (a circle)"
        Row {
            x: 16
            y: 8
            spacing: 16
            Repeater {
                model: [0, 10, 40]
                RoundedImage {
                    required property int modelData
                    width: 80
                    height: 80
                    radius: modelData
                    source: "qrc:/assets/images/logo.png"
                }
            }
        }
    }
}
