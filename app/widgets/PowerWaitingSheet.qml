import QtQuick
import PageKit
import App

// The power-off waiting sheet: a close icon, the loading animation and "车辆关机中，请等待".
// Sizes are design points, scaled with the screen width.
PartRoundedRect {
    id: root

    required property PowerSheetState sheet

    readonly property real unit: ScreenAdapter.scaleWidth

    implicitHeight: Math.max(400 * root.unit, 360 * root.unit + ScreenAdapter.bottomInset)
    radius: 8
    roundBottom: false

    Column {
        width: root.width

        Item {
            width: root.width
            height: 50 * root.unit

            Image {
                objectName: "closeIcon"
                anchors.right: parent.right
                width: 50 * root.unit
                height: 50 * root.unit
                source: "qrc:/assets/public/sheet_close.png"
                fillMode: Image.Pad
                sourceSize: Qt.size(20 * root.unit, 20 * root.unit) // qmllint disable type

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.sheet.close()
                }
            }
        }
        AnimatedImage {
            objectName: "powerLoading"
            width: root.width
            height: 240 * root.unit
            source: "qrc:/assets/images/power_loading.gif"
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Item {
            width: 1
            height: 20 * root.unit
        }
        Item {
            width: root.width
            height: 50 * root.unit

            Text {
                objectName: "waitingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "车辆关机中，请等待"
                color: Qt.rgba(0, 0, 0, 0.87)
                font.family: AppTheme.fontFamily
                font.pixelSize: 18 * ScreenAdapter.scaleText
            }
        }
    }
}
