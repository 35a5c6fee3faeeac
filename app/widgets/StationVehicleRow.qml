pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A vehicle's row: icon, short name, working-state tag with its time, battery picture and value;
// below, in a thin frame, "待装车", "已装车" and "带单量" with their numbers; a forward arrow at
// the right edge. The whole row is tappable.
Rectangle {
    id: root

    required property var row
    required property int index
    required property int status

    readonly property real unit: ScreenAdapter.scaleWidth

    signal tapped()

    objectName: "vehicleRow"
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: column.implicitHeight + 30 * root.unit
    color: "white"

    Column {
        id: column

        x: 15 * root.unit
        y: 15 * root.unit
        width: root.width - 45 * root.unit
        spacing: 10 * root.unit

        Item {
            width: column.width
            height: 24

            Row {
                id: nameRow

                anchors.verticalCenter: parent.verticalCenter
                spacing: 6 * root.unit

                Image {
                    id: vehicleIcon

                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    source: "qrc:/assets/images/vehicle_icon.png"
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    objectName: "shortName"
                    anchors.verticalCenter: parent.verticalCenter
                    // One line up to the battery: a long name ends in an ellipsis before the tag. The text
                    // is bounded before layout (UIUtil.oneLine): a row of a tab not shown yet is 0 wide.
                    width: Math.max(0, Math.min(implicitWidth, battery.x - vehicleIcon.width - workTag.width
                                                               - 3 * nameRow.spacing))
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: UIUtil.oneLine(root.row.shortName)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.Medium
                }
                StationWorkTag {
                    id: workTag

                    anchors.verticalCenter: parent.verticalCenter
                    workingState: root.row.workingState
                    workingStateTime: root.row.workingStateTime
                }
            }
            Row {
                id: battery

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Image {
                    objectName: "batteryImage"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 12
                    source: root.row.batteryImage
                }
                Text {
                    objectName: "batteryText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.batteryText
                    color: AppTheme.primaryColor
                    font.pixelSize: 14
                }
            }
        }

        Rectangle {
            id: counters

            objectName: "counters"
            width: column.width
            height: 34 * root.unit
            color: "transparent"
            border.width: 0.5
            border.color: AppTheme.border

            Repeater {
                model: [["待装车 ", root.row.unloadOrderCount], ["已装车 ", root.row.loadedOrderCount],
                        ["带单量", root.row.maxOrderCount]]

                delegate: Item {
                    id: counter

                    required property var modelData
                    required property int index

                    x: counter.index * column.width / 3
                    width: column.width / 3
                    // The box by its id: a delegate the list is dropping has no parent any more.
                    height: counters.height

                    Text {
                        objectName: "counterText"
                        anchors.centerIn: parent
                        textFormat: Text.StyledText
                        text: "<font color=\"" + AppTheme.counterBlueName + "\">" + counter.modelData[0] + "</font> <font color=\"" + AppTheme.counterOrangeName + "\">"
                              + counter.modelData[1] + "</font>"
                        font.pixelSize: 14
                    }
                    Rectangle {
                        visible: counter.index > 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: 12
                        color: AppTheme.border
                    }
                }
            }
        }
    }

    Image {
        anchors.right: parent.right
        anchors.rightMargin: 12 * root.unit
        anchors.verticalCenter: parent.verticalCenter
        width: 8 * root.unit
        height: 14 * root.unit
        source: "qrc:/assets/public/arrow_right.png"
        fillMode: Image.PreserveAspectFit
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
