pragma ComponentBehavior: Bound
import QtQuick
import App

// The station's rider list.
StationListPage {
    id: root

    // `controller` (of the base) is this page's own controller.

    rowDelegate: StationPersonRow {
        onTapped: root.controller.openRow(status, index)
    }
}
