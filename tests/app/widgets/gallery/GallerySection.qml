import QtQuick

// The root of a section file: a title with the component's name and its cases one below the
// other. A section whose component is a dialog or a sheet names its forms in `overlays` and
// opens form i in open(i); the gallery grabs the window for each.
Column {
    id: root

    /// The component shown (the section file's name without "Section").
    property string component
    /// Window widths (points) the section is rendered at; more than one when the layout depends
    /// on the width.
    property var widths: [375]
    /// Names of the overlay forms open(i) shows.
    property var overlays: []
    /// Opens overlay form `index` over the host page.
    function open(index: int) {}
    /// Closes what open(index) showed, when a navigator back does not (the loading overlay).
    function close(index: int) {}

    width: parent ? parent.width : 375
    spacing: 12
    topPadding: 12
    bottomPadding: 16

    Text {
        x: 16
        text: root.component
        font.pixelSize: 13
        font.bold: true
        color: "#8A8F99"
    }
}
