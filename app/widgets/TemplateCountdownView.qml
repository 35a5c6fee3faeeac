// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable property type
import QtQuick
import App

// A server-given sentence with the time left or overdue in place of "${timestamp}", after the
// state icon of `iconIndex` (16 high, in the text's colour); or `placeholder` alone. Dark grey,
// red once `timestamp` has passed.
Item {
    id: root

    property var timestamp
    property var normalTemplate
    property var overTimeTemplate
    property var placeholder
    property int iconIndex
    readonly property TemplateCountdownViewState clockState: labelState

    // The natural width of the icon and the whole sentence; given less, the sentence ends in an
    // ellipsis within the width.
    implicitWidth: (labelState.icon.toString() !== "" ? icon.implicitWidth + row.spacing : 0) + sentence.implicitWidth
    implicitHeight: row.implicitHeight

    TemplateCountdownViewState {
        id: labelState
        shown: root.visible
        timestamp: root.timestamp
        normalTemplate: root.normalTemplate
        overTimeTemplate: root.overTimeTemplate
        placeholder: root.placeholder
        iconIndex: root.iconIndex
    }

    Row {
        id: row
        spacing: 5

        TintedSvgIcon {
            id: icon

            objectName: "countdownIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: labelState.icon.toString() !== ""
            height: 16
            width: implicitWidth
            source: labelState.icon
            color: labelState.color
        }
        Text {
            id: sentence

            objectName: "countdownText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(implicitWidth, root.width - (labelState.icon.toString() !== "" ? icon.width + row.spacing : 0)))
            elide: Text.ElideRight
            maximumLineCount: 1
            text: UIUtil.oneLine(labelState.text)
            color: labelState.color
            font.pixelSize: 14
        }
    }
}
