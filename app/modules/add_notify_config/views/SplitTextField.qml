pragma ComponentBehavior: Bound
import QtQuick
import App

// The number and the name in one bordered box: the phone field takes the width that is left,
// a divider, then the name field 120 wide.
Rectangle {
    id: root

    property string initialPhone
    property string initialName
    property string phoneError
    property string nameError

    signal phoneEdited(string text)
    signal nameEdited(string text)

    implicitHeight: Math.max(phone.implicitHeight, name.implicitHeight) + 2
    radius: 3
    border.width: 1
    border.color: AppTheme.borderInput
    color: AppTheme.inputFill

    CustomTextField {
        id: phone

        objectName: "phoneField"
        x: 1
        y: 1
        width: root.width - name.width - 3
        height: root.height - 2
        hint: "请输入手机号"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        maximumLength: 11
        initialText: root.initialPhone
        error: root.phoneError
        onEdited: (text) => root.phoneEdited(text)
    }
    Rectangle {
        x: phone.x + phone.width
        y: 1
        width: 1
        height: root.height - 2
        color: AppTheme.borderInput
    }
    CustomTextField {
        id: name

        objectName: "nameField"
        x: root.width - width - 1
        y: 1
        width: 120
        height: root.height - 2
        hint: "请输入姓名"
        maximumCharacters: 4
        initialText: root.initialName
        error: root.nameError
        onEdited: (text) => root.nameEdited(text)
    }
}
