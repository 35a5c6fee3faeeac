pragma ComponentBehavior: Bound
import QtQuick
import App

// The station's vehicle list.
StationListPage {
    id: root

    // `controller` (of the base) is this page's own controller.

    rowDelegate: StationVehicleRow {
        onTapped: root.controller.openRow(status, index)
    }
}
