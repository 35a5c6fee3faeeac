// The components of this view read the view's ids through the context they are created in
// (ComponentBehavior: Bound fails here with Qt 6.4), which the QML linter calls unqualified.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import PageKit
import App

// The order search page: the search field (icon, placeholder "请输入订单号", clear button while
// it holds text, the keyboard's search key) with "取消" beside it, over the found orders as cards.
Rectangle {
    id: root

    required property SearchPageController controller

    readonly property real unit: ScreenAdapter.scaleWidth

    color: AppTheme.pageBackgroundList

    Rectangle {
        id: header

        objectName: "header"
        z: 1
        width: parent.width
        height: ScreenAdapter.topInset + 56 * root.unit
        color: "white"

        Rectangle {
            id: box

            objectName: "searchBox"
            x: 15 * root.unit
            y: ScreenAdapter.topInset + 10 * root.unit
            width: parent.width - 30 * root.unit - cancel.width
            height: 36 * root.unit
            radius: height / 2
            color: AppTheme.fieldBackground

            Image {
                id: icon

                anchors.left: parent.left
                anchors.leftMargin: 12 * root.unit
                anchors.verticalCenter: parent.verticalCenter
                width: 16 * root.unit
                height: width
                sourceSize: Qt.size(width * 2, height * 2) // qmllint disable type
                source: "qrc:/assets/svg/search_icon.svg"
            }

            TextField {
                id: field

                objectName: "searchField"
                anchors.left: icon.right
                anchors.leftMargin: 6 * root.unit
                anchors.right: root.controller.searchText !== "" ? clearButton.left : parent.right
                anchors.rightMargin: 6 * root.unit
                anchors.verticalCenter: parent.verticalCenter
                background: null
                padding: 0
                placeholderText: "请输入订单号"
                placeholderTextColor: AppTheme.textPlaceholder
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15 * ScreenAdapter.scaleText
                inputMethodHints: Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeySearch
                focus: true
                Component.onCompleted: field.forceActiveFocus()
                onTextEdited: root.controller.searchText = field.text
                onAccepted: root.controller.searchWithKey(field.text)
            }

            Rectangle {
                id: clearButton

                objectName: "clearButton"
                visible: root.controller.searchText !== ""
                anchors.right: parent.right
                anchors.rightMargin: 10 * root.unit
                anchors.verticalCenter: parent.verticalCenter
                width: 16 * root.unit
                height: width
                radius: width / 2
                color: AppTheme.buttonDisabled

                Text {
                    anchors.centerIn: parent
                    text: "×"
                    color: "white"
                    font.pixelSize: 13 * ScreenAdapter.scaleText
                    font.bold: true
                }
                TapHandler {
                    onTapped: root.controller.clear()
                }
            }
        }

        Item {
            id: cancel

            objectName: "cancelButton"
            anchors.right: parent.right
            y: box.y
            width: 56 * root.unit
            height: box.height

            Text {
                anchors.centerIn: parent
                text: "取消"
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 15 * ScreenAdapter.scaleText
            }
            TapHandler {
                onTapped: root.controller.back()
            }
        }
    }

    Connections {
        target: root.controller

        function onFieldTextSet(text: string) {
            field.text = text;
            field.cursorPosition = text.length;
        }
    }

    ListView {
        id: list

        objectName: "resultList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        leftMargin: 10 * root.unit
        rightMargin: 10 * root.unit
        model: root.controller.results

        delegate: OrderTaskItem {
            id: card

            required property var modelData
            required property int index

            objectName: "resultCard" + card.index
            width: list.width - list.leftMargin - list.rightMargin
            task: card.modelData
            showType: 0 // TaskItemShowType.detail

            // Under the card's content: the address passes its short taps on to it, the navigation
            // button keeps its own.
            MouseArea {
                objectName: "cardTapArea"
                anchors.fill: parent
                z: -1
                onClicked: root.controller.goDetail(card.index)
            }
        }
    }
}
