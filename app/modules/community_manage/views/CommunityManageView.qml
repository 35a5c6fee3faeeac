pragma ComponentBehavior: Bound
import QtQuick
import App

// "社区管理": the shop's community groups on a grey page, one CommunityGroup card each in the
// server's order, 8 below the title bar.
Rectangle {
    id: root

    required property CommunityManageController controller

    color: AppTheme.pageBackground

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        z: 1
        title: "社区管理"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    ListView {
        id: list

        objectName: "groupList"
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 8
        // By position: an element (and its expanded flag) stays while the number of groups does.
        model: root.controller.groupCount

        delegate: CommunityGroup {
            required property int index

            width: list.width
            controller: root.controller
            groupIndex: index
        }
    }
}
