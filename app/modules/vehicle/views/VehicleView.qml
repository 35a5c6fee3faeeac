pragma ComponentBehavior: Bound
import QtQuick
import App

// The station's vehicle list.
StationListPage {
    id: root

    required property VehicleController controller

    rowDelegate: StationVehicleRow {
        onTapped: root.controller.openRow(status, index)
    }
}
