import QtQuick
import App

// The connection view of the Bluetooth control pages: the loading animation, the link's state
// in red, and "取消".
Item {
    id: root

    required property BleControlPageController controller

    Column {
        anchors.centerIn: parent
        spacing: 14

        AnimatedImage {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80
            height: 80
            source: "qrc:/assets/images/loading.gif"
            fillMode: Image.PreserveAspectFit
        }
        Text {
            objectName: "connectText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: UIUtil.oneLine(root.controller.connectText)
            color: AppTheme.danger
            font.pixelSize: 14
        }
        HighlightButton {
            objectName: "cancelButton"
            anchors.horizontalCenter: parent.horizontalCenter
            onTapped: root.controller.exitControl()

            Row {
                spacing: 4
                TintedSvgIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "qrc:/assets/svg/power_icon.svg"
                    color: AppTheme.navy
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "取消"
                    font.pixelSize: 14
                    color: AppTheme.navy
                }
            }
        }
    }
}
