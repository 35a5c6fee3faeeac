import QtQuick
import App
import Gallery

GallerySection {
    component: "CustomSwitch"

    GalleryCase {
        caption: "on / off, with a mode icon in the thumb"
        Row {
            x: 16
            y: 8
            spacing: 24
            Repeater {
                model: [true, false]
                Row {
                    id: labelled
                    required property bool modelData
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "安全\n保护"
                        font.pixelSize: 12
                        color: "#103684"
                    }
                    CustomSwitch {
                        value: labelled.modelData
                        thumb: TintedSvgIcon {
                            width: 18
                            height: 18
                            source: "qrc:/assets/svg/r_Icon.svg"
                            color: labelled.modelData ? AppTheme.primaryColor : "#859bc7"
                        }
                    }
                }
            }
        }
    }
}
