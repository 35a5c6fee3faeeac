// A sheet body of fixed height for the host tests.
import QtQuick

Rectangle {
    implicitHeight: 300
    color: "lightsteelblue"
}
