// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import PageKit
import App

// The transfer record page "转移车辆": the vehicles that can take the orders, one to pick, and
// "确认更改" (grey until a vehicle is picked).
Rectangle {
    id: root

    required property RecordTransferController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackgroundList

    CenteredTitleBar {
        id: bar

        objectName: "titleBar"
        z: 1
        title: "转移车辆"
        leadingIcon: "qrc:/assets/public/back_arrow.png"
        onLeadingTapped: root.controller.back()
    }

    ListView {
        id: list

        objectName: "vehicleList"
        anchors.top: bar.bottom
        anchors.topMargin: 8 * root.unit
        anchors.bottom: footer.top
        width: parent.width
        clip: true
        model: root.controller.vehicleRows

        delegate: TransferPickRow {
            required property var modelData
            required property int index

            objectName: "vehicleRow" + index
            width: list.width
            name: modelData.name
            workingState: modelData.workingState
            workingStateTime: modelData.workingStateTime
            picked: modelData.picked
            onTapped: root.controller.pick(index)
        }
    }

    Rectangle {
        id: footer

        anchors.bottom: parent.bottom
        width: parent.width
        height: 74 * root.unit + ScreenAdapter.bottomInset
        color: "white"

        Rectangle {
            objectName: "confirmButton"
            x: 15 * root.unit
            y: 12 * root.unit
            width: parent.width - 30 * root.unit
            height: 48 * root.unit
            radius: 6 * root.unit
            color: root.controller.hasPick ? AppTheme.primaryColor : AppTheme.buttonDisabled

            Text {
                anchors.centerIn: parent
                text: "确认更改"
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 16 * ScreenAdapter.scaleText
                font.weight: Font.Medium
            }
            TapHandler {
                onTapped: root.controller.confirmTransfer()
            }
        }
    }
}
