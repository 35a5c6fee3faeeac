import QtQuick
import App

// The back-to-counter dialog's content: the tick box "不再自动派给车", centred, unticked.
Item {
    id: root

    required property DispatchOrderController controller

    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight + 8

    SquareSelectWidget {
        id: box

        objectName: "notAutoDispatchBox"
        anchors.centerIn: parent
        label: "不再自动派给车"
        onChanged: selected => root.controller.setNotAutoDispatch(selected)
    }
}
