pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The cargo-box password page: the current password, the framed box with the new password and
// its repetition, and the button "保存".
Rectangle {
    id: root

    required property VehiclePasswordEditController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackgroundGrey

    Component.onCompleted: newRow.field.forceActiveFocus()

    // One input row: the prefix in the primary colour, then the digits field with its placeholder.
    component PwdRow: Item {
        id: row

        required property string prefix
        required property string placeholder
        property alias field: input
        signal edited(string text)

        width: parent ? parent.width : 0
        height: 50 * root.unit

        Text {
            id: prefixText
            x: 15 * root.unit
            anchors.verticalCenter: parent.verticalCenter
            text: row.prefix
            color: AppTheme.primaryColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 15 * ScreenAdapter.scaleText
        }
        TextInput {
            id: input
            objectName: "field"
            anchors.left: prefixText.right
            anchors.right: parent.right
            anchors.rightMargin: 15 * root.unit
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            verticalAlignment: TextInput.AlignVCenter
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 15 * ScreenAdapter.scaleText
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            maximumLength: root.controller.maxLength
            selectByMouse: true
            clip: true
            onTextEdited: {
                const kept = root.controller.filterInput(text);
                if (text !== kept)
                    text = kept;
                row.edited(text);
            }
        }
        Text {
            anchors.fill: input
            verticalAlignment: Text.AlignVCenter
            visible: input.text.length === 0
            text: row.placeholder
            color: AppTheme.textHint
            font: input.font
        }
    }

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: root.controller.title
        shadow: false
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: card.height + 30 * root.unit
        clip: true

        Rectangle {
            id: card

            x: 15 * root.unit
            y: 15 * root.unit
            width: parent.width - 30 * root.unit
            height: cardContent.implicitHeight + 40 * root.unit
            radius: 8 * ScreenAdapter.scaleRadius
            color: "white"

            Column {
                id: cardContent

                x: 15 * root.unit
                y: 20 * root.unit
                width: parent.width - 30 * root.unit
                spacing: 20 * root.unit

                Text {
                    objectName: "currentPwd"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "当前密码: " + UIUtil.oneLine(root.controller.currentPwd)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 17 * ScreenAdapter.scaleText
                    font.weight: Font.DemiBold
                }

                Rectangle {
                    objectName: "pwdBox"
                    width: parent.width
                    height: boxRows.implicitHeight + 2
                    radius: 6 * ScreenAdapter.scaleRadius
                    color: "white"
                    border.color: AppTheme.border
                    border.width: 1

                    Column {
                        id: boxRows

                        x: 1
                        y: 1
                        width: parent.width - 2

                        PwdRow {
                            id: newRow
                            objectName: "newPwdRow"
                            prefix: "新密码  "
                            placeholder: "设置新密码"
                            onEdited: text => root.controller.newPwd = text
                        }
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: AppTheme.divider
                        }
                        PwdRow {
                            id: confirmRow
                            objectName: "confirmPwdRow"
                            prefix: "再次输入  "
                            placeholder: "验证新密码"
                            onEdited: text => root.controller.confirmPwd = text
                        }
                    }
                }

                Rectangle {
                    objectName: "saveButton"
                    width: parent.width
                    height: 44 * root.unit
                    radius: 22 * ScreenAdapter.scaleRadius
                    color: AppTheme.primaryColor

                    Text {
                        anchors.centerIn: parent
                        text: "保存"
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16 * ScreenAdapter.scaleText
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.savePwd()
                    }
                }
            }
        }
    }
}
