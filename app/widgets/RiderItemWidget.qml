pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A rider's or butler's row: the name, the full- or part-time tag and the working-state tag with
// its running time, under them the order counts in a bordered box, and a forward arrow on the
// right. The list pages wrap it in a tap handler of their own.
Item {
    id: root

    /// What the row reads of the person: name, isPartTime, workingState, workingStateTime,
    /// takingOrderCount, deliveringOrderCount, maxOrderCount (each may be missing).
    required property var rider

    function present(value) {
        return value !== undefined && value !== null;
    }

    implicitWidth: ScreenAdapter.screenWidth
    implicitHeight: box.height + 1

    Rectangle {
        id: box

        objectName: "riderBox"
        width: root.width
        height: column.implicitHeight + 40
        color: "white"

        Column {
            id: column

            x: 15
            y: 20
            width: root.width - 30 - 20
            spacing: 10

            Row {
                id: nameRow

                spacing: 8

                Text {
                    objectName: "name"
                    anchors.verticalCenter: parent.verticalCenter
                    // One line: a long name gives way to the tags and ends in an ellipsis. The text is
                    // bounded before layout (UIUtil.oneLine): a row of a tab not shown yet is 0 wide.
                    width: Math.max(0, Math.min(implicitWidth, column.width - workType.width
                                                               - workTag.width - 2 * nameRow.spacing))
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: UIUtil.oneLine(root.rider.name)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 17
                }
                WorkTypeTag {
                    id: workType

                    objectName: "riderWorkType"
                    anchors.verticalCenter: parent.verticalCenter
                    isPartTime: root.rider.isPartTime === true
                }
                WorkTagWithCount {
                    id: workTag

                    objectName: "riderWorkTag"
                    anchors.verticalCenter: parent.verticalCenter
                    workingState: root.rider.workingState
                    workingStateTime: root.rider.workingStateTime
                }
            }

            Rectangle {
                objectName: "orderCounts"
                width: counts.implicitWidth + 9
                height: counts.implicitHeight
                radius: 3
                color: "transparent"
                border.width: 1
                border.color: AppTheme.borderCool

                Row {
                    id: counts

                    x: 4.5
                    spacing: 5

                    Repeater {
                        model: [["待取货 ", root.rider.takingOrderCount],
                                ["配送中 ", root.rider.deliveringOrderCount],
                                ["带单量", root.rider.maxOrderCount]]

                        delegate: Row {
                            id: block

                            required property var modelData
                            required property int index

                            spacing: 5

                            Rectangle {
                                visible: block.index > 0
                                anchors.verticalCenter: parent.verticalCenter
                                width: 1
                                height: 16
                                color: AppTheme.borderCool
                            }
                            Row {
                                objectName: "orderCount"
                                leftPadding: 4.5
                                rightPadding: 4.5
                                height: 22

                                Text {
                                    objectName: "countLabel"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: block.modelData[0]
                                    color: AppTheme.counterBlue
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 14
                                }
                                Text {
                                    objectName: "countValue"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.present(block.modelData[1]) ? " " + block.modelData[1] : ""
                                    color: AppTheme.counterOrange
                                    font.family: AppTheme.fontFamily
                                    font.pixelSize: 14
                                }
                            }
                        }
                    }
                }
            }
        }

        TintedImage {
            objectName: "forwardArrow"
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 14
            source: "qrc:/assets/public/arrow_right.png"
            tint: AppTheme.textPrimary
        }
    }
}
