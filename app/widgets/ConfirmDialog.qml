pragma ComponentBehavior: Bound
import QtQuick
import App

// The shared confirm dialog: title, content and button boxes in a card that slides up into
// place. It fills the screen, so a tap beside the card is taken here and closes nothing.
Item {
    id: root

    required property ConfirmDialogState dialog

    MouseArea {
        objectName: "backdropCatcher"
        anchors.fill: parent
    }

    Column {
        id: card

        objectName: "card"
        width: root.dialog.cardWidth
        anchors.centerIn: parent
        transform: Translate {
            id: slide
            y: 100
        }

        PartRoundedRect {
            objectName: "titleBox"
            visible: root.dialog.hasTitle
            width: card.width
            height: titleArea.height + 28
            radius: 5
            roundBottom: false

            Item {
                id: titleArea

                x: 15
                y: 20
                width: parent.width - 30
                height: titleLoader.active ? titleLoader.height : titleText.implicitHeight

                Text {
                    id: titleText

                    objectName: "titleText"
                    visible: !titleLoader.active
                    width: parent.width
                    text: UIUtil.paragraph(root.dialog.title)
                    color: Qt.rgba(0, 0, 0, 0.87)
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Loader {
                    id: titleLoader

                    objectName: "titleWidget"
                    active: root.dialog.hasTitleWidget
                    width: parent.width
                    Component.onCompleted: {
                        if (titleLoader.active)
                            titleLoader.setSource(root.dialog.titleWidgetSource,
                                                  root.dialog.titleWidgetProperties);
                    }
                }
            }
        }

        Rectangle {
            objectName: "contentBox"
            visible: root.dialog.hasContent
            width: card.width
            height: Math.max(contentArea.height + 24, 56)
            color: "white"

            Item {
                id: contentArea

                anchors.centerIn: parent
                width: parent.width - 30
                height: contentLoader.active ? contentLoader.height : contentText.implicitHeight

                Text {
                    id: contentText

                    objectName: "contentText"
                    visible: !contentLoader.active
                    width: parent.width
                    text: UIUtil.paragraph(root.dialog.content)
                    color: root.dialog.mainColor
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 15
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Loader {
                    id: contentLoader

                    objectName: "contentWidget"
                    active: root.dialog.hasContentWidget
                    width: parent.width
                    Component.onCompleted: {
                        if (contentLoader.active)
                            contentLoader.setSource(root.dialog.contentWidgetSource,
                                                    root.dialog.contentWidgetProperties);
                    }
                }
            }
        }

        PartRoundedRect {
            objectName: "buttonBox"
            width: card.width
            height: 40 + 15 + 20
            radius: 5
            roundTop: false

            Row {
                x: (parent.width - width) / 2
                y: 15
                spacing: 8

                Rectangle {
                    objectName: "cancelButton"
                    visible: root.dialog.showCancel
                    width: 110
                    height: 40
                    radius: 5
                    color: "white"
                    border.width: 1
                    border.color: root.dialog.mainColor

                    Text {
                        anchors.centerIn: parent
                        text: root.dialog.cancelBtnTitle
                        color: root.dialog.mainColor
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 17
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.dialog.cancelTapped()
                    }
                }
                Rectangle {
                    objectName: "confirmButton"
                    width: root.dialog.showCancel ? 110 : 210
                    height: 40
                    radius: 5
                    color: root.dialog.mainColor

                    Text {
                        anchors.centerIn: parent
                        text: root.dialog.confirmBtnTitle
                        color: "white"
                        font.family: AppTheme.fontFamily
                        font.pixelSize: 17
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.dialog.confirmTapped()
                    }
                }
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
