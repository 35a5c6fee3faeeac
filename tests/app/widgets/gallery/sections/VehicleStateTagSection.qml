pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "VehicleStateTag"

    GalleryCase {
        caption: "vehicle states 0-6 and none: only 1, 4 and 5 have a tag (59 × 22)"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: [0, 1, 2, 3, 4, 5, 6, null]
                LabelRow {
                    id: row
                    required property var modelData
                    name: String(modelData)
                    Row {
                        spacing: 4
                        Rectangle { width: 2; height: 22; color: "#C8CCD4" }
                        VehicleStateTag { workingState: row.modelData }
                        Rectangle { width: 2; height: 22; color: "#C8CCD4" }
                    }
                }
            }
        }
    }
}
