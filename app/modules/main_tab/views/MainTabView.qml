pragma ComponentBehavior: Bound
import QtQuick
import App

// The station master's home: the selected tab's page above a white bottom bar of equal items,
// icon over label.
HomeTabs {
    id: root

    required property MainTabController controller

    currentIndex: root.controller.selectedTab
    barHeight: root.controller.barHeight
    barItem: ScaleTap {
        id: item

        required property string modelData
        required property int index
        readonly property bool selected: root.controller.selectedTab === item.index

        objectName: "tabItem" + item.index
        width: root.width / root.tabCount
        height: root.controller.barHeight
        onTap: root.controller.selectTab(item.index)

        Column {
            anchors.centerIn: parent

            Image {
                objectName: "tabIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.controller.iconSize
                height: root.controller.iconSize
                sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                source: item.selected ? root.tabView.selectedIcons[item.index] : root.tabView.icons[item.index]
            }
            Text {
                objectName: "tabLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: item.modelData
                color: item.selected ? AppTheme.tabSelectedColor : AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: root.controller.labelSize
                font.weight: item.selected ? Font.Normal : Font.Medium
            }
        }
    }
}
