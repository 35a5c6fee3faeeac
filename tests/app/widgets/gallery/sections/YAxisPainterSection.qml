import QtQuick
import App
import Gallery

GallerySection {
    component: "YAxisPainter"

    GalleryCase {
        caption: "values up to 3 (top 5), 12.4 (top 15) and 23 (top 25), on strips 240 high"
        Row {
            x: 16
            spacing: 24
            Repeater {
                model: [3, 12.4, 23]
                Rectangle {
                    id: strip
                    required property real modelData
                    width: 35
                    height: 240
                    color: "#0d2366"
                    YAxisPainter {
                        anchors.fill: parent
                        chartData: [{name: "站", value: strip.modelData}]
                    }
                }
            }
        }
    }
}
