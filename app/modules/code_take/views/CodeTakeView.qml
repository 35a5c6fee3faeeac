pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// Manual code entry: the title with its mode, the hint, six digit boxes and the number pad fixed
// to the bottom (1-9, 0 and a delete key two thirds wide).
Rectangle {
    id: root

    required property CodeTakeController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: root.controller.title
        shadow: false
        leadingIcon: "qrc:/assets/svg/back_icon.svg"
        onLeadingTapped: root.controller.back()
    }

    Text {
        id: hint

        objectName: "hint"
        anchors.top: bar.bottom
        anchors.topMargin: 30 * ScreenAdapter.scaleWidth
        anchors.horizontalCenter: parent.horizontalCenter
        text: "请输入订单号后6位"
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: 16 * ScreenAdapter.textScaleFactor
    }

    Row {
        objectName: "digitBoxes"
        anchors.top: hint.bottom
        anchors.topMargin: 24 * ScreenAdapter.scaleWidth
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10 * ScreenAdapter.scaleWidth

        Repeater {
            model: 6

            delegate: Rectangle {
                id: box

                required property int index
                readonly property bool filled: root.controller.digits.length > box.index

                objectName: "digitBox" + box.index
                width: 44 * ScreenAdapter.scaleWidth
                height: 52 * ScreenAdapter.scaleWidth
                radius: 4
                border.width: box.filled ? 1.5 : 1
                border.color: box.filled ? AppTheme.primaryColor : AppTheme.greyLight

                Text {
                    objectName: "digit"
                    anchors.centerIn: parent
                    text: box.filled ? String(root.controller.digits[box.index]) : ""
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 24 * ScreenAdapter.textScaleFactor
                    font.weight: Font.Medium
                }
            }
        }
    }

    Flow {
        id: pad

        objectName: "numberPad"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ScreenAdapter.bottomInset
        width: parent.width

        Repeater {
            model: [1, 2, 3, 4, 5, 6, 7, 8, 9, 0, -1]

            delegate: Rectangle {
                id: key

                required property int modelData
                readonly property bool isDelete: key.modelData === -1

                objectName: key.isDelete ? "deleteKey" : "key" + key.modelData
                width: key.isDelete ? pad.width - Math.floor(pad.width / 3) : Math.floor(pad.width / 3)
                height: 56 * ScreenAdapter.scaleWidth
                color: tap.pressed ? AppTheme.divider : "white"
                border.width: 0.5
                border.color: AppTheme.border

                Text {
                    visible: !key.isDelete
                    anchors.centerIn: parent
                    text: String(key.modelData)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 24 * ScreenAdapter.textScaleFactor
                }
                Image {
                    visible: key.isDelete
                    anchors.centerIn: parent
                    width: 32 * ScreenAdapter.scaleWidth
                    height: 24 * ScreenAdapter.scaleWidth
                    source: "qrc:/assets/svg/delete_icon.svg"
                    fillMode: Image.PreserveAspectFit
                }
                MouseArea {
                    id: tap

                    anchors.fill: parent
                    onClicked: root.controller.keyboardClick(key.modelData)
                }
            }
        }
    }
}
