// A tick square with a label (inside confirm dialogs): starts unticked; only the square takes
// taps, each one flipping it and reporting the new value through changed(selected).
import QtQuick
import App

Row {
    id: root

    property string label
    property color labelColor: AppTheme.textPrimary
    property real labelSize: 14
    readonly property bool selected: tickState.selected
    readonly property SquareSelectWidgetState tickState: tickState

    signal changed(bool selected)

    spacing: 5

    SquareSelectWidgetState {
        id: tickState

        onChanged: selected => root.changed(selected)
    }

    Item {
        objectName: "square"
        width: 18
        height: 18
        anchors.verticalCenter: parent.verticalCenter

        Image {
            anchors.fill: parent
            source: tickState.image
            sourceSize: Qt.size(54, 54) // qmllint disable type
            fillMode: Image.PreserveAspectFit
        }
        // The touch ripple: a faint disc while pressed.
        Rectangle {
            anchors.centerIn: parent
            width: 30
            height: 30
            radius: 15
            color: AppTheme.black12
            visible: squareTap.pressed
        }
        TapHandler {
            id: squareTap

            onTapped: tickState.toggle()
        }
    }
    Text {
        objectName: "label"
        anchors.verticalCenter: parent.verticalCenter
        text: UIUtil.oneLine(root.label)
        color: root.labelColor
        font.pixelSize: root.labelSize
    }
}
