import QtQuick
import App
import Gallery

GallerySection {
    component: "SmoothDelayDisplay"

    GalleryCase {
        caption: "120, 501 and -1 ms, at 11 (landscape) and 14 (portrait)"
        Column {
            x: 16
            y: 8
            spacing: 6
            Repeater {
                model: [11, 14]
                Row {
                    id: sizeRow
                    required property int modelData
                    spacing: 24
                    Repeater {
                        model: [120, 501, -1]
                        SmoothDelayDisplay {
                            required property int modelData
                            fontSize: sizeRow.modelData
                            key: SmoothDelayDisplayKey {}
                            Component.onCompleted: key.updateDelay(modelData)
                        }
                    }
                }
            }
        }
    }
}
