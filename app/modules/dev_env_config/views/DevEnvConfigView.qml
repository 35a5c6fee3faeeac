pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The developer environment page: the API host in use, one card per host to choose, and the
// proxy switch with its address field.
Rectangle {
    id: root

    required property DevEnvConfigController controller

    color: AppTheme.pageBackgroundGrey

    component Card: Rectangle {
        width: list.width
        height: 50 * ScreenAdapter.scaleWidth
        color: "white"
    }

    component Tick: Image {
        required property bool checked

        width: 15 * ScreenAdapter.scaleWidth
        height: 15 * ScreenAdapter.scaleWidth
        source: checked ? "qrc:/assets/public/checked.png" : "qrc:/assets/public/uncheck.png"
        fillMode: Image.PreserveAspectFit
    }

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "环境配置"
        shadow: false
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.openLogin()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: list.implicitHeight
        clip: true

        Column {
            id: list

            width: parent.width
            topPadding: 10 * ScreenAdapter.scaleWidth
            spacing: 10 * ScreenAdapter.scaleWidth

            Card {
                Text {
                    objectName: "currentEnv"
                    anchors.verticalCenter: parent.verticalCenter
                    x: 15 * ScreenAdapter.scaleWidth
                    width: parent.width - 30 * ScreenAdapter.scaleWidth
                    elide: Text.ElideRight
                    text: "当前环境:  " + root.controller.shownBaseUrl
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15 * ScreenAdapter.scaleText
                }
            }

            Repeater {
                model: root.controller.baseUrls

                delegate: Card {
                    id: entry

                    required property int index
                    required property string modelData

                    objectName: "baseUrl" + entry.index

                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 15 * ScreenAdapter.scaleWidth
                        spacing: 10 * ScreenAdapter.scaleWidth

                        Tick {
                            objectName: "tick"
                            anchors.verticalCenter: parent.verticalCenter
                            checked: root.controller.currentUrl === entry.modelData
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 15 * ScreenAdapter.scaleText
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.chooseUrl(entry.index)
                    }
                }
            }

            Rectangle {
                width: list.width
                height: proxyColumn.implicitHeight
                color: "white"

                Column {
                    id: proxyColumn

                    x: 15 * ScreenAdapter.scaleWidth
                    width: parent.width - 30 * ScreenAdapter.scaleWidth

                    Item {
                        objectName: "useProxy"
                        width: proxyColumn.width
                        height: 50 * ScreenAdapter.scaleWidth

                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10 * ScreenAdapter.scaleWidth

                            Tick {
                                objectName: "proxyTick"
                                anchors.verticalCenter: parent.verticalCenter
                                checked: root.controller.useProxy
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "是否使用代理"
                                color: AppTheme.textPrimary
                                font.family: AppTheme.fontFamily
                                font.pixelSize: 15 * ScreenAdapter.scaleText
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: root.controller.toggleUseProxy()
                        }
                    }

                    Item {
                        width: proxyColumn.width
                        height: 50 * ScreenAdapter.scaleWidth

                        TextInput {
                            id: proxyField

                            objectName: "proxyField"
                            anchors.left: parent.left
                            anchors.right: suffix.left
                            anchors.rightMargin: 10 * ScreenAdapter.scaleWidth
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.controller.proxyAddress
                            maximumLength: root.controller.proxyMaxLength
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 15 * ScreenAdapter.scaleText
                            clip: true
                            onTextEdited: {
                                root.controller.proxyAddress = proxyField.text;
                                if (proxyField.text !== root.controller.proxyAddress)
                                    proxyField.text = root.controller.proxyAddress;
                            }

                            Text {
                                visible: proxyField.text.length === 0
                                text: "请输入代理地址"
                                color: AppTheme.textTertiary
                                font: proxyField.font
                            }
                        }
                        Text {
                            id: suffix

                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: "端口8888"
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 15 * ScreenAdapter.scaleText
                        }
                    }
                }
            }
        }
    }
}
