import QtQuick
import QtQuick.Controls.Basic
import App

// A round action button of the vehicle page, 60 units across with its icon (25 units) in the
// middle. Disabled: grey and inert. Busy: its colour, the icon faint under a white spinner,
// inert. Otherwise its colour with a white icon; a tap runs `tapped`.
Item {
    id: root

    required property string icon
    required property color color
    property bool busy: false
    property bool disabled: false
    property real unit: 1

    signal tapped()

    width: 60 * root.unit
    height: width

    Rectangle {
        objectName: "buttonFace"
        anchors.fill: parent
        radius: width / 2
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.disabled ? AppTheme.iconButtonDisabled : Qt.rgba(root.color.r, root.color.g, root.color.b, 159 / 255)
            }
            GradientStop {
                position: 1
                color: root.disabled ? AppTheme.iconDisabled : root.color
            }
        }
    }
    TintedSvgIcon {
        objectName: "buttonIcon"
        anchors.centerIn: parent
        width: 25 * root.unit
        height: width
        source: root.icon
        color: "white"
        opacity: root.busy && !root.disabled ? 0.1 : 1
    }
    BusyIndicator {
        objectName: "buttonBusy"
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: root.busy && !root.disabled
        running: visible
        palette.dark: "white"
    }
    MouseArea {
        anchors.fill: parent
        enabled: !root.busy && !root.disabled
        onClicked: root.tapped()
    }
}
