pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    component: "TintedSvgIcon"

    GalleryCase {
        caption: "the four state icons, 16 and 32 high, in three colours"
        Column {
            x: 16
            y: 8
            spacing: 8
            Repeater {
                model: ["#333333", "#0855F2", "red"]
                Row {
                    id: iconRow
                    required property string modelData
                    spacing: 10
                    Repeater {
                        model: ["waiting_order", "wait_load", "departed", "arrived"]
                        Row {
                            required property string modelData
                            spacing: 4
                            TintedSvgIcon {
                                height: 16
                                width: implicitWidth
                                anchors.verticalCenter: parent.verticalCenter
                                source: "qrc:/assets/svg/" + parent.modelData + ".svg"
                                color: iconRow.modelData
                            }
                            TintedSvgIcon {
                                height: 32
                                width: implicitWidth
                                source: "qrc:/assets/svg/" + parent.modelData + ".svg"
                                color: iconRow.modelData
                            }
                        }
                    }
                }
            }
        }
    }
}
