pragma ComponentBehavior: Bound
import QtQuick
import App

// The app-update dialog: the top picture, "是否升级到…版本？", the description and "更新" on a
// white card, and below the card a round close control unless the update is forced. It fills
// the screen, so a tap beside the card is taken here and closes nothing.
Item {
    id: root

    required property AppUpdateDialogState dialog

    MouseArea {
        objectName: "backdropCatcher"
        anchors.fill: parent
    }

    Column {
        id: card

        objectName: "card"
        width: 280
        anchors.centerIn: parent
        transform: Translate {
            id: slide
            y: 100
        }

        Image {
            objectName: "topImage"
            width: card.width
            height: card.width * 0.44
            source: "qrc:/assets/images/xupdate_bg_app_top.png"
            fillMode: Image.Stretch
        }

        Rectangle {
            width: card.width
            height: body.height + 24
            color: "white"
            radius: 8

            // Square top corners under the picture.
            Rectangle {
                width: parent.width
                height: 8
                color: "white"
            }

            Column {
                id: body

                x: 20
                y: 4
                width: parent.width - 40
                spacing: 12

                Text {
                    objectName: "titleText"
                    width: body.width
                    text: UIUtil.paragraph(root.dialog.title)
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "descriptionText"
                    width: body.width
                    text: UIUtil.paragraph(root.dialog.description)
                    visible: text !== ""
                    color: AppTheme.textSecondary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 14
                    lineHeight: 1.3
                    wrapMode: Text.Wrap
                    maximumLineCount: 8
                    elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "updateButton"
                    width: body.width
                    height: 40
                    radius: 20
                    color: AppTheme.primaryColor

                    Text {
                        anchors.centerIn: parent
                        text: "更新"
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 16
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.dialog.updateTapped()
                    }
                }
            }
        }

        Item {
            width: card.width
            height: 20
        }

        Item {
            objectName: "closeControl"
            visible: root.dialog.closable
            width: card.width
            height: 36

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 36
                radius: 18
                color: "transparent"
                border.width: 2
                border.color: "white"

                Rectangle {
                    anchors.centerIn: parent
                    width: 18
                    height: 2
                    color: "white"
                    rotation: 45
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 18
                    height: 2
                    color: "white"
                    rotation: -45
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.dialog.closeTapped()
            }
        }
    }

    NumberAnimation {
        target: slide
        property: "y"
        from: 100
        to: 0
        duration: 300
        easing.type: Easing.OutCubic
        running: true
    }
}
