pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The offline cabinet-open code: the box-number field with "生成开箱码", the caption and the QR
// code of that box's opening code.
Rectangle {
    id: root

    required property OfflineQrcodeController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "离线开箱"
        shadow: false
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: content.implicitHeight
        clip: true

        Column {
            id: content

            width: parent.width
            topPadding: 15 * root.unit
            spacing: 20 * root.unit

            Item {
                x: 15 * root.unit
                width: parent.width - 30 * root.unit
                height: 44 * root.unit

                Rectangle {
                    id: fieldBox

                    anchors.left: parent.left
                    anchors.right: generateButton.left
                    anchors.rightMargin: 10 * root.unit
                    height: parent.height
                    radius: 6 * ScreenAdapter.scaleRadius
                    border.color: AppTheme.border
                    border.width: 1

                    Text {
                        id: prefixText
                        x: 12 * root.unit
                        anchors.verticalCenter: parent.verticalCenter
                        text: "货箱号  "
                        color: AppTheme.primaryColor
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 15 * ScreenAdapter.scaleText
                    }
                    TextInput {
                        id: boxField
                        objectName: "boxField"
                        anchors.left: prefixText.right
                        anchors.right: parent.right
                        anchors.rightMargin: 12 * root.unit
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        verticalAlignment: TextInput.AlignVCenter
                        text: root.controller.boxNo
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
                            root.controller.boxNo = text;
                        }
                    }
                    Text {
                        anchors.fill: boxField
                        verticalAlignment: Text.AlignVCenter
                        visible: boxField.text.length === 0
                        text: "请输入货箱号"
                        color: AppTheme.textHint
                        font: boxField.font
                    }
                }

                Rectangle {
                    id: generateButton
                    objectName: "generateButton"
                    anchors.right: parent.right
                    width: 100 * root.unit
                    height: parent.height
                    radius: 6 * ScreenAdapter.scaleRadius
                    color: AppTheme.primaryColor

                    Text {
                        anchors.centerIn: parent
                        text: "生成开箱码"
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 15 * ScreenAdapter.scaleText
                    }
                    MouseArea {
                        anchors.fill: parent
                        // The code follows the field already; the button only takes the focus
                        // away so the keyboard closes.
                        onClicked: generateButton.forceActiveFocus()
                    }
                }
            }

            Text {
                objectName: "caption"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.controller.caption
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * ScreenAdapter.scaleText
            }

            QrCodeItem {
                objectName: "qrCode"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.controller.qrText !== ""
                width: 250 * root.unit
                height: 250 * root.unit
                text: root.controller.qrText
            }
        }
    }
}
