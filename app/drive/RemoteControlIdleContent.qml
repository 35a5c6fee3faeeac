// The content of the remote-control idle dialog: the count-down sentence. Its end reaches the
// panel through the relay.
import QtQuick
import App

CountdownText {
    required property CountdownRelay relay

    onFinished: relay.ended()
}
