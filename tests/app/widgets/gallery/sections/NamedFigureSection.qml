pragma ComponentBehavior: Bound
import QtQuick
import App
import Gallery

GallerySection {
    component: "NamedFigure"

    // A cell of the per-origin row: a thin box around the pair, as wide as the case says.
    component Cell: Rectangle {
        id: cell

        property real cellWidth
        property string name
        property string figure
        property int alignment: Qt.AlignHCenter

        width: cellWidth
        height: 22
        border.width: 1
        border.color: "#E5E6EB"

        NamedFigure {
            anchors.centerIn: parent
            width: parent.width - 4
            alignment: cell.alignment
            name: cell.name
            figure: cell.figure
        }
    }

    GalleryCase {
        caption: "room for both; the name cut before the rate; no room for the name; the rate set smaller, and cut only when 10 points do not fit"
        Column {
            y: 8
            spacing: 6
            LabelRow {
                name: "160"
                Cell { cellWidth: 160; name: "自营商城"; figure: "97.5%" }
            }
            LabelRow {
                name: "76 (four cells at 360)"
                Cell { cellWidth: 76; name: "自营商城"; figure: "97.5%" }
            }
            LabelRow {
                name: "46"
                Cell { cellWidth: 46; name: "自营商城"; figure: "97.5%" }
            }
            LabelRow {
                name: "38"
                Cell { cellWidth: 38; name: "自营商城"; figure: "97.5%" }
            }
            LabelRow {
                name: "24 (cut at 10)"
                Cell { cellWidth: 24; name: "自营商城"; figure: "100.0%" }
            }
        }
    }
    GalleryCase {
        caption: "at the left and at the right of its width; a name without a figure"
        Column {
            y: 8
            spacing: 6
            LabelRow {
                name: "left"
                Cell { cellWidth: 200; alignment: Qt.AlignLeft; name: "收件人1"; figure: "13700000001" }
            }
            LabelRow {
                name: "right"
                Cell { cellWidth: 200; alignment: Qt.AlignRight; name: "收件人1"; figure: "13700000001" }
            }
            LabelRow {
                name: "no figure"
                Cell { cellWidth: 200; name: "社区团购"; figure: "" }
            }
        }
    }
    GalleryCase {
        caption: "apart (Qt.AlignJustify), the name in its own size and weight: a stop and its count; a long name cut before the count"
        Column {
            y: 8
            spacing: 6
            Repeater {
                model: [["望京SOHO塔1", "12件"], ["望京西园三区北门快递驿站代收点", "5123456789件"]]
                LabelRow {
                    id: stopCase

                    required property var modelData

                    name: "240"
                    Rectangle {
                        width: 240
                        height: 26
                        border.width: 1
                        border.color: "#E5E6EB"

                        NamedFigure {
                            anchors.centerIn: parent
                            width: parent.width - 8
                            alignment: Qt.AlignJustify
                            spacing: 8
                            name: stopCase.modelData[0]
                            figure: stopCase.modelData[1]
                            color: AppTheme.textPrimary
                            namePixelSize: 16
                            nameWeight: Font.DemiBold
                            pixelSize: 14
                        }
                    }
                }
            }
        }
    }
}
