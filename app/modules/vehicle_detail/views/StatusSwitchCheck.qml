import QtQuick
import App

// The status dialog's content for a working vehicle: the centred check box
// "未完成订单自动回台面"; every tap flips whether unfinished orders go back to the counter.
Item {
    id: root

    required property VehicleDetailController controller

    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight + 8

    SquareSelectWidget {
        id: box

        objectName: "dealOrders"
        anchors.centerIn: parent
        label: "未完成订单自动回台面"
        onChanged: selected => root.controller.setDealOrders(selected)
    }
}
