pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    component: "PowerTag"

    GalleryCase {
        caption: "openStatus 0, 1, 11 and 12 (the last two blink), unknown 5 and none (no tag)"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: [0, 1, 11, 12, 5, null]
                LabelRow {
                    id: row
                    required property var modelData
                    name: String(modelData)
                    Row {
                        spacing: 4
                        Rectangle { width: 2; height: 21; color: "#C8CCD4" }
                        PowerTag {
                            objectName: row.modelData === 11 ? "galleryPowerStarting" : ""
                            openStatus: row.modelData
                        }
                        Rectangle { width: 2; height: 21; color: "#C8CCD4" }
                    }
                }
            }
        }
    }
}
