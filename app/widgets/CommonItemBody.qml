pragma ComponentBehavior: Bound
import QtQuick
import App

// The body of an order card: the delivery address (at most three lines; a long press copies it,
// a short tap goes on to the card's own tap area) with the navigation button and distance on its
// right, and the order's tags below. What it shows is CommonItemBodyState's.
Item {
    id: root

    /// The order: a TaskModel value or its JSON object.
    required property var task
    readonly property CommonItemBodyState bodyState: body

    implicitWidth: 375
    implicitHeight: column.implicitHeight + 10

    // One tag: a 22-point box with a 1-point border, corner radius 3 and text of size 14; the
    // vehicle tag has a divider and a second text. `tag` is one entry of the state's tags.
    component CardTagBox: Item {
        id: tagBox

        required property var tag
        /// The widest the box may be: the tag row's width. A text too long for it ends in an
        /// ellipsis inside the box.
        property real maxWidth: Infinity

        implicitWidth: box.width + tagBox.tag.spaceAfter
        implicitHeight: 22

        Rectangle {
            id: box

            // The divider alone (a vehicle tag without its vehicle) is a point wide.
            width: Math.max(pair.width, tagBox.tag.divider ? divider.width : 0) + 12
            height: 22
            radius: 3
            color: tagBox.tag.backgroundColor
            border.width: 1
            border.color: tagBox.tag.borderColor

            // The text gives way to the text after the divider (the vehicle's box number).
            NamedFigure {
                id: pair

                anchors.centerIn: parent
                // The room inside the box's frame for the texts and the divider.
                width: Math.min(implicitWidth, Math.max(0, tagBox.maxWidth - 12))
                nameObjectName: "tagText"
                figureObjectName: "tagTrailingText"
                name: UIUtil.oneLine(tagBox.tag.text)
                figure: UIUtil.oneLine(tagBox.tag.trailingText)
                spacing: tagBox.tag.divider ? divider.width : 0
                minimumPixelSize: 14
                color: tagBox.tag.textColor
                pixelSize: 14

                Rectangle {
                    id: divider

                    objectName: "tagDivider"
                    visible: tagBox.tag.divider
                    x: pair.figureX - width
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 22
                    color: tagBox.tag.textColor
                }
            }
        }
    }

    CommonItemBodyState {
        id: body
        task: root.task
    }

    Column {
        id: column

        x: 15
        width: root.width - 30

        Item {
            width: column.width
            height: Math.max(address.height, navigation.height)

            Text {
                id: address

                objectName: "address"
                width: parent.width - 8 - navigation.width
                text: UIUtil.paragraph(body.address)
                color: "black"
                font.pixelSize: 16
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight

                MouseArea {
                    objectName: "addressPressArea"
                    anchors.fill: parent
                    // A long press is the address's own; a short tap belongs to the card, so
                    // the click goes on to the card's tap area under it.
                    propagateComposedEvents: true
                    onPressAndHold: body.copyAddress()
                    onClicked: (mouse) => { mouse.accepted = false; }
                }
            }
            Column {
                id: navigation

                objectName: "navigation"
                anchors.right: parent.right
                spacing: 8.5

                Image {
                    anchors.right: parent.right
                    width: 22
                    height: 22
                    source: "qrc:/assets/public/nav_roud_icon.png"
                    sourceSize: Qt.size(66, 66) // qmllint disable type
                    smooth: true
                }
                Text {
                    objectName: "distance"
                    anchors.right: parent.right
                    text: body.distanceText
                    color: AppTheme.textSecondary
                    font.pixelSize: 12
                }
            }
            MouseArea {
                objectName: "navigationTapArea"
                anchors.fill: navigation
                onClicked: body.openNavigation()
            }
        }
        Item {
            width: 1
            height: body.tagRowGap
        }
        Flow {
            objectName: "tagRow"
            width: column.width
            spacing: 0

            Repeater {
                model: body.tags

                CardTagBox {
                    required property var modelData
                    tag: modelData
                    maxWidth: column.width
                }
            }
        }
    }
}
