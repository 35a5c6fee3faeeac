// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// qmllint disable type
import QtQuick
import App

// The whole order card: header and body on a white card with corners of radius 8, the body of a
// loading order inset by 15 more points on both sides, and a stamp over the top right corner on
// abnormal orders. 8 points of space above and below the card.
Item {
    id: root

    /// The order: a TaskModel value or its JSON object.
    required property var task
    /// A TaskItemShowType value; the card looks the same for all.
    property int showType: 0
    readonly property OrderTaskItemState cardState: card

    implicitWidth: 375
    implicitHeight: background.height + 16

    OrderTaskItemState {
        id: card
        task: root.task
        showType: root.showType
    }

    Rectangle {
        id: background

        y: 8
        width: root.width
        height: column.implicitHeight
        radius: 8
        color: "white"

        Column {
            id: column

            width: background.width

            CommonItemHeader {
                objectName: "header"
                width: column.width
                task: root.task
            }
            CommonItemBody {
                objectName: "body"
                x: card.bodyInset
                width: column.width - 2 * card.bodyInset
                task: root.task
            }
            Item {
                width: 1
                height: card.bodyBottomSpace
            }
        }
        Image {
            objectName: "stamp"
            visible: card.stampSource !== ""
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.rightMargin: 15
            width: 120
            height: 120
            source: card.stampSource
            sourceSize: Qt.size(360, 360)
        }
    }
}
