// One row of the trip timeline: the time texts in a leading box, a dot with a line down to the
// next row's dot (none on the last row), then the stop's card filling the rest of the width.
// The row is as tall as its tallest part.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import App

Item {
    id: root

    property real leadingWidth: 65
    /// The time texts, in a box `leadingWidth` wide (8 of it an inset at the left), at least 30 high.
    property Component leading
    /// The stop's card.
    property Component card
    property bool isLast: false
    property color color: AppTheme.primaryColor
    /// The dot, drawn 10 across in `color`; a filled circle unless given.
    property Component icon: Rectangle {
        width: 10
        height: 10
        radius: 5
        color: root.color
    }

    implicitWidth: parent ? parent.width : 375
    implicitHeight: CustomTimeLineItemLayout.rowHeight(leadingLoader.implicitHeight, cardLoader.implicitHeight)

    Loader {
        id: leadingLoader

        objectName: "leading"
        x: 8
        width: Math.max(root.leadingWidth - 8, 0)
        height: Math.max(root.height, 30)
        sourceComponent: root.leading
    }

    Item {
        id: dotColumn

        x: root.leadingWidth
        width: 12
        height: root.height

        Loader {
            objectName: "dot"
            x: 1
            y: 5
            width: 10
            height: 10
            sourceComponent: root.icon
        }
        Rectangle {
            objectName: "line"
            x: 5
            y: 20
            width: 2
            height: CustomTimeLineItemLayout.lineHeight(root.height, root.isLast)
            color: root.color
            visible: !root.isLast
        }
    }

    Loader {
        id: cardLoader

        objectName: "card"
        x: dotColumn.x + dotColumn.width
        width: root.width - x
        sourceComponent: root.card
    }
}
