pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "WorkTagWithCount"

    readonly property var people: Fixtures.models("RiderModel", "work_tags")
    readonly property var states: [0, 1, 2, 3, 4, 5, 6, 7, null]

    GalleryCase {
        caption: "states 0-6, 7 and none, with the time in the state (fixtures/work_tags.json)"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: section.people
                LabelRow {
                    id: row
                    required property var modelData
                    required property int index
                    name: modelData.name
                    WorkTagWithCount {
                        objectName: row.index === 1 ? "galleryWorkTagCounting" : ""
                        workingState: row.modelData.workingState
                        workingStateTime: row.modelData.workingStateTime
                    }
                }
            }
        }
    }
    GalleryCase {
        caption: "without a counter: start time 0 (the transfer pages) and none"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: section.states
                LabelRow {
                    id: plain
                    required property var modelData
                    name: String(modelData) + " · 0 / none"
                    Row {
                        spacing: 8
                        WorkTagWithCount {
                            workingState: plain.modelData
                            workingStateTime: 0
                        }
                        WorkTagWithCount {
                            workingState: plain.modelData
                        }
                    }
                }
            }
        }
    }
}
