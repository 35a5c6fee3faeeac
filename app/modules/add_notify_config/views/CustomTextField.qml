pragma ComponentBehavior: Bound
import QtQuick
import App

// A borderless filled text field (fill #FAFBFB, grey hint, 10 of inner margin) that starts with
// `initialText`, keeps at most `maximumLength` UTF-16 units, or with `maximumCharacters` at most
// that many characters as a person counts them (an emoji is one), and reports every change of
// its text.
// An error text, when given, shows in red under it.
Rectangle {
    id: root

    property string hint
    property int inputMethodHints: Qt.ImhNone
    property int maximumLength: 32767
    /// 0: no limit in characters. The cut waits while an input method is composing.
    property int maximumCharacters: 0
    property string initialText
    property string error
    readonly property alias text: input.text
    readonly property alias input: input

    signal edited(string text)

    function applyInput() {
        if (root.maximumCharacters > 0 && !input.inputMethodComposing) {
            const kept = UIUtil.limitCharacters(input.text, root.maximumCharacters);
            if (kept !== input.text) {
                const cursor = Math.min(input.cursorPosition, kept.length);
                input.text = kept; // reported by the change this makes
                input.cursorPosition = cursor;
                return;
            }
        }
        root.edited(input.text);
    }

    implicitHeight: 44 + (root.error !== "" ? errorText.height : 0)
    color: AppTheme.inputFill

    TextInput {
        id: input

        objectName: "input"
        x: 10
        y: 10
        width: root.width - 20
        height: 24
        verticalAlignment: TextInput.AlignVCenter
        color: AppTheme.textPrimary
        font.family: AppTheme.fontFamily
        font.pixelSize: 15
        inputMethodHints: root.inputMethodHints
        maximumLength: root.maximumLength
        clip: true
        Component.onCompleted: input.text = root.initialText
        onTextChanged: root.applyInput()
        onInputMethodComposingChanged: root.applyInput()

        Text {
            visible: input.text === ""
            anchors.verticalCenter: parent.verticalCenter
            text: root.hint
            color: AppTheme.greyInactive
            font: input.font
        }
    }
    Text {
        id: errorText

        objectName: "error"
        visible: root.error !== ""
        x: 10
        y: 40
        width: root.width - 20
        text: root.error
        color: AppTheme.fieldError
        font.family: AppTheme.fontFamily
        font.pixelSize: 11
        elide: Text.ElideRight
    }
}
