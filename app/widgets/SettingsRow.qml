pragma ComponentBehavior: Bound
import QtQuick
import App

// One row of the settings lists: an icon, a text, on the right an optional note and the forward
// arrow, and an optional hairline under it. The whole row reports taps.
Rectangle {
    id: root

    /// Picture of the icon (png or svg); empty: no icon.
    property string icon
    /// Colour an svg icon is drawn in; transparent: its own colours.
    property color iconTint: "transparent"
    property string text
    /// The text on the right, before the arrow.
    property string note
    property color noteColor: AppTheme.textTertiary
    property bool showArrow: true
    /// A hairline along the bottom edge (rows of one block).
    property bool divider: false

    signal tapped()

    width: parent ? parent.width : 0
    height: 54
    color: "white"

    Image {
        id: icon

        objectName: "rowIcon"
        visible: root.icon !== "" && root.iconTint.a === 0
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        source: visible ? root.icon : ""
        sourceSize.width: 44
        sourceSize.height: 44
        fillMode: Image.PreserveAspectFit
    }
    TintedSvgIcon {
        objectName: "rowTintedIcon"
        visible: root.icon !== "" && root.iconTint.a > 0
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        source: visible ? root.icon : ""
        color: root.iconTint
    }

    Text {
        objectName: "rowText"
        anchors.left: parent.left
        anchors.leftMargin: root.icon === "" ? 16 : 50
        anchors.right: trailing.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: UIUtil.oneLine(root.text)
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: 15
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Row {
        id: trailing

        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "rowNote"
            visible: root.note !== ""
            anchors.verticalCenter: parent.verticalCenter
            text: UIUtil.oneLine(root.note)
            color: root.noteColor
            font.family: AppTheme.fontFamily
            font.pixelSize: 13
        }
        Image {
            objectName: "rowArrow"
            visible: root.showArrow
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "qrc:/assets/public/arrow_right.png"
            fillMode: Image.PreserveAspectFit
        }
    }

    Rectangle {
        visible: root.divider
        anchors.bottom: parent.bottom
        x: root.icon === "" ? 16 : 50
        width: parent.width - x
        height: 1
        color: AppTheme.divider
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapped()
    }
}
