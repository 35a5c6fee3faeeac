import QtQuick
import App
import Gallery

GallerySection {
    component: "QrCodeItem"

    GalleryCase {
        caption: "two texts at level L, and an empty one"
        Row {
            x: 16
            y: 8
            spacing: 16
            Repeater {
                model: ["cabinet_open9ca1e80f0", "cabinet_open9ca1e80f-1 with a longer tail of text", ""]
                Rectangle {
                    required property string modelData
                    width: 100
                    height: 100
                    border.color: "#E5E5E5"
                    QrCodeItem {
                        anchors.fill: parent
                        text: parent.modelData
                    }
                }
            }
        }
    }
}
