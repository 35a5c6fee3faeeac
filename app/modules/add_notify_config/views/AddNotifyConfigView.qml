pragma ComponentBehavior: Bound
import QtQuick
import App

// The arrival-notification editor "添加通知": one panel with the number and name, the stations
// box, the way, the fixed preview of the messages and "保存".
Rectangle {
    id: root

    required property AddNotifyConfigController controller

    color: AppTheme.pageBackgroundGrey

    component Label: Text {
        topPadding: 16
        bottomPadding: 8
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }

    component PreviewLine: Row {
        id: previewLine

        property string label
        property string text

        width: parent ? parent.width : 0
        spacing: 4

        Text {
            text: previewLine.label
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: 13
        }
        Text {
            width: previewLine.width - x
            text: UIUtil.paragraph(previewLine.text)
            color: AppTheme.textSecondary
            font.family: AppTheme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
        }
    }

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "添加通知"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: panel.height + 24
        clip: true

        Rectangle {
            id: panel

            x: 12
            y: 12
            width: parent.width - 24
            height: content.height + 24
            radius: 8
            color: "white"

            Column {
                id: content

                x: 14
                y: 4
                width: parent.width - 28

                Label { text: "通知号码" }
                SplitTextField {
                    objectName: "splitField"
                    width: content.width
                    initialPhone: root.controller.initialPhone
                    initialName: root.controller.initialName
                    phoneError: root.controller.phoneError
                    nameError: root.controller.nameError
                    onPhoneEdited: (text) => { root.controller.phone = text; }
                    onNameEdited: (text) => { root.controller.name = text; }
                }

                Label { text: "通知站点" }
                Rectangle {
                    objectName: "stationsBox"
                    width: content.width
                    height: Math.max(50, stationsText.implicitHeight + 24)
                    radius: 3
                    border.width: 1
                    border.color: AppTheme.borderInput

                    Text {
                        id: stationsText

                        objectName: "stationsText"
                        x: 10
                        width: parent.width - 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: UIUtil.paragraph(root.controller.stationsText === "" ? "请选择站点" : root.controller.stationsText)
                        color: root.controller.stationsText === "" ? AppTheme.greyInactive : AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 15
                        wrapMode: Text.Wrap
                        maximumLineCount: 20
                        elide: Text.ElideRight
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.selectStations()
                    }
                }

                Label { text: "通知方式" }
                Row {
                    spacing: 32

                    Repeater {
                        model: ["短信通知", "电话通知"]

                        Item {
                            id: way

                            required property string modelData
                            required property int index

                            objectName: "way" + way.index
                            width: wayRow.width
                            height: Math.max(32, wayRow.height)

                          Row {
                            id: wayRow

                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6

                            Image {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                source: root.controller.notifyType === way.index
                                        ? "qrc:/assets/svg/check_circle_filled.svg" : "qrc:/assets/svg/circle_empty.svg"
                                sourceSize.width: 36
                                sourceSize.height: 36
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: way.modelData
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 15
                            }
                          }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.controller.notifyType = way.index
                            }
                        }
                    }
                }

                Label { text: "通知内容" }
                Column {
                    objectName: "preview"
                    width: content.width
                    spacing: 6

                    PreviewLine {
                        visible: root.controller.notifyType === 1
                        label: "发车："
                        text: "korrant提醒您，车辆【编号】预计【时刻】到达【站点】，请及时关注"
                    }
                    PreviewLine {
                        label: "到站："
                        text: root.controller.notifyType === 1
                              ? "korrant提醒您，车辆【编号】已到达【站点】，请及时关注"
                              : "车辆【编号】已到达【站点名】，请及时关注"
                    }
                }

                Item { width: 1; height: 24 }
                Rectangle {
                    objectName: "saveButton"
                    width: content.width
                    height: 44
                    radius: 6
                    color: AppTheme.primaryColor

                    Text {
                        anchors.centerIn: parent
                        text: "保存"
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            // The keyboard closes before anything is checked.
                            root.forceActiveFocus();
                            root.controller.saveItem();
                        }
                    }
                }
                Item { width: 1; height: 8 }
            }
        }
    }
}
