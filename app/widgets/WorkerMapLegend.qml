pragma ComponentBehavior: Bound
import QtQuick
import App

// The grab area of the staff map pages: a white card (corner radius 8) with the marker legend,
// a 40 × 40 refresh button in the primary colour at the right, and under them, 10 lower, the
// sheet's white top edge (5 high, top corners rounded 10).
Item {
    id: root

    /// [{icon, text}] or [{dot, text}] (a filled circle of that colour), `perRow` to a row.
    property var items: []
    property int perRow: 3
    signal refresh()

    Rectangle {
        objectName: "legend"
        x: 15
        width: legendGrid.implicitWidth + 20
        height: legendGrid.implicitHeight + 12
        radius: 8
        color: "white"

        Grid {
            id: legendGrid

            x: 10
            y: 6
            columns: Math.max(1, root.perRow)
            columnSpacing: 12
            rowSpacing: 4

            Repeater {
                model: root.items
                delegate: Row {
                    id: entry

                    required property var modelData
                    spacing: 5

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.modelData.icon !== undefined
                        width: 12
                        height: 12
                        source: entry.modelData.icon !== undefined ? "qrc:/" + entry.modelData.icon : ""
                        fillMode: Image.PreserveAspectFit
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.modelData.dot !== undefined
                        width: 18
                        height: 18
                        radius: 9
                        color: entry.modelData.dot !== undefined ? entry.modelData.dot : "transparent"
                    }
                    Text {
                        objectName: "legendText"
                        text: entry.modelData.text
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "refreshButton"
        anchors.right: parent.right
        anchors.rightMargin: 15
        width: 40
        height: 40
        radius: 8
        color: "white"

        Image {
            anchors.centerIn: parent
            width: 24
            height: 24
            source: "qrc:/assets/svg/refresh.svg"
            sourceSize: Qt.size(48, 48) // qmllint disable type
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.refresh()
        }
    }

    PartRoundedRect {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 5
        radius: 10
        roundBottom: false
    }
}
