pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// A rider's or butler's row: name, full- or part-time tag, working-state tag with its time, and
// under them the order counters in a bordered box, a forward arrow on the right. The whole row
// is tappable.
Rectangle {
    id: root

    required property var row
    required property int index
    required property int status

    readonly property real unit: ScreenAdapter.scaleWidth

    signal tapped()

    objectName: "personRow"
    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: column.implicitHeight + 30 * root.unit
    color: "white"

    Column {
        id: column

        x: 15 * root.unit
        y: 15 * root.unit
        width: root.width - 50 * root.unit
        spacing: 10 * root.unit

        Row {
            spacing: 8 * root.unit

            Text {
                objectName: "name"
                anchors.verticalCenter: parent.verticalCenter
                text: root.row.name
                color: "#333333"
                font.family: AppTheme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Medium
            }
            Rectangle {
                objectName: "workType"
                anchors.verticalCenter: parent.verticalCenter
                width: typeText.implicitWidth + 8
                height: 18
                radius: 3
                gradient: Gradient {
                    GradientStop { position: 0; color: root.row.isPartTime ? "#F3B33E" : "#56BCF9" }
                    GradientStop { position: 1; color: root.row.isPartTime ? "#EE7F31" : "#0855F2" }
                }

                Text {
                    id: typeText

                    anchors.centerIn: parent
                    text: root.row.isPartTime ? "兼职" : "全职"
                    color: "white"
                    font.pixelSize: 12
                }
            }
            StationWorkTag {
                anchors.verticalCenter: parent.verticalCenter
                workingState: root.row.workingState
                workingStateTime: root.row.workingStateTime
            }
        }

        Rectangle {
            objectName: "counters"
            width: column.width
            height: 36 * root.unit
            radius: 4
            color: "transparent"
            border.width: 1
            border.color: "#EEEEEE"

            Row {
                anchors.fill: parent

                Repeater {
                    model: [["待取货 ", root.row.takingOrderCount], ["配送中 ", root.row.deliveringOrderCount],
                            ["带单量", root.row.maxOrderCount]]

                    delegate: Item {
                        id: counter

                        required property var modelData

                        width: column.width / 3
                        height: parent.height

                        Text {
                            objectName: "counterText"
                            anchors.centerIn: parent
                            textFormat: Text.StyledText
                            text: counter.modelData[0] + "<font color=\"#FF6D00\">" + counter.modelData[1] + "</font>"
                            color: "#666666"
                            font.pixelSize: 14
                        }
                    }
                }
            }
        }
    }

    Image {
        anchors.right: parent.right
        anchors.rightMargin: 15 * root.unit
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
