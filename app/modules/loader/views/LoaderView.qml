pragma ComponentBehavior: Bound
import QtQuick
import App

// The station's loader list: rows in the server's order, each with a phone button.
StationListPage {
    id: root

    // `controller` (of the base) is this page's own controller.

    rowDelegate: StationLoaderRow {
        onTapped: root.controller.openRow(status, index)
        onPhoneTapped: root.controller.callLoader(status, index)
    }
}
