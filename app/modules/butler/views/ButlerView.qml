pragma ComponentBehavior: Bound
import QtQuick
import App

// The station's butler list.
StationListPage {
    id: root

    required property ButlerController controller

    rowDelegate: StationPersonRow {
        onTapped: root.controller.openRow(status, index)
    }
}
