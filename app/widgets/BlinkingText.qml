// A text that fades out and in (1 s each way, ease-in-out) while `blink` is set, and stands
// fully opaque otherwise. Laid out as a centred row of one element per character, each in a
// line box of fixed height. The animation runs only while blinking, so a page of steady texts
// draws no frames when idle.
pragma ComponentBehavior: Bound
import QtQuick
import App

Item {
    id: root

    property string text
    property bool blink: false
    property color color: AppTheme.textPrimary
    property font font: Qt.font({ pixelSize: 12 })
    /// The characters' opacity: the eased phase while blinking, else 1.
    readonly property real glyphOpacity: root.blink ? root.phase : 1
    /// 0 … 1 and back, while blinking.
    property real phase: 0
    /// The fade, for a test or a gallery that pauses it at a phase.
    readonly property alias animation: blink


    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row

        anchors.centerIn: parent

        Repeater {
            model: BlinkingTextLayout.characters(root.text)

            Text {
                required property string modelData

                objectName: "blinkingGlyph"
                text: modelData
                color: root.color
                font: root.font
                height: BlinkingTextLayout.strutHeight(root.font)
                verticalAlignment: Text.AlignVCenter
                opacity: root.glyphOpacity
            }
        }
    }

    SequentialAnimation {
        id: blink

        objectName: "blinkAnimation"
        running: root.blink && root.visible
        loops: Animation.Infinite
        onStopped: root.phase = 0

        NumberAnimation {
            target: root
            property: "phase"
            from: 0
            to: 1
            duration: 1000
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
        NumberAnimation {
            target: root
            property: "phase"
            from: 1
            to: 0
            duration: 1000
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }
}
