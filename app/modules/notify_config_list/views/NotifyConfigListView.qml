pragma ComponentBehavior: Bound
import QtQuick
import App

// The arrival-notification list "车辆通知": "添加" on the title bar, the "通知记录" bar, and a
// pull-to-refresh list of cards (number and name with edit and delete, stations, way).
Rectangle {
    id: root

    required property NotifyConfigListController controller

    color: AppTheme.pageBackgroundGrey

    component CardLine: Item {
        id: line

        property string label
        property string value
        property int maxLines: 1
        property bool divider: true
        default property alias trailing: trailingSlot.data

        width: parent ? parent.width : 0
        height: Math.max(44, valueText.implicitHeight + 24)

        Text {
            id: labelText

            x: 14
            y: 12
            text: line.label
            color: AppTheme.textTertiary
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
        }
        Text {
            id: valueText

            objectName: "value"
            anchors.left: labelText.right
            anchors.leftMargin: 12
            anchors.right: trailingSlot.left
            anchors.rightMargin: 8
            y: 12
            text: UIUtil.paragraph(line.value)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: line.maxLines
            elide: Text.ElideRight
        }
        Row {
            id: trailingSlot

            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
        }
        Rectangle {
            visible: line.divider
            anchors.bottom: parent.bottom
            x: 14
            width: parent.width - 28
            height: 1
            color: AppTheme.divider
        }
    }

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "车辆通知"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Row {
            id: addAction

            objectName: "addAction"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "添加"
                color: AppTheme.primaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 15
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                source: "qrc:/assets/svg/plus_icon.svg"
                sourceSize.width: 36
                sourceSize.height: 36
            }
        }
        MouseArea {
            anchors.fill: addAction
            anchors.margins: -10
            onClicked: root.controller.addConfig()
        }
    }

    Rectangle {
        id: historyBar

        objectName: "historyBar"
        anchors.top: bar.bottom
        width: parent.width
        height: 35
        color: "white"

        Image {
            id: historyIcon

            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            source: "qrc:/assets/svg/notify_icon.svg"
            sourceSize.width: 36
            sourceSize.height: 36
        }
        Text {
            anchors.left: historyIcon.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "通知记录"
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
        }
        Image {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            source: "qrc:/assets/public/arrow_right.png"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.openHistory()
        }
    }

    RefreshListView {
        id: list

        objectName: "settingsList"
        anchors.top: historyBar.bottom
        anchors.topMargin: 4
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        loadMoreEnabled: false
        spacing: 10
        model: root.controller.cards
        loads: root.controller.loads
        onRefreshRequested: root.controller.getData()

        leadingSpace: 6

        delegate: Rectangle {
            id: card

            required property var modelData
            required property int index

            objectName: "card" + card.index
            x: 12
            width: ListView.view.width - 24
            height: lines.height
            radius: 8
            color: "white"

            Column {
                id: lines

                width: parent.width

                CardLine {
                    label: "通知号码"
                    value: UIUtil.oneLine(card.modelData.phone) + "  " + UIUtil.oneLine(card.modelData.name)

                    Image {
                        objectName: "editIcon"
                        width: 22
                        height: 22
                        source: "qrc:/assets/svg/edit_icon.svg"
                        sourceSize.width: 44
                        sourceSize.height: 44
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -6
                            onClicked: root.controller.editConfig(card.index)
                        }
                    }
                    Image {
                        objectName: "deleteIcon"
                        width: 22
                        height: 22
                        source: "qrc:/assets/svg/new_delete_icon.svg"
                        sourceSize.width: 44
                        sourceSize.height: 44
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -6
                            onClicked: root.controller.deleteConfig(card.index)
                        }
                    }
                }
                CardLine {
                    objectName: "stationsLine"
                    label: "通知站点"
                    value: card.modelData.stationsText
                    maxLines: 20
                }
                CardLine {
                    objectName: "typeLine"
                    label: "通知方式"
                    value: card.modelData.typeName
                    divider: false
                }
            }
        }
    }

    EmptyWidget {
        objectName: "emptyView"
        visible: list.count === 0
        anchors.top: historyBar.bottom
        emptyString: "点击添加创建新的通知"
    }
}
