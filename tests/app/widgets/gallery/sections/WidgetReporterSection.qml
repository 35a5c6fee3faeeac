import QtQuick
import App
import Gallery

GallerySection {
    component: "WidgetReporter"

    GalleryCase {
        caption: "the role button of a detail page; a tap shows what it reported"
        Row {
            x: 16
            y: 8
            spacing: 12
            WidgetReporter {
                objectName: "galleryReporter"
                onReported: (topLeft, size) => shown.text = "(" + Math.round(topLeft.x) + ", " + Math.round(topLeft.y)
                            + ") " + Math.round(size.width) + "×" + Math.round(size.height)

                Rectangle {
                    width: 56
                    height: 26
                    radius: 13
                    color: "#110855F2"
                    border.color: "#0855F2"
                    Text {
                        anchors.centerIn: parent
                        text: "切换"
                        font.pixelSize: 13
                        color: "#0855F2"
                    }
                }
            }
            Text {
                id: shown

                anchors.verticalCenter: parent.verticalCenter
                text: "not tapped"
                font.pixelSize: 12
                color: "#8A8F99"
            }
        }
    }
}
