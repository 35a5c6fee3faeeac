// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The transfer-task edit page "修改转移任务": the tabs "骑手" and "车辆" over two swipeable
// lists, each with its own pick, and "确认" at the foot.
Rectangle {
    id: root

    required property TransferTaskModifyController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackgroundList

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: "修改转移任务"
        shadow: false
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    Rectangle {
        id: tabs

        objectName: "tabBar"
        anchors.top: bar.bottom
        width: parent.width
        height: 44 * root.unit
        color: "white"

        Repeater {
            model: ["骑手", "车辆"]

            delegate: Item {
                id: tab

                required property string modelData
                required property int index
                readonly property bool shown: pager.currentIndex === tab.index

                objectName: "tab" + tab.index
                x: tab.index * tabs.width / 2
                width: tabs.width / 2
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
            x: pager.contentX / Math.max(1, pager.width) * tabs.width / 2
            width: tabs.width / 2
            height: 2
            color: AppTheme.primaryColor
        }
    }

    ListView {
        id: pager

        objectName: "pager"
        anchors.top: tabs.bottom
        anchors.topMargin: 8 * root.unit
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: 0
        onCurrentIndexChanged: root.controller.onPageChanged(pager.currentIndex)
        model: 2

        delegate: ListView {
            id: page

            required property int index

            objectName: "page" + page.index
            width: pager.width
            height: pager.height
            clip: true
            model: page.index === 0 ? root.controller.butlerRows : root.controller.vehicleRows

            delegate: TransferPickRow {
                required property var modelData
                required property int index

                objectName: (page.index === 0 ? "operatorRow" : "vehicleRow") + index
                width: page.width
                name: modelData.name
                workingState: modelData.workingState
                picked: modelData.picked
                onTapped: {
                    if (page.index === 0)
                        root.controller.pickOperator(index);
                    else
                        root.controller.pickVehicle(index);
                }
            }
        }
    }

    Rectangle {
        id: footer

        anchors.bottom: parent.bottom
        width: parent.width
        height: 74 * root.unit + ScreenAdapter.bottomInset
        color: "white"

        Rectangle {
            objectName: "confirmButton"
            x: 15 * root.unit
            y: 12 * root.unit
            width: parent.width - 30 * root.unit
            height: 48 * root.unit
            radius: 6 * root.unit
            color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "确认"
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * ScreenAdapter.scaleText
                font.weight: Font.Medium
            }
            TapHandler {
                onTapped: root.controller.confirm()
            }
        }
    }
}
