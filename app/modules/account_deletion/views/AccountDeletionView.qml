pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The account deletion "注销账号": the number and "申请注销当前账号", the three conditions on one
// panel, and the button "申请注销" above the bottom safe area.
Rectangle {
    id: root

    required property AccountDeletionController controller

    color: AppTheme.pageBackgroundGrey

    component Divider: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: AppTheme.divider
    }

    component Condition: Item {
        id: condition

        property string number
        property string text
        property string note

        width: parent ? parent.width : 0
        height: Math.max(56, lines.height + 24)

        Text {
            id: numberText

            anchors.verticalCenter: parent.verticalCenter
            text: condition.number
            color: AppTheme.primaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 26
        }
        Column {
            id: lines

            anchors.left: numberText.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                width: parent.width
                text: condition.text
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
            Text {
                visible: condition.note !== ""
                width: parent.width
                text: condition.note
                color: AppTheme.textTertiary
                font.family: AppTheme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "注销账号"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Rectangle {
        objectName: "panel"
        anchors.top: bar.bottom
        anchors.topMargin: 12
        x: 12
        width: parent.width - 24
        height: panel.height + 24
        radius: 8
        color: "white"

        Column {
            id: panel

            x: 16
            y: 12
            width: parent.width - 32

            Column {
                width: parent.width
                topPadding: 12
                bottomPadding: 16
                spacing: 6

                Text {
                    objectName: "mobileText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: UIUtil.oneLine(root.controller.mobile)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "申请注销当前账号"
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
            }
            Divider {}
            Text {
                topPadding: 14
                bottomPadding: 4
                text: "需要满足以下条件才可申请注销账号："
                color: AppTheme.textTertiary
                font.family: AppTheme.fontFamily
                font.pixelSize: 14
            }
            Condition { number: "①"; text: "30天内无接单记录" }
            Divider {}
            Condition { number: "②"; text: "无待处理投诉订单" }
            Divider {}
            Condition { number: "③"; text: "设备已归还站点  "; note: "包括电动车，头盔，工服等" }
        }
    }

    Rectangle {
        objectName: "deleteButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: ScreenAdapter.bottomInset + 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 30
        height: 50
        radius: 6
        color: AppTheme.primaryColor

        Text {
            anchors.centerIn: parent
            text: "申请注销"
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.deleteAccount()
        }
    }
}
