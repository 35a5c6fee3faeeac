pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A butler's communities: the grey count line, then one row per community of the butler in the
// primary colour. In the edit mode every community of the shop has a tick and the bar
// "确认修改" at the bottom saves the ticked set.
Rectangle {
    id: root

    required property CommunitiesController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        z: 1
        title: root.controller.title
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Rectangle {
        id: header

        anchors.top: bar.bottom
        width: parent.width
        height: 40
        color: AppTheme.pageBackground

        Text {
            objectName: "headerText"
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            text: root.controller.headerText
            color: AppTheme.textCaption
            font.family: AppTheme.fontFamily
            font.pixelSize: 14
        }
    }

    RefreshListView {
        id: list

        objectName: "communityList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        loadMoreEnabled: false
        model: root.controller.rows
        // The indicator waits for the load (it runs under the loading overlay too).
        loads: root.controller.loads
        onRefreshRequested: root.controller.refresh()
        // Room for the confirm bar below the last row.
        trailingSpace: 45 + ScreenAdapter.bottomInset

        delegate: Item {
            id: row

            required property var modelData

            objectName: "communityRow"
            width: list.width
            height: 50

            Row {
                x: 15
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Image {
                    objectName: "tick"
                    visible: root.controller.canModify
                    anchors.verticalCenter: parent.verticalCenter
                    width: 15
                    height: 15
                    source: row.modelData.selected ? "qrc:/assets/public/checked.png"
                                                   : "qrc:/assets/public/uncheck.png"
                }
                Text {
                    objectName: "communityName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.width - 55
                    text: UIUtil.oneLine(row.modelData.name)
                    color: !root.controller.canModify || row.modelData.selected ? AppTheme.primaryColor : AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                x: 15
                width: parent.width - 15
                height: 1
                color: AppTheme.dividerInset
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.controller.canModify
                onClicked: {
                    if (row.modelData.id !== null && row.modelData.id !== undefined)
                        root.controller.toggleCommunity(row.modelData.id);
                }
            }
        }
    }

    Rectangle {
        objectName: "confirmBar"
        visible: root.controller.canModify
        anchors.bottom: parent.bottom
        width: parent.width
        height: 45 + ScreenAdapter.bottomInset
        color: root.controller.butlerNamed ? AppTheme.primaryColor : "grey"

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: (45 - height) / 2
            text: "确认修改"
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.confirmModify()
        }
    }
}
