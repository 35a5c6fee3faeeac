pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The receiver picker: tickable rows "name  phone - type"; "确定" at the bottom returns them.
Rectangle {
    id: root

    required property NotifyUserSelectController controller

    color: AppTheme.pageBackground

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: "请选择收件人（可多选）"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Item {
            objectName: "addButton"
            anchors.right: parent.right
            width: 50
            height: parent.height

            TintedSvgIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                source: "qrc:/assets/svg/add_icon.svg"
                color: AppTheme.primaryColor
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.editNotifyUser()
            }
        }
    }

    ListView {
        objectName: "userList"
        anchors.top: bar.bottom
        anchors.topMargin: 1
        anchors.bottom: confirmBar.top
        width: parent.width
        clip: true
        spacing: 1
        model: root.controller.rows

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index

            objectName: "userRow"
            width: ListView.view.width
            height: 50
            color: "white"

            Rectangle {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radius: 9
                color: row.modelData.selected ? AppTheme.primaryColor : "transparent"
                border.width: row.modelData.selected ? 0 : 1.5
                border.color: AppTheme.textHint

                Text {
                    visible: row.modelData.selected
                    anchors.centerIn: parent
                    text: "✓"
                    color: "white"
                    font.pixelSize: 12
                }
            }
            // The name ends in "…" where the row runs out; the phone and the type after it stay
            // whole.
            NamedFigure {
                objectName: "userText"
                x: 46
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - 46 - 16
                nameObjectName: "userName"
                figureObjectName: "userDetail"
                name: UIUtil.oneLine(row.modelData.name)
                figure: UIUtil.oneLine(row.modelData.detail)
                spacing: 0
                color: AppTheme.textPrimary
                pixelSize: 15
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.toggle(row.index)
            }
        }
    }

    Rectangle {
        id: confirmBar

        anchors.bottom: parent.bottom
        width: parent.width
        height: 64 + ScreenAdapter.bottomInset
        color: "white"

        Rectangle {
            objectName: "confirmButton"
            x: 16
            y: 10
            width: parent.width - 32
            height: 44
            radius: 22
            color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "确定"
                color: AppTheme.textOnPrimaryPale
                font.pixelSize: 16
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.confirm()
            }
        }
    }
}
