// One route on screen: the view's item inside a holder that moves with the route's transition;
// dialogs and sheets above a modal barrier. Made by NavigatorHost, never by app code.
pragma ComponentBehavior: Bound
import QtQuick
import PageKit

Item {
    id: root

    required property Route route
    required property Item content
    required property bool animate

    readonly property bool isPage: root.route.kind === Route.Page
    readonly property bool isDialog: root.route.kind === Route.Dialog
    readonly property bool isSheet: root.route.kind === Route.BottomSheet
    readonly property int duration: root.route.transitionDuration >= 0
                                    ? root.route.transitionDuration
                                    : (root.isPage ? 300 : 250)
    readonly property bool slidesFromRight: root.isPage && root.route.transition === Route.Default
    readonly property bool slidesUp: root.isSheet
                                     || (root.isPage && root.route.transition === Route.DialogStyle)
    readonly property bool fades: root.route.transition === Route.FadeIn
                                  || (root.isDialog && root.route.transition !== Route.None)
    // Sheets take their content's height, at most 9/16 of the screen unless scroll-controlled.
    readonly property real sheetMaxHeight: root.route.scrollControlled ? root.height
                                                                       : root.height * 9 / 16
    property real initialHeight: 0
    readonly property real naturalHeight: root.content && root.content.implicitHeight > 0
                                          ? root.content.implicitHeight : root.initialHeight
    // 0: off screen, 1: in place.
    property real progress: 0
    property real dragOffset: 0
    property real swipeOffset: 0
    property bool leaving: false

    signal entered()
    signal exited()

    function exit(animated) {
        root.leaving = true;
        enterAnimation.stop();
        if (!animated || root.route.transition === Route.None || root.progress <= 0) {
            root.progress = 0;
            root.exited();
            return;
        }
        exitAnimation.from = root.progress;
        exitAnimation.start();
    }

    // Replaced routes stay on screen under their replacement but take no more input.
    function leaveInteraction() {
        root.leaving = true;
    }

    anchors.fill: parent
    enabled: !root.leaving

    Rectangle {
        id: barrier

        anchors.fill: parent
        visible: !root.isPage
        color: root.route.barrierColor
        opacity: root.progress

        MouseArea {
            // Modal: always takes the touch; closes the route only when asked to.
            anchors.fill: parent
            onClicked: {
                if (root.route.barrierDismissible)
                    root.route.dismiss();
            }
        }
    }

    Item {
        id: holder

        width: root.width
        height: root.isSheet ? Math.min(root.naturalHeight, root.sheetMaxHeight) : root.height
        x: root.slidesFromRight ? (1 - root.progress) * root.width + root.swipeOffset : 0
        y: root.isSheet ? root.height - holder.height * root.progress + root.dragOffset
                        : (root.slidesUp ? (1 - root.progress) * root.height : 0)
        opacity: root.fades ? root.progress : 1

        MouseArea {
            // A sheet takes every touch on its own area, so only the barrier beside it closes it
            // and nothing of the route under it reacts. The drag handler lives in this area: a
            // press on a blank part of the sheet reaches the area and its grab in one delivery.
            anchors.fill: parent
            z: -1
            enabled: root.isSheet

            DragHandler {
                id: sheetDrag

                target: null
                enabled: root.isSheet && root.route.enableDrag
                xAxis.enabled: false
                onTranslationChanged: root.dragOffset = Math.max(0, sheetDrag.translation.y)
                onActiveChanged: {
                    if (sheetDrag.active)
                        return;
                    if (root.dragOffset > holder.height / 3)
                        root.route.dismiss();
                    else
                        root.dragOffset = 0;
                }
            }
        }
    }

    MouseArea {
        id: edgeSwipe

        property real startX: 0

        // Back swipe from the left edge of a page.
        width: 20
        height: root.height
        z: 1
        enabled: root.isPage && root.route.popGesture && root.route.canPop && root.progress === 1
        onPressed: (mouse) => { edgeSwipe.startX = mouse.x; }
        onPositionChanged: (mouse) => {
            root.swipeOffset = Math.max(0, mouse.x - edgeSwipe.startX);
        }
        onReleased: {
            if (root.swipeOffset > root.width / 3) {
                root.progress = Math.max(0, 1 - root.swipeOffset / root.width);
                root.swipeOffset = 0;
                root.route.dismiss();
            } else {
                root.swipeOffset = 0;
            }
        }
        onCanceled: root.swipeOffset = 0
    }

    NumberAnimation {
        id: enterAnimation

        target: root
        property: "progress"
        from: 0
        to: 1
        duration: root.duration
        easing.type: Easing.OutCubic
        onFinished: root.entered()
    }

    NumberAnimation {
        id: exitAnimation

        target: root
        property: "progress"
        to: 0
        duration: root.duration
        easing.type: Easing.InCubic
        onFinished: root.exited()
    }

    Component.onCompleted: {
        if (root.content) {
            root.initialHeight = root.content.height;
            root.content.parent = holder;
            root.content.width = Qt.binding(() => holder.width);
            root.content.height = Qt.binding(() => holder.height);
        }
        if (root.animate && root.route.transition !== Route.None) {
            enterAnimation.start();
        } else {
            root.progress = 1;
            root.entered();
        }
    }
}
