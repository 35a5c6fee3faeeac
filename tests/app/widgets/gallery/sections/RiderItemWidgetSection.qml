pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    id: section
    component: "RiderItemWidget"
    widths: [320, 375, 414]

    readonly property var riders: Fixtures.load("rider_rows")

    GalleryCase {
        caption: "full time and part time with counts; the last without name, part-time flag or counts"
        Column {
            width: parent.width
            Repeater {
                model: section.riders
                RiderItemWidget {
                    required property var modelData
                    width: parent.width
                    rider: modelData
                }
            }
        }
    }
}
