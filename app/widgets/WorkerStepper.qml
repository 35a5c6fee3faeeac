import QtQuick
import App

// The limit stepper of the staff detail pages: the count between a minus and a plus, each an
// icon button 30 wide. Minus active from 2 (grey and inert below); plus active below 10, from 10
// grey and inert, or gone when `greyPlus` is false.
Row {
    id: root

    property int count
    property color countColor: AppTheme.textPrimary
    property bool greyPlus: true
    /// The count from which the plus is grey.
    property int most: 10
    readonly property bool minusActive: WorkerStepperRule.minusActive(count)
    readonly property int plusState: WorkerStepperRule.plus(count, greyPlus, most)

    signal minus()
    signal plus()

    height: 30

    Item {
        objectName: "minus"
        width: 30
        height: 30
        Image {
            anchors.centerIn: parent
            width: 20
            height: 20
            source: root.minusActive ? "qrc:/assets/svg/del.svg" : "qrc:/assets/svg/del_grey.svg"
            sourceSize: Qt.size(40, 40) // qmllint disable type
        }
        MouseArea {
            anchors.fill: parent
            enabled: root.minusActive
            onClicked: root.minus()
        }
    }
    Text {
        objectName: "count"
        width: 30
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.count
        color: root.countColor
        font.family: AppTheme.fontFamily
        font.pixelSize: 16
    }
    Item {
        objectName: "plus"
        width: 30
        height: 30
        visible: root.plusState !== WorkerStepperRule.Absent
        Image {
            anchors.centerIn: parent
            width: 20
            height: 20
            source: root.plusState === WorkerStepperRule.Active ? "qrc:/assets/svg/add.svg" : "qrc:/assets/svg/add_grey.svg"
            sourceSize: Qt.size(40, 40) // qmllint disable type
        }
        MouseArea {
            anchors.fill: parent
            enabled: root.plusState === WorkerStepperRule.Active
            onClicked: root.plus()
        }
    }
}
