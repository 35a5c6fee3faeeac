// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The live order board: the app bar (back, title, scan, search), the tab bar of the opened
// group (fixed below five tabs, scrolling from five) and one swipeable page per tab. Each page
// shows its tab's orders under the load-state container in a pull-to-refresh list; the vehicle
// tabs show the selected tab's orders under their vehicles.
Rectangle {
    id: root

    required property RealTimeOrdersController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property var tabs: root.controller.currentTabConfig
    readonly property bool scrollingTabs: root.tabs.length >= 5

    color: AppTheme.pageBackground

    /// Scrolls the tab bar as little as needed for tab `index` to be wholly in view.
    function showTab(index: int) {
        const left = index * tabStrip.tabWidth;
        const right = left + tabStrip.tabWidth;
        let x = tabStrip.contentX;
        if (right > x + tabStrip.width)
            x = right - tabStrip.width;
        if (left < x)
            x = left;
        tabStrip.contentX = Math.max(0, Math.min(x, tabStrip.contentWidth - tabStrip.width));
    }

    Rectangle {
        id: bar

        objectName: "appBar"
        z: 2
        width: parent.width
        height: 56 * root.unit
        color: "white"

        Item {
            objectName: "backButton"
            width: 50 * root.unit
            height: bar.height
            Image {
                anchors.centerIn: parent
                width: 24 * root.unit
                height: width
                sourceSize: Qt.size(72, 72) // qmllint disable type
                source: "qrc:/assets/svg/back_icon.svg"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.back()
            }
        }
        Text {
            objectName: "title"
            anchors.centerIn: parent
            text: UIUtil.oneLine(root.controller.title)
            color: AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: AppTheme.appBarTitleSize * ScreenAdapter.textScaleFactor
            font.weight: AppTheme.appBarTitleWeight
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8 * root.unit
            height: bar.height

            Item {
                objectName: "scanButton"
                width: 40 * root.unit
                height: bar.height
                Image {
                    anchors.centerIn: parent
                    width: 22 * root.unit
                    height: width
                    sourceSize: Qt.size(66, 66) // qmllint disable type
                    source: "qrc:/assets/svg/scan.svg"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.controller.goScan()
                }
            }
            Item {
                objectName: "searchButton"
                width: 40 * root.unit
                height: bar.height
                Image {
                    anchors.centerIn: parent
                    width: 22 * root.unit
                    height: width
                    sourceSize: Qt.size(66, 66) // qmllint disable type
                    source: "qrc:/assets/svg/search.svg"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.controller.goSearch()
                }
            }
        }
    }

    Rectangle {
        id: tabBar

        objectName: "tabBar"
        z: 1
        anchors.top: bar.bottom
        width: parent.width
        height: 44 * root.unit
        color: "white"

        Flickable {
            id: tabStrip

            objectName: "tabStrip"
            anchors.fill: parent
            contentWidth: tabRow.width
            interactive: root.scrollingTabs
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            readonly property real tabWidth: root.scrollingTabs ? 80 * root.unit
                                                                : tabBar.width / Math.max(1, root.tabs.length)

            // The bar is laid out after the page opens: keep the selected tab in view as it
            // gets its size and its tabs.
            onWidthChanged: root.showTab(root.controller.tabIndex)
            onContentWidthChanged: root.showTab(root.controller.tabIndex)

            Row {
                id: tabRow

                height: tabStrip.height

                Repeater {
                    model: root.tabs

                    delegate: Item {
                        id: tab

                        required property var modelData
                        required property int index
                        readonly property bool selected: root.controller.tabIndex === tab.index

                        objectName: "tab" + tab.index
                        width: tabStrip.tabWidth
                        height: tabRow.height

                        Text {
                            objectName: "tabLabel"
                            anchors.centerIn: parent
                            text: tab.modelData.name
                            color: tab.selected ? AppTheme.primaryColor : AppTheme.textSecondary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: UIUtil.getScaleWithMaxSize(15)
                            font.weight: tab.selected ? Font.Medium : Font.Normal
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: pager.currentIndex = tab.index
                        }
                    }
                }
            }
            Rectangle {
                objectName: "indicator"
                y: tabStrip.height - height
                x: root.controller.tabIndex * tabStrip.tabWidth
                width: tabStrip.tabWidth
                height: 2
                color: AppTheme.primaryColor
                Behavior on x { NumberAnimation { duration: 150 } }
            }
        }
    }

    ListView {
        id: pager

        objectName: "pager"
        anchors.top: tabBar.bottom
        anchors.topMargin: 1
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 0
        model: root.tabs
        currentIndex: root.controller.tabIndex
        onCurrentIndexChanged: {
            if (pager.currentIndex !== root.controller.tabIndex)
                root.controller.onPageChanged(pager.currentIndex);
            root.showTab(pager.currentIndex);
        }
        Component.onCompleted: root.showTab(root.controller.tabIndex)

        delegate: StateContainer {
            id: page

            required property var modelData
            required property int index
            readonly property int tabStatus: page.modelData.status
            readonly property bool vehicleTab: root.controller.isVehicleTab(page.tabStatus)
            readonly property bool selected: root.controller.tabIndex === page.index

            objectName: "page" + page.index
            width: pager.width
            height: pager.height
            state: root.controller.loadState
            onRetry: root.controller.fetchData(true)

            RefreshListView {
                id: list

                objectName: "list"
                anchors.fill: parent
                leftMargin: 10 * root.unit
                rightMargin: 10 * root.unit
                loadMoreEnabled: !page.vehicleTab
                reuseItems: true
                model: page.vehicleTab ? (page.selected ? root.controller.vehicleGroups : null)
                                       : root.controller.ordersOf(page.modelData.statusCode)
                delegate: page.vehicleTab ? groupDelegate : cardDelegate
                emptyDelegate: EmptyWidget {}
                // Each tab's list follows the loads of its own status.
                loads: root.controller.loads
                loadKey: page.modelData.statusCode
                onRefreshRequested: root.controller.fetchData(true)
                onLoadMoreRequested: root.controller.fetchData(false)
            }

            Component {
                id: cardDelegate

                RealTimeOrderCard {
                    required riderName
                    required riderMobile
                    required loaderName
                    required loaderMobile
                    required butlerName
                    required butlerMobile
                    required community
                    required abnormalCategory

                    width: list.width - list.leftMargin - list.rightMargin
                    controller: root.controller
                    tabStatus: page.tabStatus
                }
            }
            Component {
                id: groupDelegate

                RealTimeVehicleGroup {
                    width: list.width - list.leftMargin - list.rightMargin
                    controller: root.controller
                    tabStatus: page.tabStatus
                }
            }
        }
    }
}
