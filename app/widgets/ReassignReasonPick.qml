pragma ComponentBehavior: Bound
import QtQuick
import PageKit
import App

// The re-dispatch reason sheet: the heading naming the order and the assignee, eight reasons in
// two columns, a free-text field with its counter, and "取消" / "确认" above the bottom inset.
PartRoundedRect {
    id: root

    required property ReassignReasonPickState sheet

    readonly property real inner: root.width - 30

    implicitHeight: root.sheet.sheetHeight
    radius: 8
    roundBottom: false

    // Applies the length limit (not while an input method is composing) and reports the text.
    function applyInput() {
        const shown = root.sheet.fieldText(field.text, field.inputMethodComposing);
        if (shown !== field.text) {
            const cursor = Math.min(field.cursorPosition, shown.length);
            field.text = shown;
            field.cursorPosition = cursor;
        }
        root.sheet.onInputChange(field.text);
    }

    Column {
        id: body

        y: 13
        width: root.width

        Text {
            objectName: "heading"
            x: 15
            width: root.inner
            text: root.sheet.heading
            textFormat: Text.StyledText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(0, 0, 0, 0.87)
            font.family: AppTheme.fontFamily
            font.pixelSize: 16
        }
        Item {
            width: 1
            height: 8
        }
        Rectangle {
            width: root.width
            height: bandLabel.implicitHeight + 20
            color: "white"

            Rectangle {
                width: parent.width
                height: 1
                color: AppTheme.divider
            }
            Text {
                id: bandLabel

                x: 15
                y: 10
                text: "请选择改派原因"
                color: AppTheme.textPrimary
                font.family: AppTheme.fontFamily
                font.pixelSize: 16
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: AppTheme.divider
            }
        }
        Item {
            width: 1
            height: 3
        }
        Flow {
            x: 15
            width: root.inner

            Repeater {
                model: root.sheet.reasonNames

                delegate: Rectangle {
                    id: cell

                    required property int index
                    required property string modelData
                    readonly property bool chosen: root.sheet.selectedValue === cell.index

                    objectName: "reason" + cell.index
                    width: root.inner / 2
                    height: 40
                    color: "white"

                    Row {
                        x: 15
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Image {
                            objectName: "radio"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 15
                            height: 15
                            source: cell.chosen ? "qrc:/assets/public/checked.png"
                                                : "qrc:/assets/public/uncheck.png"
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: cell.modelData
                            color: AppTheme.textPrimary
                            font.family: AppTheme.fontFamily
                            font.pixelSize: 16
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.sheet.choose(cell.index)
                    }
                }
            }
        }
        Item {
            width: 1
            height: 10
        }
        Item {
            width: root.width
            height: fieldBox.height + counter.implicitHeight + 6 + 2

            Rectangle {
                id: fieldBox

                objectName: "fieldBox"
                x: 15
                y: 3
                width: root.inner
                height: Math.max(field.contentHeight, field.font.pixelSize * 1.4 * 3) + 16
                radius: 8
                color: AppTheme.divider

                TextEdit {
                    id: field

                    objectName: "reasonField"
                    // The whole grey box is the field, its insets as padding: a tap anywhere in
                    // the box, below the text too, focuses it.
                    anchors.fill: parent
                    padding: 8
                    wrapMode: TextEdit.Wrap
                    color: AppTheme.textPrimary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                    inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    selectByMouse: true
                    onTextChanged: root.applyInput()
                    onInputMethodComposingChanged: root.applyInput()
                }
                Text {
                    x: 8
                    y: 8
                    visible: field.text.length === 0 && field.preeditText.length === 0
                    text: "请填写具体原因"
                    color: AppTheme.textTertiary
                    font.family: AppTheme.fontFamily
                    font.pixelSize: 16
                }
            }
            Text {
                id: counter

                objectName: "counter"
                anchors.right: fieldBox.right
                anchors.top: fieldBox.bottom
                anchors.topMargin: 3
                text: root.sheet.characterCount(field.text) + "/" + root.sheet.maxLength
                color: AppTheme.textCounter
                font.family: AppTheme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    Item {
        id: buttons

        readonly property real gap: (buttons.width - 300) / 4

        x: 15
        y: root.height - ScreenAdapter.bottomInset - 20 - 44
        width: root.inner
        height: 44

        Rectangle {
            objectName: "cancelButton"
            x: buttons.gap
            width: 150
            height: 44
            radius: 2
            color: "white"
            border.width: 1
            border.color: AppTheme.primaryColor

            Text {
                anchors.centerIn: parent
                text: "取消"
                color: AppTheme.primaryColor
                font.family: AppTheme.fontFamily
                font.pixelSize: 17
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.sheet.cancel()
            }
        }
        Rectangle {
            objectName: "confirmButton"
            x: buttons.width - buttons.gap - 150
            width: 150
            height: 44
            radius: 2
            color: root.sheet.canConfirm ? AppTheme.primaryColor : AppTheme.textDisabled

            Text {
                anchors.centerIn: parent
                text: "确认"
                color: "white"
                font.family: AppTheme.fontFamily
                font.pixelSize: 17
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.sheet.confirm()
            }
        }
    }
}
