pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "StatusTag"

    readonly property var states: [0, 1, 2, 3, 4, 5, 6, 9, null]

    GalleryCase {
        caption: "the people picker's own table: states 0-6, 9 and none (empty grey tag)"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: section.states
                LabelRow {
                    id: row
                    required property var modelData
                    name: String(row.modelData)
                    StatusTag {
                        workingState: row.modelData
                    }
                }
            }
        }
    }
}
