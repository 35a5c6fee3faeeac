pragma ComponentBehavior: Bound
// PlatformView is registered from C++ when the engine starts (Toolkit), so the QML linter has no
// type information for it or for what is set on it.
// qmllint disable import required type unqualified
import QtQuick
// PlatformView is registered from C++ when the engine starts; the linter cannot see it used.
import Toolkit // qmllint disable unused-imports
import PageKit
import App

// The vehicle's cameras, one tile each: the member's live video (or nothing), the camera's name,
// the speed on the first tile and a button that asks the server to start that camera.
Flickable {
    id: root

    required property CameraPlayController controller
    readonly property alias videoState: playerState
    readonly property real unit: ScreenAdapter.scaleWidth

    contentHeight: tiles.implicitHeight
    clip: true

    RemoteVideoPlayerPageState {
        id: playerState
    }

    Component.onCompleted: playerState.startWith(root.controller)
    Component.onDestruction: playerState.dispose()

    Column {
        id: tiles

        width: root.width
        spacing: 8

        Repeater {
            model: playerState.tiles.length

            Item {
                id: tile

                required property int index
                readonly property var entry: playerState.tiles[tile.index] ?? ({})
                readonly property string userId: tile.entry.userId ?? ""
                readonly property bool mirrored: tile.entry.mirrored ?? false

                objectName: "tile" + tile.index
                width: root.width
                height: Math.floor(root.width * 0.8)

                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: AppTheme.videoGradientTop }
                        GradientStop { position: 1; color: AppTheme.videoGradientBottom }
                    }
                }

                // A new view for every user the tile shows.
                Repeater {
                    model: tile.userId !== "" ? [tile.userId] : []

                    PlatformView {
                        id: video

                        required property string modelData

                        objectName: "video"
                        width: Math.floor(root.width)
                        height: Math.floor(root.width * 0.8 - 8)
                        viewType: "bootvane/rtc_video/view"
                        creationParams: ({ cameraName: tile.entry.cameraName ?? "" })
                        transform: Scale {
                            origin.x: video.width / 2
                            xScale: tile.mirrored ? -1 : 1
                        }
                        onViewCreated: playerState.onViewCreated(video.modelData, video.viewId)
                    }
                }

                Text {
                    objectName: "cameraName"
                    x: 12 * root.unit
                    y: 10 * root.unit
                    text: UIUtil.oneLine(tile.entry.cameraName)
                    color: "white"
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14 * ScreenAdapter.scaleText
                    style: Text.Outline
                    styleColor: AppTheme.black50
                }

                Row {
                    objectName: "speedBadge"
                    visible: tile.index === 0
                    anchors.right: parent.right
                    anchors.rightMargin: 12 * root.unit
                    y: 8 * root.unit
                    spacing: 2 * root.unit

                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18 * root.unit
                        height: 18 * root.unit
                        source: "qrc:/assets/svg/speed_on_video.svg"
                        sourceSize: Qt.size(width * 2, height * 2)
                    }
                    Text {
                        objectName: "speedText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: playerState.speedText
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14 * ScreenAdapter.scaleText
                        style: Text.Outline
                        styleColor: AppTheme.black50
                    }
                }

                Rectangle {
                    objectName: "playButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: 12 * root.unit
                    anchors.bottomMargin: 16 * root.unit
                    width: 34 * root.unit
                    height: 26 * root.unit
                    radius: 4 * root.unit
                    color: AppTheme.black20
                    border.color: "white"
                    border.width: 1.5

                    Image {
                        anchors.centerIn: parent
                        width: 16 * root.unit
                        height: 16 * root.unit
                        source: "qrc:/assets/svg/camera_play_icon.svg"
                        sourceSize: Qt.size(width * 2, height * 2)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: playerState.toggleCameraStatus(tile.index)
                    }
                }
            }
        }
    }
}
