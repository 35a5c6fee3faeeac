import QtQuick
import App
import Gallery

GallerySection {
    component: "WaterWavePainter"

    GalleryCase {
        caption: "level 0 / 0.4 / 0.8, in the neutral, forward and reverse colours"
        Row {
            x: 16
            y: 8
            spacing: 16
            Repeater {
                model: [[0, "#4D5B6170"], [0.4, "#4D0687FF"], [0.8, "#4DFF8A1F"]]
                Rectangle {
                    id: disc
                    required property var modelData
                    width: 104
                    height: 104
                    radius: 52
                    color: "#F3F6FE"
                    WaterWavePainter {
                        anchors.fill: parent
                        level: disc.modelData[0]
                        color: disc.modelData[1]
                    }
                }
            }
        }
    }
}
