import QtQuick
import App

// The screen of the landscape control panels, cellular and Bluetooth: name and switches on top,
// the obstacle banner, the hold buttons on the left, the delay, mode and "退出" in the middle,
// and the steering (wheel or two buttons) on the right. It shows and drives the loop's state it
// is given (one of the two); the page answers the key-steering and safety switches, which go
// through the page's own rules.
Item {
    id: root

    /// The cellular loop's state, or null.
    property RemoteControlPanelState cellularPanel: null
    /// The Bluetooth loop's state, or null: its delay read-out and hint, and the banner from
    /// currentState.
    property BleRemoteControlPanelState blePanel: null
    /// What both loops' states show and take.
    readonly property DrivePanelState panel: root.blePanel ?? root.cellularPanel
    readonly property bool bluetooth: root.blePanel !== null
    // The cellular link's delay, -1 before the first (Qt 6.4's linter knows no qint64 property).
    readonly property real cellularDelayMs: root.cellularPanel ? root.cellularPanel.delayMs : -1 // qmllint disable type

    /// The key-steering switch was turned (the page sets the loop's keyControl).
    signal keyControlSwitched(bool on)
    /// The safety switch was turned (the page asks before it goes off).
    signal safetySwitched(bool on)

    readonly property color primary: AppTheme.primaryColor
    readonly property color grey: AppTheme.greyInactive

    // The switches show their own copies; every rebuild of the panel re-syncs them.
    function sync() {
        keySwitch.value = root.panel.keyControl;
        speedSwitch.value = root.panel.speedMode;
        safetySwitch.value = root.panel.safety;
    }
    Component.onCompleted: sync()
    Connections {
        target: root.panel
        function onChanged() { root.sync() }
    }

    Row {
        objectName: "titleRow"
        x: 24
        y: 16
        height: 35
        spacing: 10

        Image {
            anchors.verticalCenter: parent.verticalCenter
            height: 24
            fillMode: Image.PreserveAspectFit
            source: "qrc:/assets/images/control_logo.png"
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 16
            color: AppTheme.dividerControl
        }
        Text {
            objectName: "vehicleName"
            anchors.verticalCenter: parent.verticalCenter
            text: UIUtil.oneLine(root.panel.vehicleName)
            font.pixelSize: 16
            font.bold: true
            color: AppTheme.textPrimary
        }
    }

    Row {
        objectName: "switchRow"
        anchors.right: parent.right
        anchors.rightMargin: 24
        y: 16
        spacing: 10

        component SwitchLabel: Text {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 11
            lineHeight: 0.9
            color: AppTheme.textPrimary
            horizontalAlignment: Text.AlignHCenter
        }
        component Divider: Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 20
            color: AppTheme.dividerControl
        }

        SwitchLabel { text: "按键\n转向" }
        CustomSwitch {
            id: keySwitch
            objectName: "keySwitch"
            thumb: TintedSvgIcon {
                width: 20
                height: 20
                source: "qrc:/assets/svg/key_switch_icon.svg"
                color: keySwitch.switchState.shown ? root.primary : root.grey
            }
            onChanged: value => root.keyControlSwitched(value)
        }
        Divider {}
        SwitchLabel { text: "加速\n模式" }
        CustomSwitch {
            id: speedSwitch
            objectName: "speedSwitch"
            thumb: TintedSvgIcon {
                width: 20
                height: 20
                source: "qrc:/assets/svg/speed_mode_icon.svg"
                color: speedSwitch.switchState.shown ? root.primary : root.grey
            }
            onChanged: value => { root.panel.speedMode = value; }
        }
        Divider {}
        SwitchLabel { text: "安全\n保护" }
        CustomSwitch {
            id: safetySwitch
            objectName: "safetySwitch"
            thumb: TintedSvgIcon {
                width: 20
                height: 20
                source: "qrc:/assets/svg/safe_mode_icon.svg"
                color: safetySwitch.switchState.shown ? root.primary : root.grey
            }
            onChanged: value => root.safetySwitched(value)
        }
    }

    Rectangle {
        objectName: "obstacleBanner"
        visible: root.bluetooth ? root.blePanel.currentState === 6 : root.cellularPanel.drivingMode === 6
        anchors.horizontalCenter: parent.horizontalCenter
        y: 70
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

    Column {
        objectName: "throttleButtons"
        x: 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 16

        CustomPressImageBtn {
            objectName: "forwardButton"
            width: 90
            height: 90
            asset: "assets/svg/direc_forward.svg"
            onPress: root.panel.throttleInput = 1
            onRelease: root.panel.throttleInput = 0
        }
        CustomPressImageBtn {
            objectName: "backButton"
            width: 90
            height: 90
            asset: "assets/svg/direc_back.svg"
            onPress: root.panel.throttleInput = -1
            onRelease: root.panel.throttleInput = 0
        }
    }

    Column {
        objectName: "centreColumn"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 8

        Text {
            objectName: "rangeHint"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.bluetooth && root.panel.controlObtained
            text: "请在3米范围内遥控车辆"
            font.pixelSize: 11
            color: AppTheme.textNote
        }
        Row {
            objectName: "bleDelayRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.bluetooth && root.panel.controlObtained
            spacing: 4

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                sourceSize: Qt.size(14, 14) // qmllint disable type
                source: "qrc:/assets/svg/ble.svg"
            }
            SmoothDelayDisplay {
                anchors.verticalCenter: parent.verticalCenter
                key: root.bluetooth ? root.blePanel.delayKey : null
                fontSize: 11
            }
        }
        Row {
            objectName: "delayRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.bluetooth && root.cellularDelayMs >= 0
            spacing: 2

            TintedSvgIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: "qrc:/assets/svg/wifi_icon.svg"
                color: delayText.color
            }
            Text {
                id: delayText
                objectName: "delayText"
                text: "  " + (root.bluetooth ? 0 : root.cellularDelayMs) + "ms"
                font.pixelSize: 14
                color: !root.bluetooth && root.cellularDelayMs > 500 ? AppTheme.danger : AppTheme.textNote
            }
        }
        Text {
            objectName: "stateModeText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.panel.stateMode
            color: AppTheme.danger
            font.pixelSize: 14
        }
        HighlightButton {
            objectName: "quitButton"
            anchors.horizontalCenter: parent.horizontalCenter
            onTapped: root.bluetooth ? root.blePanel.quit() : root.cellularPanel.quit()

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

    Item {
        objectName: "steeringArea"
        anchors.right: parent.right
        anchors.rightMargin: 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: 200
        height: 200

        Row {
            objectName: "keySteering"
            visible: root.panel.keyControl
            anchors.centerIn: parent
            spacing: 16

            CustomPressImageBtn {
                objectName: "leftButton"
                width: 90
                height: 90
                rotation: -90
                asset: "assets/svg/direc_forward.svg"
                onPress: root.panel.steer = -1
                onRelease: root.panel.steer = 0
            }
            CustomPressImageBtn {
                objectName: "rightButton"
                width: 90
                height: 90
                rotation: -90
                asset: "assets/svg/direc_back.svg"
                onPress: root.panel.steer = 1
                onRelease: root.panel.steer = 0
            }
        }
        Loader {
            objectName: "wheelLoader"
            anchors.fill: parent
            active: !root.panel.keyControl
            sourceComponent: SteeringWheel2 {
                objectName: "steeringWheel"
                onChanged: value => root.panel.steer = value
            }
        }
    }
}
