// The content of the remote-control idle dialog: the count-down sentence. Its end reaches the
// panel through the relay.
// The QML linter cannot know the properties of the objects typed QtObject here (each can be
// one of several C++ types).
// qmllint disable type
import QtQuick
import App

CountdownText {
    required property QtObject relay

    onFinished: relay.ended()
}
