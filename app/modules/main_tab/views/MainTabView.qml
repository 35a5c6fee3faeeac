pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import PageKit
import App

// The station master's home: the selected tab's page (every page stays alive in the stack)
// above a white bottom bar of equal items, icon over label.
Rectangle {
    id: root

    required property MainTabController controller
    /// The C++ view: the labels and icons of the tabs and the pages it made.
    required property var tabView

    readonly property int tabCount: root.tabView.labels.length

    color: "white"

    StackLayout {
        id: stack

        objectName: "tabStack"
        anchors.top: parent.top
        anchors.bottom: line.top
        width: parent.width
        currentIndex: root.controller.selectedTab

        Repeater {
            model: root.tabCount

            delegate: Item {
                id: holder

                required property int index

                objectName: "tabPage" + holder.index
                Component.onCompleted: {
                    const page = root.tabView.mountPage(holder.index, holder);
                    if (page)
                        page.anchors.fill = holder;
                }
            }
        }
    }

    Rectangle {
        id: line

        anchors.bottom: bar.top
        width: parent.width
        height: 0.5
        color: "#E5E5E5"
    }

    Row {
        id: bar

        objectName: "bottomBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: root.controller.barHeight

        Repeater {
            model: root.tabView.labels

            delegate: ScaleTap {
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
                        sourceSize: Qt.size(width * 2, height * 2)
                        source: item.selected ? root.tabView.selectedIcons[item.index] : root.tabView.icons[item.index]
                    }
                    Text {
                        objectName: "tabLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: item.modelData
                        color: item.selected ? AppTheme.tabSelectedColor : "#333333"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: root.controller.labelSize
                        font.weight: item.selected ? Font.Normal : Font.Medium
                    }
                }
            }
        }
    }
}
