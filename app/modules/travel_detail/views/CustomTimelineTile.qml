// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import App

// One row of the trip timeline: the leg's distance, time and consumption at the left, then the
// row's title and its texts; a stop's receivers collapsed to the first one ("展开" shows all).
// The row of the selected segment's first stop is tinted whole, the next row's title only.
Item {
    id: root

    required property var row
    /// The row starts the selected segment (tinted whole).
    property bool segmentStart: false
    /// The row ends the selected segment (its title tinted).
    property bool segmentEnd: false
    property bool expanded: false

    readonly property color tint: AppTheme.primaryPale
    readonly property color primary: AppTheme.primaryColor
    readonly property var users: root.row.smsUsers || []

    signal tapped()
    signal receiverTapped(string name, string phone)

    implicitHeight: item.implicitHeight

    TapHandler {
        onTapped: root.tapped()
    }

    CustomTimeLineItem {
        id: item

        width: root.width
        leadingWidth: 65
        isLast: root.row.isLast
        leading: Item {
            implicitHeight: 100

            Column {
                id: leftTexts

                objectName: "leftTexts"
                anchors.right: parent.right
                anchors.rightMargin: 6
                // Into the row's left inset of 8 too: a leg's figures fit whole at their size.
                width: parent.width - 6 + 8
                y: 25 + Math.max(0, (75 - height) / 2)

                Repeater {
                    model: root.row.leftTexts

                    // A leg's figures: a little smaller when the column is too narrow.
                    delegate: FigureText {
                        required property string modelData

                        width: leftTexts.width
                        horizontalAlignment: Text.AlignRight
                        text: UIUtil.oneLine(modelData)
                        color: AppTheme.textSecondary
                        font.pixelSize: 12
                    }
                }
            }
        }
        card: Rectangle {
            implicitHeight: content.implicitHeight + 10
            color: root.segmentStart ? root.tint : "white"

            Column {
                id: content

                width: parent.width
                spacing: 4

                Rectangle {
                    objectName: "titleStrip"
                    width: parent.width
                    height: 22
                    color: root.segmentStart || root.segmentEnd ? root.tint : "white"

                    Text {
                        objectName: "title"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 10
                        elide: Text.ElideRight
                        text: UIUtil.oneLine(root.row.name)
                        color: root.primary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                    }
                }

                // Receivers: the first, or all while expanded; the toggle follows the first.
                Repeater {
                    model: root.users

                    delegate: Row {
                        id: receiver

                        required property var modelData
                        required property int index
                        readonly property bool hasToggle: receiver.index === 0 && root.users.length >= 2

                        visible: root.expanded || receiver.index === 0
                        spacing: 6

                        // The name gives way to the phone number.
                        NamedFigure {
                            objectName: "receiver" + receiver.index
                            // Leaves the toggle its room on the first line.
                            width: Math.min(implicitWidth, content.width - 10
                                            - (receiver.hasToggle ? toggle.implicitWidth + receiver.spacing : 0))
                            height: implicitHeight
                            name: UIUtil.oneLine(receiver.modelData.name)
                            figure: UIUtil.oneLine(receiver.modelData.phone)
                            color: root.primary
                            pixelSize: 12

                            TapHandler {
                                onTapped: root.receiverTapped(receiver.modelData.name, receiver.modelData.phone)
                            }
                        }
                        Text {
                            id: toggle

                            objectName: "receiverToggle"
                            visible: receiver.hasToggle
                            text: root.expanded ? "收起 ⌃" : "展开 ⌄"
                            color: root.primary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 12

                            TapHandler {
                                onTapped: root.expanded = !root.expanded
                            }
                        }
                    }
                }

                Item {
                    visible: root.row.rightText1 !== undefined
                    width: parent.width - 10
                    height: line1.height + (more.text !== "" ? more.height : 0) // the column leaves it out when hidden

                    Text {
                        id: line1

                        objectName: "rightText1"
                        width: Math.min(implicitWidth, parent.width)
                        elide: Text.ElideRight
                        text: UIUtil.oneLine(root.row.rightText1)
                        color: AppTheme.textPrimary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 12
                    }
                    Text {
                        objectName: "rightText1Extra"
                        anchors.right: parent.right
                        // Right of the time, never over it.
                        width: Math.max(0, Math.min(implicitWidth, parent.width - line1.width - 8))
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideRight
                        text: UIUtil.oneLine(root.row.rightText1_extra)
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 12
                    }
                    Text {
                        id: more

                        objectName: "rightText1ExtraMore"
                        anchors.right: parent.right
                        anchors.top: line1.bottom
                        width: Math.min(implicitWidth, parent.width)
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideRight
                        text: UIUtil.oneLine(root.row.rightText1_extra_more)
                        color: AppTheme.textSecondary
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 12
                    }
                }
                Text {
                    objectName: "rightText2"
                    visible: root.row.rightText2 !== undefined
                    width: Math.min(implicitWidth, parent.width - 10)
                    elide: Text.ElideRight
                    text: UIUtil.oneLine(root.row.rightText2)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
