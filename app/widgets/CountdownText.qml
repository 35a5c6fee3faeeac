// The idle-exit sentence of the control panels' dialog: "系统发现手机遥控长期无任何操作，", the
// count with "秒后" in bold red, "手机遥控自动退出。". Counts from 10 once a second from creation;
// finished() comes once, one second after 0 showed. Destroyed earlier, it never comes.
import QtQuick
import App

Text {
    id: root

    readonly property CountdownTextState countdownState: countdownState

    signal finished()

    CountdownTextState {
        id: countdownState

        onFinished: root.finished()
    }

    text: countdownState.richText
    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    color: "black"
    font.pixelSize: 18
}
