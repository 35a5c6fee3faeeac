pragma ComponentBehavior: Bound
// PlatformView is registered from C++ when the engine starts (Toolkit), so the QML linter has no
// type information for it or for what is set on it.
// qmllint disable import type unqualified
import QtQuick
// PlatformView is registered from C++ when the engine starts; the linter cannot see it used.
import Toolkit // qmllint disable unused-imports
import PageKit
import App

// The scan page: the mode tabs in the top bar, the camera picture filling the body, the 300 x 300
// scan window centred on the screen with its sweeping line, the hint and the torch button.
Rectangle {
    id: root

    required property CodeScanController controller

    readonly property real windowSide: 300
    // The scan window in the preview's coordinates: centred on the middle of the screen.
    readonly property real windowX: (width - windowSide) / 2
    readonly property real windowY: (height - windowSide) / 2 - body.y

    color: "black"
    onWindowXChanged: reportWindow()
    onWindowYChanged: reportWindow()

    function reportWindow() {
        if (preview.width > 0 && preview.height > 0)
            root.controller.setScanWindow(root.windowX, root.windowY, root.windowSide, root.windowSide,
                                          preview.width, preview.height)
    }

    Component.onCompleted: {
        // The page takes the focus away: no on-screen keyboard over the camera.
        root.forceActiveFocus()
        if (Qt.inputMethod)
            Qt.inputMethod.hide()
        reportWindow()
    }

    Rectangle {
        id: bar

        objectName: "topBar"
        width: parent.width
        height: 56 * ScreenAdapter.scaleWidth
        color: "white"
        z: 1

        Item {
            objectName: "backButton"
            width: 56 * ScreenAdapter.scaleWidth
            height: parent.height

            Image {
                anchors.centerIn: parent
                width: 30 * ScreenAdapter.scaleWidth
                height: width
                source: "qrc:/assets/svg/back_icon.svg"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.back()
            }
        }

        Row {
            objectName: "modeTabs"
            anchors.centerIn: parent
            spacing: 8 * ScreenAdapter.scaleWidth

            Repeater {
                model: root.controller.packagedEnabled ? ["扫码取货", "扫码派单"] : ["扫码取货"]

                delegate: Rectangle {
                    id: tab

                    required property int index
                    required property string modelData
                    // "扫码取货" is highlighted only when the other mode is offered too.
                    readonly property bool highlighted: root.controller.packagedEnabled
                                                        && root.controller.scanMode === tab.index

                    objectName: "modeTab" + tab.index
                    width: label.implicitWidth + 20 * ScreenAdapter.scaleWidth
                    height: 30 * ScreenAdapter.scaleWidth
                    radius: height / 2
                    color: tab.highlighted ? AppTheme.primaryColor : "transparent"

                    Text {
                        id: label

                        objectName: "modeLabel"
                        anchors.centerIn: parent
                        text: tab.modelData
                        color: tab.highlighted ? "white" : AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16 * ScreenAdapter.textScaleFactor
                        font.weight: Font.Medium
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.controller.scanMode = tab.index
                    }
                }
            }
        }

        Item {
            objectName: "moreButton"
            anchors.right: parent.right
            width: 56 * ScreenAdapter.scaleWidth
            height: parent.height

            Image {
                anchors.centerIn: parent
                width: 24 * ScreenAdapter.scaleWidth
                height: width
                source: "qrc:/assets/svg/more_icon.svg"
                fillMode: Image.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.moreAction()
            }
        }
    }

    Item {
        id: body

        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        PlatformView {
            id: preview

            objectName: "preview"
            anchors.fill: parent
            viewType: "bootvane/scanner/preview"
            onWidthChanged: root.reportWindow()
            onHeightChanged: root.reportWindow()
        }

        Image {
            objectName: "barCodePicture"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: scanArea.top
            anchors.bottomMargin: 16
            width: 60
            height: 40
            source: "qrc:/assets/svg/bar_code.svg"
            fillMode: Image.PreserveAspectFit
        }

        Item {
            id: scanArea

            objectName: "scanArea"
            x: root.windowX
            y: root.windowY
            width: root.windowSide
            height: root.windowSide
            clip: true

            Repeater {
                // The window's four corners.
                model: 4

                delegate: Item {
                    id: corner

                    required property int index

                    x: corner.index % 2 === 0 ? 0 : scanArea.width - 24
                    y: corner.index < 2 ? 0 : scanArea.height - 24
                    width: 24
                    height: 24

                    Rectangle {
                        width: 24
                        height: 3
                        y: corner.index < 2 ? 0 : 21
                        color: AppTheme.primaryColor
                    }
                    Rectangle {
                        width: 3
                        height: 24
                        x: corner.index % 2 === 0 ? 0 : 21
                        color: AppTheme.primaryColor
                    }
                }
            }

            Image {
                objectName: "scanLine"
                width: parent.width
                height: 6
                y: root.controller.scanLinePosition * (parent.height - height)
                source: "qrc:/assets/images/scan_line.png"
            }
        }

        Text {
            objectName: "hint"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: scanArea.bottom
            anchors.topMargin: 16
            text: "请将商品小票条形码放入扫描范围内"
            color: "white"
            font.family: AppTheme.fontFamily
            font.pixelSize: 14 * ScreenAdapter.textScaleFactor
        }

        Item {
            objectName: "torchButton"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 60 + ScreenAdapter.bottomInset
            width: 48
            height: 48

            Image {
                objectName: "torchIcon"
                anchors.fill: parent
                visible: root.controller.torchState !== 0
                source: root.controller.torchState === 1 ? "qrc:/assets/svg/flash_on.svg" : "qrc:/assets/svg/flash_off.svg"
            }
            TintedSvgIcon {
                // Not reported yet: the off icon in grey.
                objectName: "torchUnknownIcon"
                anchors.fill: parent
                visible: root.controller.torchState === 0
                source: "qrc:/assets/svg/flash_off.svg"
                color: AppTheme.textDisabled
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.controller.toggleLight()
            }
        }
    }
}
