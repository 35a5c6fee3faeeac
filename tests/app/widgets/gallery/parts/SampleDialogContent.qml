import QtQuick

// A content view element for the confirm dialog's widget forms: two lines of text.
Item {
    width: parent ? parent.width : 300
    height: 64

    Text {
        anchors.fill: parent
        anchors.margins: 12
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        text: "请阅读并同意《用户协议》与《隐私政策》后登录"
        font.pixelSize: 14
        color: "#666666"
    }
}
