pragma ComponentBehavior: Bound
import QtQuick
import App

// The station's butler list.
StationListPage {
    id: root

    // `controller` (of the base) is this page's own controller.

    rowDelegate: MouseArea {
        id: rowItem

        required property var row
        required property int index
        required property int status

        objectName: "personRow"
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: item.implicitHeight
        onClicked: root.controller.openRow(rowItem.status, rowItem.index)

        RiderItemWidget {
            id: item

            width: rowItem.width
            rider: rowItem.row
        }
    }
}
