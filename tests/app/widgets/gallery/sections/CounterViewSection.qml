pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "CounterView"

    readonly property var riders: Fixtures.models("RiderModel", "working_riders")

    GalleryCase {
        caption: "time in the working state, from fixtures/working_riders.json"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: section.riders
                LabelRow {
                    id: row
                    required property var modelData
                    required property int index
                    name: modelData.name
                    CounterView {
                        workingStateTime: row.modelData.workingStateTime
                        color: row.index % 2 ? "#0855F2" : "#FF7D00"
                    }
                }
            }
        }
    }
}
