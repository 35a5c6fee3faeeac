import QtQuick
import App

// The strip over the map's top edge: the alert in red; else where the vehicle stands; else the
// target it heads for; else nothing.
Rectangle {
    id: root

    required property var header
    readonly property string kind: root.header.kind

    visible: root.kind !== ""
    height: 40
    color: root.kind === "target" ? Qt.rgba(1, 1, 1, 1 - Math.pow(1 - 136 / 255, 2)) : Qt.rgba(1, 1, 1, 187 / 255)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        spacing: 6

        TintedSvgIcon {
            visible: root.kind === "alert"
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "qrc:/assets/svg/warning_icon.svg"
            color: AppTheme.alert
        }
        VehicleStateTag {
            visible: root.kind !== "alert"
            anchors.verticalCenter: parent.verticalCenter
            workingState: root.header.workingState
        }
        Text {
            objectName: "headerText"
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - 100
            elide: Text.ElideRight
            textFormat: Text.StyledText
            text: root.header.time !== ""
                  ? root.header.before + "<font color=\"" + AppTheme.alertName + "\">" + root.header.time + "</font>" + root.header.after
                  : root.header.text
            color: root.kind === "alert" ? AppTheme.alert : AppTheme.textPrimary
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
    }
}
