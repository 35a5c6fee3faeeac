pragma ComponentBehavior: Bound
// The QML linter reads only the types the App module describes: the properties used here come
// from a C++ base class outside that description, so it would report them as unknown.
// qmllint disable type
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
