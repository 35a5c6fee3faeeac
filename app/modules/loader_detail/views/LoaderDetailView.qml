// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable type
import QtQuick
import App

// The loader detail: the name row with the phone icon, then "人员角色: 装货" with "切换角色".
Rectangle {
    id: root

    required property LoaderDetailController controller
    readonly property var loader: controller.worker

    color: AppTheme.pageBackground

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "装货人员详情"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Rectangle {
        id: nameRow

        objectName: "nameRow"
        anchors.top: bar.bottom
        width: parent.width
        height: 55
        color: "white"

        Text {
            objectName: "name"
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            // One line up to the phone icon; a long name ends in an ellipsis.
            width: Math.max(0, Math.min(implicitWidth, phone.x - x - 10))
            elide: Text.ElideRight
            maximumLineCount: 1
            text: UIUtil.oneLine(root.loader.name)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        Item {
            id: phone

            objectName: "phoneButton"
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            width: 50
            height: 40
            Image {
                anchors.centerIn: parent
                width: 22
                height: 22
                source: "qrc:/assets/svg/phone_round.svg"
                sourceSize: Qt.size(44, 44)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.callWorker()
            }
        }
    }

    Rectangle {
        objectName: "roleRow"
        anchors.top: nameRow.bottom
        anchors.topMargin: 8
        width: parent.width
        height: 55
        color: "white"

        Text {
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            text: "人员角色: 装货"
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        WidgetReporter {
            objectName: "switchRole"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            onReported: root.controller.showRoleDrop()
            WorkerSwitchButton {
                text: "切换角色"
                filled: true
                interactive: false
            }
        }
    }
}
