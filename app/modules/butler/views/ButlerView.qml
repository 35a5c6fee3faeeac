pragma ComponentBehavior: Bound
import QtQuick
import App

// The station's butler list.
StationListPage {
    id: root

    // `controller` (of the base) is this page's own controller.

    rowDelegate: StationPersonRow {
        onTapped: root.controller.openRow(status, index)
    }
}
