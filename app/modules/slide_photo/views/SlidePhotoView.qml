pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The photo viewer: the photos side by side, one page at a time with a bounce at the ends, each
// fitted whole and zoomable; "✕" closes; the round button saves the photo on screen.
Rectangle {
    id: root

    required property SlidePhotoController controller

    color: "black"

    ListView {
        id: gallery

        objectName: "gallery"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        boundsBehavior: Flickable.DragAndOvershootBounds
        cacheBuffer: 0
        model: root.controller.images
        currentIndex: root.controller.initialIndex
        onCurrentIndexChanged: root.controller.index = currentIndex
        Component.onCompleted: positionViewAtIndex(root.controller.initialIndex, ListView.Beginning)

        delegate: Item {
            id: page

            required property int index
            required property string modelData

            objectName: "page" + page.index
            width: gallery.width
            height: gallery.height
            clip: true

            NetworkPhoto {
                id: photo

                objectName: "photo"
                width: page.width
                height: page.height
                source: page.modelData
                transformOrigin: Item.Center

                DragHandler {
                    // Moves a zoomed photo; a photo at its fitted size lets the gallery swipe.
                    enabled: photo.scale > 1.01
                }
            }
            PinchArea {
                anchors.fill: parent
                pinch.target: photo
                pinch.minimumScale: 1
                pinch.maximumScale: 4
                onPinchFinished: if (photo.scale <= 1.01) { photo.x = 0; photo.y = 0 }
            }
            WheelHandler {
                target: null
                onWheel: event => {
                    photo.scale = Math.max(1, Math.min(4, photo.scale * (event.angleDelta.y > 0 ? 1.1 : 1 / 1.1)))
                    if (photo.scale <= 1.01) { photo.x = 0; photo.y = 0 }
                }
            }
            ProgressRing {
                id: ring

                objectName: "progressRing"
                anchors.centerIn: parent
                width: 44
                height: 44
                visible: photo.status === NetworkPhoto.Loading
                value: photo.progress
                indeterminate: photo.indeterminate

                RotationAnimator on rotation {
                    running: ring.visible && ring.indeterminate
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                }
            }
        }
    }

    Text {
        objectName: "closeButton"
        x: 16
        y: ScreenAdapter.topInset + 12
        text: "✕"
        color: "white"
        font.pixelSize: 24

        MouseArea {
            anchors.fill: parent
            anchors.margins: -10
            onClicked: root.controller.back()
        }
    }

    Rectangle {
        objectName: "saveButton"
        visible: root.controller.images.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30 + ScreenAdapter.bottomInset
        width: 60
        height: 60
        radius: 30
        color: AppTheme.black40
        border.color: AppTheme.white60
        border.width: 1

        Image {
            anchors.centerIn: parent
            width: 28
            height: 28
            source: "qrc:/assets/svg/download_icon.svg"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.controller.save()
        }
    }
}
