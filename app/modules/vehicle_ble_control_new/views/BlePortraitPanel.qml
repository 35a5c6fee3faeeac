// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable type
import QtQuick
import App

// The screen of the portrait Bluetooth panel: a light blue header with the name, the safety
// switch and "退出"; the speed steps; the status row; the range hint and the obstacle banner;
// the joystick; the logo at the bottom.
Item {
    id: root

    required property BleRemoteControlPanelState panel
    required property QtObject controller

    function sync() { safetySwitch.value = panel.safety; }
    Component.onCompleted: sync()
    Connections {
        target: root.panel
        function onChanged() { root.sync() }
    }

    Rectangle {
        id: header
        objectName: "header"
        width: parent.width
        height: 64
        color: AppTheme.bleHeaderBackground

        Row {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Text {
                objectName: "vehicleName"
                anchors.verticalCenter: parent.verticalCenter
                text: UIUtil.oneLine(root.panel.vehicleName)
                font.pixelSize: 20
                font.bold: true
                color: AppTheme.navy
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 1
                height: 18
                color: AppTheme.dividerBle
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "安全\n保护"
                font.pixelSize: 11
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.textPrimary
            }
            CustomSwitch {
                id: safetySwitch
                objectName: "safetySwitch"
                anchors.verticalCenter: parent.verticalCenter
                thumb: TintedSvgIcon {
                    width: 20
                    height: 20
                    source: "qrc:/assets/svg/safe_mode_icon.svg"
                    color: safetySwitch.switchState.shown ? AppTheme.primaryColor : AppTheme.greyInactive
                }
                onChanged: value => root.controller.requestSafety(value)
            }
        }
        HighlightButton {
            objectName: "quitButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            onTapped: root.panel.quit()

            Row {
                spacing: 4
                TintedSvgIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "qrc:/assets/svg/power_icon.svg"
                    color: AppTheme.navy
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "退出"
                    font.pixelSize: 14
                    color: AppTheme.navy
                }
            }
        }
    }

    Column {
        anchors.top: header.bottom
        anchors.topMargin: 16
        width: parent.width
        spacing: 14

        SpeedLimitSlider {
            objectName: "speedSlider"
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 32
            items: root.panel.speedSteps
            initialIndex: 1
            onChanged: index => { root.panel.speedIndex = index; }
        }
        Row {
            objectName: "statusRow"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            Text {
                objectName: "stateModeText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.panel.stateMode
                color: AppTheme.danger
                font.pixelSize: 14
            }
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                sourceSize: Qt.size(16, 16)
                source: "qrc:/assets/svg/ble.svg"
            }
            SmoothDelayDisplay {
                objectName: "delayDisplay"
                anchors.verticalCenter: parent.verticalCenter
                key: root.panel.delayKey
                fontSize: 14
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "请与车辆保持2米以内安全范围遥控"
            font.pixelSize: 13
            color: AppTheme.textNote
        }
        Rectangle {
            objectName: "obstacleBanner"
            visible: root.panel.currentState === 6
            anchors.horizontalCenter: parent.horizontalCenter
            width: bannerText.implicitWidth + 32
            height: 34
            radius: 6
            color: AppTheme.danger

            Text {
                id: bannerText
                anchors.centerIn: parent
                text: "车辆周围有障碍物，请检查确认后再遥控"
                color: "white"
                font.pixelSize: 14
            }
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.width - 100
            height: width

            Joystick {
                objectName: "joystick"
                size: root.width - 100
                onChanged: (x, y, distance, angle) => root.panel.setJoystick(x, y)
            }
        }
    }

    Image {
        objectName: "bottomLogo"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        height: 28
        fillMode: Image.PreserveAspectFit
        source: "qrc:/assets/svg/control_logo_new.svg"
    }
}
