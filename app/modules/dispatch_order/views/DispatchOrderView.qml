// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The dispatch page "订单指派": the outside courier "蜂鸟" (when offered), the tabs "骑手" and
// "车辆" (the latter only for users who are not limited) over two swipeable lists, and the
// bottom bar with "回到台面" (for an order not at the counter) and the dispatch button.
Rectangle {
    id: root

    required property DispatchOrderController controller

    readonly property real unit: ScreenAdapter.scaleWidth
    readonly property var tabTitles: root.controller.tabCount > 1 ? ["骑手", "车辆"] : ["骑手"]

    color: AppTheme.pageBackgroundList

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: "订单指派"
        shadow: false
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Rectangle {
        id: external

        objectName: "externalBlock"
        anchors.top: bar.bottom
        width: parent.width
        visible: root.controller.ableExternal
        height: root.controller.ableExternal ? externalColumn.implicitHeight + 24 * root.unit : 0
        color: "white"

        Column {
            id: externalColumn

            x: 15 * root.unit
            y: 12 * root.unit
            spacing: 10 * root.unit

            Text {
                text: "派给众包"
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15 * ScreenAdapter.scaleText
                font.weight: Font.Medium
            }
            Rectangle {
                objectName: "externalChip"
                width: chipLabel.implicitWidth + 32 * root.unit
                height: 32 * root.unit
                radius: 4 * root.unit
                color: "white"
                border.width: 1
                border.color: AppTheme.primaryColor

                Text {
                    id: chipLabel

                    anchors.centerIn: parent
                    text: "蜂鸟"
                    color: AppTheme.primaryColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14 * ScreenAdapter.scaleText
                }
                TapHandler {
                    onTapped: root.controller.dispatchOthers()
                }
            }
        }
    }

    Rectangle {
        id: tabs

        objectName: "tabBar"
        anchors.top: external.bottom
        anchors.topMargin: root.controller.ableExternal ? 8 * root.unit : 0
        width: parent.width
        height: 44 * root.unit
        color: "white"

        Repeater {
            model: root.tabTitles

            delegate: Item {
                id: tab

                required property string modelData
                required property int index
                readonly property bool shown: pager.currentIndex === tab.index

                objectName: "tab" + tab.index
                x: tab.index * tabs.width / root.tabTitles.length
                width: tabs.width / root.tabTitles.length
                height: tabs.height

                Text {
                    anchors.centerIn: parent
                    text: tab.modelData
                    color: tab.shown ? AppTheme.primaryColor : AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15 * ScreenAdapter.scaleText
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
            x: pager.contentX / Math.max(1, pager.width) * tabs.width / root.tabTitles.length
            width: tabs.width / root.tabTitles.length
            height: 2
            color: AppTheme.primaryColor
        }
    }

    ListView {
        id: pager

        objectName: "pager"
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.StopAtBounds
        interactive: root.tabTitles.length > 1
        currentIndex: 0
        onCurrentIndexChanged: root.controller.onPageChanged(pager.currentIndex)
        model: root.tabTitles.length

        delegate: Flickable {
            id: page

            required property int index
            readonly property bool riders: page.index === 0
            readonly property var rows: page.riders ? root.controller.riderRows : root.controller.vehicleRows

            objectName: "page" + page.index
            width: pager.width
            height: pager.height
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column

                width: page.width

                Text {
                    objectName: "heading"
                    x: 15 * root.unit
                    topPadding: 14 * root.unit
                    bottomPadding: 10 * root.unit
                    text: page.riders ? "当前在线骑手" : "当前可用车辆"
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14 * ScreenAdapter.scaleText
                }
                Loader {
                    objectName: "empty"
                    active: page.rows.length === 0
                    visible: active
                    sourceComponent: EmptyWidget {
                        topSpace: 40
                    }
                }
                Repeater {
                    model: page.rows

                    delegate: DispatchPickRow {
                        required property var modelData
                        required property int index

                        objectName: (page.riders ? "riderRow" : "vehicleRow") + index
                        width: page.width
                        row: modelData
                        onTapped: {
                            if (page.riders)
                                root.controller.pickRider(index);
                            else
                                root.controller.pickVehicle(index);
                        }
                    }
                }
                // Room under the last row for the bottom bar that lies over the foot of the page.
                Item {
                    width: page.width
                    height: bottomBar.height + 20 * root.unit
                }
            }
        }
    }

    Rectangle {
        id: bottomBar

        objectName: "bottomBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 60 * root.unit + ScreenAdapter.bottomInset
        color: "white"

        // The bar lies over the foot of the list: its taps never reach the rows under it.
        MouseArea {
            anchors.fill: parent
        }
        Rectangle {
            width: parent.width
            height: 1
            color: AppTheme.divider
        }

        Row {
            id: buttons

            readonly property bool backShown: root.controller.showsBackToCounter
            readonly property real buttonWidth: backShown ? (bottomBar.width - 1) / 2 : bottomBar.width

            height: 60 * root.unit

            Item {
                objectName: "backToCounterButton"
                visible: buttons.backShown
                width: buttons.buttonWidth // the row leaves it out when hidden
                height: parent.height

                Text {
                    anchors.centerIn: parent
                    text: "回到台面"
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16 * ScreenAdapter.scaleText
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.controller.backAutoDispatch()
                }
            }
            Rectangle {
                objectName: "separator"
                visible: buttons.backShown
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 24 * root.unit
                color: AppTheme.greyLight
            }
            Rectangle {
                objectName: "dispatchButton"
                width: buttons.buttonWidth
                height: parent.height
                color: root.controller.hasPick ? AppTheme.primaryColor : bottomBar.color

                Text {
                    objectName: "dispatchLabel"
                    anchors.centerIn: parent
                    width: parent.width - 20 * root.unit
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: UIUtil.oneLine(root.controller.dispatchLabel)
                    color: root.controller.hasPick ? bottomBar.color : AppTheme.primaryColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16 * ScreenAdapter.scaleText
                    font.weight: Font.Medium
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.controller.onDispatchClick()
                }
            }
        }
    }
}
