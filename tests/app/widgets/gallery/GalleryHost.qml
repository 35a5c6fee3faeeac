pragma ComponentBehavior: Bound
import QtQuick

// The gallery's page: the given sections one below the other on a light background, scrollable
// when they do not fit.
Rectangle {
    id: root

    required property var sectionSources
    required property var sectionNames

    /// The loaded section of `name` (null when it is not on this page).
    function sectionItem(name: string): Item {
        for (let i = 0; i < sections.count; ++i) {
            const entry = sections.itemAt(i);
            if (root.sectionNames[i] === name && entry)
                return entry.loader.item;
        }
        return null;
    }

    color: "#F2F3F5"

    Flickable {
        objectName: "galleryFlick"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width

            Repeater {
                id: sections
                model: root.sectionSources

                Column {
                    id: entry
                    required property var modelData
                    required property int index
                    readonly property alias loader: loader
                    width: column.width

                    Loader {
                        id: loader
                        objectName: "section-" + root.sectionNames[entry.index]
                        width: column.width
                        source: entry.modelData
                    }
                    // Dialogs and sheets: a button per form, to open it by hand.
                    Flow {
                        x: 16
                        width: column.width - 32
                        spacing: 8
                        bottomPadding: visible ? 12 : 0
                        visible: loader.item !== null && loader.item.overlays.length > 0
                        Repeater {
                            model: loader.item ? loader.item.overlays : []
                            Rectangle {
                                id: chip
                                required property string modelData
                                required property int index
                                width: chipText.implicitWidth + 20
                                height: 28
                                radius: 14
                                color: "#0855F2"
                                Text {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: chip.modelData
                                    color: "white"
                                    font.pixelSize: 12
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: loader.item.open(chip.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
