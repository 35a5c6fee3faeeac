pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import PageKit
import App

// The statistics tab: a flat top bar with the settings entry, the shop's name and (for
// unrestricted users) the offline cabinet code, above one pull-to-refresh list holding the
// store-data panel and the live panel.
Rectangle {
    id: root

    required property StatisticsController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: "white"

    Rectangle {
        id: bar

        objectName: "topBar"
        z: 1
        width: parent.width
        height: 56 * root.unit
        color: "white"

        Item {
            objectName: "settingsButton"
            width: 50 * root.unit
            height: bar.height

            Image {
                anchors.centerIn: parent
                width: 22 * root.unit
                height: width
                source: "qrc:/assets/public/setting_icon.png"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.goSettingPage()
            }
        }

        Row {
            anchors.centerIn: parent
            spacing: 5 * root.unit

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 20 * root.unit
                height: width
                source: "qrc:/assets/images/shop_icon.png"
                fillMode: Image.PreserveAspectFit
            }
            Text {
                objectName: "shopName"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, bar.width - 140 * root.unit)
                elide: Text.ElideRight
                text: UIUtil.oneLine(root.controller.shopName)
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: AppTheme.appBarTitleSize * ScreenAdapter.textScaleFactor
                font.weight: AppTheme.appBarTitleWeight
            }
        }

        Item {
            objectName: "qrcodeButton"
            visible: root.controller.notLimited
            anchors.right: parent.right
            width: 50 * root.unit
            height: bar.height

            Image {
                anchors.centerIn: parent
                width: 22 * root.unit
                height: width
                source: "qrc:/assets/images/qrcode_icon.png"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.goOfflineQrcode()
            }
        }
    }

    RefreshListView {
        id: list

        objectName: "refreshList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        loadMoreEnabled: false
        // The loads run under the loading overlay; the indicator does not wait for them.
        onRefreshRequested: {
            root.controller.onRefresh();
            list.finishRefresh();
        }

        model: ObjectModel {
            HeaderPanel {
                width: list.width
                controller: root.controller
            }
            RealTimePanel {
                width: list.width
                controller: root.controller
                socketIoService: root.controller.socketIoService
            }
        }
    }
}
