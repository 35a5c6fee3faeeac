pragma ComponentBehavior: Bound
// The QML linter has no type information for the C++ types of some properties read here (the
// map plugin's markers and polylines, LoadState, 64-bit integers) and reports them as unknown.
// qmllint disable type
import QtQuick
import PageKit
import App

// Receiver location correction: the map with the pin, the notice bar, the cover of the first
// half second and "确认位置".
Rectangle {
    id: root

    required property CorrectLocationController controller

    color: "white"

    CenteredTitleBar {
        id: bar

        objectName: "topBar"
        title: "收货地址定位纠偏"
        shadow: false
        leadingIcon: "qrc:/assets/svg/back_icon.svg"
        onLeadingTapped: root.controller.back()
    }

    Item {
        id: body

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        AppMapView {
            objectName: "map"
            anchors.fill: parent
            markers: root.controller.markers
            minZoom: 14
            maxZoom: 24
            myLocationEnabled: false
            onMapCreated: map => root.controller.onMapCreated(map)
            onCameraMoved: position => root.controller.cameraMoved(position)
            onCameraMoveEnded: position => root.controller.cameraMoveEnded(position)
        }

        Rectangle {
            objectName: "noticeBar"
            width: parent.width
            height: 36 * ScreenAdapter.scaleWidth
            color: AppTheme.noticeBackground

            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 12 * ScreenAdapter.scaleWidth
                spacing: 6 * ScreenAdapter.scaleWidth

                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18 * ScreenAdapter.scaleWidth
                    height: width
                    source: "qrc:/assets/svg/notice_icon.svg"
                }
                Text {
                    objectName: "notice"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "拖动地图更新定位点"
                    color: AppTheme.warning
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14 * ScreenAdapter.textScaleFactor
                }
            }
        }

        Rectangle {
            objectName: "cover"
            anchors.fill: parent
            visible: root.controller.showMask
            color: AppTheme.pageBackground
        }

        Rectangle {
            objectName: "confirmButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 40 * ScreenAdapter.scaleWidth + ScreenAdapter.bottomInset
            width: 200 * ScreenAdapter.scaleWidth
            height: 44 * ScreenAdapter.scaleWidth
            radius: height / 2
            color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "确认位置"
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * ScreenAdapter.textScaleFactor
                font.weight: Font.Medium
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.submitLocation()
            }
        }
    }
}
