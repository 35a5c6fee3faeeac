import QtQuick
import App
import Gallery

GallerySection {
    component: "PartRoundedRect"

    GalleryCase {
        caption: "all corners, top only, bottom only"
        Row {
            x: 16
            y: 8
            spacing: 16
            Repeater {
                model: [[true, true], [true, false], [false, true]]
                PartRoundedRect {
                    required property var modelData
                    width: 90
                    height: 60
                    radius: 12
                    color: "#0855F2"
                    roundTop: modelData[0]
                    roundBottom: modelData[1]
                }
            }
        }
    }
}
