// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import PageKit
import App

// The order history list: the title of the period and outcome with the search entry, and the
// orders as cards in a pull-to-refresh list (pull down reloads, pull up loads the next page)
// inside the load-state container.
Rectangle {
    id: root

    required property OrderListPageController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackgroundList

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: root.controller.title
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()

        Item {
            objectName: "searchButton"
            anchors.right: parent.right
            width: 50 * root.unit
            height: parent.height

            Image {
                anchors.centerIn: parent
                width: 22 * root.unit
                height: width
                sourceSize: Qt.size(width * 2, height * 2)
                source: "qrc:/assets/svg/search_icon.svg"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.goSearch()
            }
        }
    }

    StateContainer {
        id: container

        objectName: "stateContainer"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        state: root.controller.loadState
        onRetry: root.controller.refresh()

        RefreshListView {
            id: list

            objectName: "orderList"
            anchors.fill: parent
            clip: true
            model: root.controller.orders
            leftMargin: 10 * root.unit
            rightMargin: 10 * root.unit
            emptyDelegate: EmptyWidget {}
            loads: root.controller.loads
            onRefreshRequested: root.controller.refresh()
            onLoadMoreRequested: root.controller.loadMore()

            delegate: OrderTaskItem {
                id: card

                required property var modelData
                required property int index

                objectName: "orderCard" + card.index
                width: list.width - list.leftMargin - list.rightMargin
                task: card.modelData
                showType: 1 // TaskItemShowType.finished

                // Under the card's content: the address passes its short taps on to it, the navigation
                // button keeps its own.
                MouseArea {
                    objectName: "cardTapArea"
                    anchors.fill: parent
                    z: -1
                    onClicked: root.controller.goToDetail(card.index)
                }
            }
        }
    }
}
