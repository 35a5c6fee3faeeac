// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The shape of the station master's lists (riders, loaders, butlers, vehicles): the shop's
// title bar with the settings entry, the inner tabs "工作中(n)" and "休息中(n)", and two
// swipeable pages, each a pull-to-refresh list of its own status under the load-state
// container. The page gives the row component; rows get `row`, `index` and `status`.
Rectangle {
    id: root

    required property StationListController controller
    /// The row of one record.
    property Component rowDelegate

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackground

    Rectangle {
        id: bar

        objectName: "titleBar"
        z: 1
        width: parent.width
        height: 56 * root.unit
        color: "white"

        Item {
            objectName: "settingsButton"
            width: 50 * root.unit
            height: bar.height

            Image {
                anchors.centerIn: parent
                width: 22 * root.unit
                height: width
                source: "qrc:/assets/public/setting_icon.png"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.goSettingPage()
            }
        }

        Row {
            anchors.centerIn: parent
            spacing: 5 * root.unit

            // The shop glyph.
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 20 * root.unit
                height: width
                source: "qrc:/assets/images/shop_icon.png"
                fillMode: Image.PreserveAspectFit
            }
            Text {
                objectName: "shopName"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, bar.width - 140 * root.unit)
                elide: Text.ElideRight
                text: UIUtil.oneLine(root.controller.shopName)
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.appBarTitleSize * ScreenAdapter.textScaleFactor
                font.weight: AppTheme.appBarTitleWeight
            }
        }
    }

    Rectangle {
        id: tabs

        objectName: "innerTabs"
        anchors.top: bar.bottom
        width: parent.width
        height: 44 * root.unit
        color: "white"

        Repeater {
            model: [root.controller.workingLabel, root.controller.restingLabel]

            delegate: Item {
                id: tab

                required property string modelData
                required property int index
                readonly property bool shown: pager.currentIndex === tab.index

                objectName: "innerTab" + tab.index
                x: tab.index * tabs.width / 2
                width: tabs.width / 2
                height: tabs.height

                Text {
                    objectName: "innerTabLabel"
                    anchors.centerIn: parent
                    text: tab.modelData
                    color: tab.shown ? AppTheme.primaryColor : AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15 * ScreenAdapter.textScaleFactor
                    font.weight: tab.shown ? Font.Medium : Font.Normal
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: pager.currentIndex = tab.index
                }
            }
        }

        Rectangle {
            objectName: "indicator"
            y: tabs.height - height
            x: pager.contentX / Math.max(1, pager.width) * tabs.width / 2
            width: tabs.width / 2
            height: 2
            color: AppTheme.indicatorColor
        }
    }

    ListView {
        id: pager

        objectName: "pager"
        anchors.top: tabs.bottom
        anchors.topMargin: 1
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: root.controller.pageIndex
        onCurrentIndexChanged: root.controller.onPageChanged(pager.currentIndex)
        model: [root.controller.workingRows, root.controller.restingRows]

        delegate: StateContainer {
            id: page

            required property var modelData
            required property int index

            objectName: "page" + page.index
            width: pager.width
            height: pager.height
            state: root.controller.loadState
            onRetry: root.controller.refresh()

            RefreshListView {
                id: list

                objectName: "list"
                anchors.fill: parent
                loadMoreEnabled: false
                spacing: 8 * root.unit
                model: page.modelData
                delegate: root.rowDelegate
                emptyDelegate: StationEmptyView {}
                // Pull-to-refresh does not show the loading view; the indicator waits for the
                // load of this tab's status (page 0 working, 1; page 1 resting, 0).
                loads: root.controller.loads
                loadKey: page.index === 0 ? 1 : 0
                onRefreshRequested: root.controller.refresh()
            }
        }
    }
}
