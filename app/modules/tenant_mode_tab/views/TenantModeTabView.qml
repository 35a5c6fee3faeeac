pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import PageKit
import App

// The vehicle manager's home: the selected tab's page (both pages stay alive in the stack)
// above a white bottom bar of two items, icon over label. In landscape the bar stays, empty.
Rectangle {
    id: root

    required property TenantModeTabController controller
    /// The C++ view: the labels and icons of the tabs and the pages it made.
    required property var tabView

    readonly property int tabCount: root.tabView.labels.length
    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property bool landscape: root.width > root.height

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
        height: 51 * root.unit

        Repeater {
            model: root.landscape ? [] : root.tabView.labels

            delegate: ScaleTap {
                id: item

                required property string modelData
                required property int index
                readonly property bool selected: root.controller.selectedTab === item.index

                objectName: "tabItem" + item.index
                width: root.width / root.tabCount
                height: bar.height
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
                        sourceSize: Qt.size(width * 2, height * 2)
                        source: item.selected ? root.tabView.selectedIcons[item.index] : root.tabView.icons[item.index]
                    }
                    Item { width: 1; height: 5 * root.unit }
                    Text {
                        objectName: "tabLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: item.modelData
                        color: item.selected ? "#0855F2" : "#333333"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: item.selected ? 10 * ScreenAdapter.scaleText : 10
                        font.weight: Font.Medium
                    }
                    Item { width: 1; height: 1 * root.unit }
                }
            }
        }
    }
}
