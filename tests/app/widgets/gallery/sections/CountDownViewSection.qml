pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "CountDownView"

    readonly property var orders: Fixtures.models("TaskModel", "countdown_orders")

    GalleryCase {
        caption: "order card header: planFinishTime (59 s, 2 min, 1 s late, 1 min late, none)"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: section.orders
                LabelRow {
                    id: row
                    required property var modelData
                    name: modelData.title
                    CountDownView {
                        planFinishTime: row.modelData.planFinishTime
                    }
                }
            }
        }
    }
}
