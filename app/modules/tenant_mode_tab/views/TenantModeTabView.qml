pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The vehicle manager's home: the selected tab's page above a white bottom bar of two items,
// icon over label. In landscape the bar stays, empty.
HomeTabs {
    id: root

    required property TenantModeTabController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property bool landscape: root.width > root.height

    currentIndex: root.controller.selectedTab
    barHeight: 51 * root.unit
    barItemsShown: !root.landscape
    barItem: ScaleTap {
        id: item

        required property string modelData
        required property int index
        readonly property bool selected: root.controller.selectedTab === item.index

        objectName: "tabItem" + item.index
        width: root.width / root.tabCount
        height: root.barHeight
        onTap: root.controller.selectTab(item.index)

        Column {
            anchors.centerIn: parent
            topPadding: 3 * root.unit
            bottomPadding: 3 * root.unit

            Item { width: 1; height: 2 * root.unit }
            Image {
                objectName: "tabIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 24 * root.unit
                height: width
                sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                source: item.selected ? root.tabView.selectedIcons[item.index] : root.tabView.icons[item.index]
            }
            Item { width: 1; height: 5 * root.unit }
            Text {
                objectName: "tabLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: item.modelData
                color: item.selected ? AppTheme.primaryColor : AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: item.selected ? 10 * ScreenAdapter.scaleText : 10
                font.weight: Font.Medium
            }
            Item { width: 1; height: 1 * root.unit }
        }
    }
}
