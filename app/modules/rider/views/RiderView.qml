pragma ComponentBehavior: Bound
import QtQuick
import App

// The station's rider list.
StationListPage {
    id: root

    required property RiderController controller

    rowDelegate: StationPersonRow {
        onTapped: root.controller.openRow(status, index)
    }
}
