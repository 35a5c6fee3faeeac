// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable type unqualified
import QtQuick
import Qt.labs.lottieqt
import PageKit
import App

// Wraps a list page's content: the content while `state` is LoadStates.success, the loading
// animation while the first load runs, the failure view with "点击重试" on error (a picture and
// "加载异常,请稍后重试") and when empty (an icon, no text). Each tap on "点击重试" emits retry()
// once. The container fades in once when first shown; later state changes swap the view.
Item {
    id: root

    /// A LoadState value (LoadStates.success, .loading, .error, .empty).
    property int state: LoadStates.success
    /// The page's content, shown on success.
    default property alias content: holder.data

    signal retry

    opacity: 0
    Component.onCompleted: fadeIn.start()

    NumberAnimation {
        id: fadeIn

        target: root
        property: "opacity"
        from: 0
        to: 1
        duration: LoadStates.fadeMs
        // Ease-out: cubic (0, 0) (0.58, 1).
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    Item {
        id: holder

        objectName: "content"
        anchors.fill: parent
        visible: root.state === LoadStates.success
    }

    Loader {
        id: stateView

        objectName: "stateView"
        anchors.fill: parent
        active: root.state !== LoadStates.success
        sourceComponent: root.state === LoadStates.loading ? loadingView : failureView
    }

    Component {
        id: loadingView

        Item {
            LottieAnimation {
                objectName: "loadingAnimation"
                x: (parent.width - LoadStates.loadingSize) / 2
                y: LoadStates.loadingTop
                width: LoadStates.loadingSize
                height: LoadStates.loadingSize
                source: "qrc:/assets/public/loading.json"
                loops: LottieAnimation.Infinite
                autoPlay: true
            }
        }
    }

    Component {
        id: failureView

        Rectangle {
            id: failure

            readonly property bool isError: root.state === LoadStates.error

            objectName: "failureView"
            width: ScreenAdapter.screenWidth
            height: parent ? parent.height : 0
            color: LoadStates.failureBackground

            Column {
                y: 60.5
                anchors.horizontalCenter: parent.horizontalCenter

                Image {
                    objectName: failure.isError ? "errorImage" : "emptyIcon"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: failure.isError ? 94.5 : 50
                    height: failure.isError ? width * 220 / 284 : 50
                    sourceSize: failure.isError ? Qt.size(284, 220) : Qt.size(150, 150)
                    source: failure.isError ? "qrc:/assets/public/neterror_placeholder.png"
                                                  : "qrc:/assets/svg/filter_none.svg"
                    fillMode: Image.PreserveAspectFit
                }
                Item {
                    width: 1
                    height: 37
                }
                Text {
                    objectName: "failureText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: failure.isError
                    text: "加载异常,请稍后重试"
                    color: AppTheme.textDisabled
                    font.pixelSize: 17
                }
                Item {
                    width: 1
                    height: 23
                }
                Rectangle {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: retryText.implicitWidth + 40
                    height: retryText.implicitHeight + 16
                    radius: 20
                    color: "white"
                    border.width: 1
                    border.color: AppTheme.primaryColor

                    Text {
                        id: retryText

                        anchors.centerIn: parent
                        text: "点击重试"
                        color: AppTheme.primaryColor
                        font.pixelSize: 14
                    }
                    MouseArea {
                        objectName: "retryTapArea"
                        anchors.fill: parent
                        onClicked: {
                            TapFeedback.tap();
                            root.retry();
                        }
                    }
                }
            }
        }
    }
}
