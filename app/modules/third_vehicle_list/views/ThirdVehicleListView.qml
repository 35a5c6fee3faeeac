// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import PageKit
import App

// The shop's vehicles: a white title bar (map icon, the shop's name over "共 n 辆") above a
// pull-to-refresh list of vehicle cards.
Rectangle {
    id: root

    required property ThirdVehicleListController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackgroundVehicle

    Rectangle {
        id: bar

        objectName: "titleBar"
        z: 1
        width: parent.width
        height: 66
        color: "white"

        Item {
            objectName: "mapButton"
            width: 50
            height: bar.height

            TintedSvgIcon {
                anchors.centerIn: parent
                width: 15
                height: 15
                source: "qrc:/assets/svg/nav_map.svg"
                color: AppTheme.textPrimary
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.openOverviewMap()
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 4

            Text {
                objectName: "title"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, bar.width - 110)
                elide: Text.ElideRight
                text: UIUtil.oneLine(root.controller.shopName)
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
                font.weight: Font.Medium
            }
            Text {
                objectName: "countLine"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.controller.count > 0
                text: "共 " + root.controller.count + " 辆"
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 18
            }
        }
    }

    StateContainer {
        id: page

        objectName: "page"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        state: root.controller.loadState

        RefreshListView {
            id: list

            objectName: "list"
            anchors.fill: parent
            anchors.topMargin: 8
            loadMoreEnabled: false
            spacing: 10
            model: root.controller.rows
            delegate: VehicleItem {
                onTapped: root.controller.openRow(index)
            }
            emptyDelegate: EmptyWidget {}
            loads: root.controller.loads
            onRefreshRequested: root.controller.refresh()
        }
    }
}
